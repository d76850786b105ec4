#pragma once

#include <QString>

namespace HelpTags {

// Shows the text as a tooltip at a screen position (in points). Qt's tooltips always hide by
// themselves, so the auto-hide flag asks for nothing more.
void ShowTag(int x, int y, const QString &text, bool autoHide);
void HideTag();

} // namespace HelpTags
