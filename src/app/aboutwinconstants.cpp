/*
 * Supplies the About window's credits as one multi-line string, looked up through
 * Platform::localizedText by key and language, with the English wording passed along.
 */
#include "aboutwinconstants.h"

#include "platform/localizedtext.h"

namespace AboutWinConstants {

QString kAppCredits(const QString &language)
{
    // The adjacent literals join into one, so only \n breaks a line.
    // AboutWindow::SetCreditsFieldText scans the result for tags: wording such as "<name>" would
    // be cut out, not shown.
    return Platform::localizedText(QStringLiteral("AboutWinConstants.kAppCredits"),
                                   QStringLiteral("Gizmora, the widget editor for Quorvel\n"
                                                  "https://gizmora.example\n"
                                                  "\n"
                                                  "Built with the Qt toolkit\n"
                                                  "https://www.qt.io\n"
                                                  "\n"
                                                  "Code editing by QScintilla\n"
                                                  "https://riverbankcomputing.com"),
                                   language);
}

} // namespace AboutWinConstants
