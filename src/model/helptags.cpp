/*
 * Passes tooltip calls on to the object userInteraction() returns, packing x and y into one
 * QPoint.
 */
#include "helptags.h"

#include "platform/userinteraction.h"

namespace HelpTags {

void ShowTag(int x, int y, const QString &text, bool autoHide)
{
    Q_UNUSED(autoHide);
    userInteraction().showToolTip(QPoint(x, y), text, nullptr);
}

void HideTag()
{
    userInteraction().hideToolTip();
}

} // namespace HelpTags
