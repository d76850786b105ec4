#pragma once

#include "exceptions.h"

// A system function (or a message of the object runtime) that is not available here.
GZ_DECLARE_EXCEPTION(FunctionNotFoundException)
