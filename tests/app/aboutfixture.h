#pragma once

#include "app/aboutwindow.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTranslator>

// An About window as the tests need it: optionally with its labels unfilled, and with the credits
// area's filling reachable.
class TestableAboutWindow : public AboutWindow
{
public:
    explicit TestableAboutWindow(LabelOpening opening = LabelOpening::Skip) : AboutWindow(opening) {}
    using AboutWindow::LabelOpening;
    using AboutWindow::SetCreditsFieldText;
    using AboutWindow::UseCredits;
};

// Answers the keys it was given ("Context.name" -> text), as a translation file would.
class KeyTranslator : public QTranslator
{
public:
    QHash<QString, QString> texts;

    bool isEmpty() const override { return texts.isEmpty(); }
    QString translate(const char *context, const char *, const char *disambiguation, int) const override
    {
        return texts.value(QString::fromUtf8(context) + u'.' + QString::fromUtf8(disambiguation));
    }
};

// The document's text as styled runs: "style:text" joined by " | ", paragraphs by " / ". The style
// is "b" (bold), "i" (italic) and "s<points>" (a point size of its own), or "-" for the plain text.
inline QString describeRuns(const QTextDocument &document)
{
    QStringList paragraphs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QStringList styles;
        QStringList texts;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            QString style;
            if (format.fontWeight() >= QFont::Bold)
                style += u'b';
            if (format.fontItalic())
                style += u'i';
            if (format.hasProperty(QTextFormat::FontPointSize))
                style += u's' + QString::number(format.fontPointSize());
            if (style.isEmpty())
                style = QStringLiteral("-");
            if (!styles.isEmpty() && styles.constLast() == style) {
                texts.last() += fragment.text();
            } else {
                styles.append(style);
                texts.append(fragment.text());
            }
        }
        QStringList runs;
        for (qsizetype i = 0; i < styles.size(); ++i)
            runs.append(styles.at(i) + u':' + texts.at(i));
        paragraphs.append(runs.join(QStringLiteral(" | ")));
    }
    return paragraphs.join(QStringLiteral(" / "));
}
