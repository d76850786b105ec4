#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QValidator>

// Lets the designer type at most maxDigits digits into a field, after one leading minus sign unless
// `minus` is false (a size takes none). Text that code puts into the field is never
// judged: a stored value that breaks the rule is shown and kept as it is, and may still be
// shortened by deleting from it (an input mask or a maximum length would rewrite it instead, and
// the rewritten value would be saved).
class DigitFieldValidator : public QValidator
{
    Q_OBJECT
public:
    // Installs itself on the field and follows its text.
    DigitFieldValidator(QLineEdit *field, int maxDigits, bool minus = true);

    State validate(QString &input, int &pos) const override;

    int maxDigits() const { return m_maxDigits; }
    static bool fits(QStringView text, int maxDigits, bool minus = true);
    // Whether the designer's edit of `before` into `after` is taken: the rule above.
    static bool accepts(const QString &before, const QString &after, int maxDigits, bool minus = true);
    // The same for an edit that replaces `removed` characters at `from` with `inserted`, judged
    // from the characters the edit touches and the few a number holds: a loaded value of any
    // length costs no more at each key.
    static bool acceptsEdit(const QString &before, qsizetype from, qsizetype removed, const QString &inserted,
                            int maxDigits, bool minus = true);

    // A sign without digits, which the rule lets a designer type on the way to a number: no number.
    static bool isLoneSign(QStringView text) { return text == u"-"; }

    // The digits a number field takes.
    static constexpr int kNumberDigits = 7;

private:
    QPointer<QLineEdit> m_field;
    int m_maxDigits;
    bool m_minus;
    QString m_last; // the field's text before the edit being judged
};
