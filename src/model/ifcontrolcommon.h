#pragma once

#include <QtGlobal>
#include <memory>

class cControlProperty;

// Anything that holds an ordered list of properties. Callers walk 0 to GetPropertyCount() inclusive.
class ifControlCommon
{
public:
    virtual ~ifControlCommon() = default;

    // The property at the index; throws OutOfBoundsException outside 0..GetPropertyCount(). Not
    // const: a control may make its property objects when first asked for one.
    virtual std::shared_ptr<cControlProperty> GetProperty(qint64 index) = 0;
    // The highest valid index: the number of properties minus one, -1 when there is none.
    virtual qint64 GetPropertyCount() const = 0;
};
