#pragma once

namespace ScrollExtensions {

// 1 when the system prefers overlay scroll bars, 0 when it prefers always-visible ones or is
// older than 10.7.
int ScrollBarBehavior();

} // namespace ScrollExtensions
