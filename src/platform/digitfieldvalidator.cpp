#include "digitfieldvalidator.h"

#include <QLineEdit>

#include <algorithm>

namespace {

bool isDigits(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Whether shorter can be had from longer by deleting characters only.
bool isDeletionOf(QStringView shorter, QStringView longer)
{
    if (shorter.size() > longer.size())
        return false;
    qsizetype k = 0;
    for (const QChar c : longer)
        if (k < shorter.size() && shorter.at(k) == c)
            ++k;
    return k == shorter.size();
}

} // namespace

DigitFieldValidator::DigitFieldValidator(QLineEdit *field, int maxDigits, bool minus)
    : QValidator(field), m_field(field), m_maxDigits(maxDigits), m_minus(minus)
{
    if (!field)
        return;
    m_last = field->text();
    field->setValidator(this);
    // textChanged follows both accepted typing and text set by code.
    connect(field, &QLineEdit::textChanged, this, [this](const QString &text) { m_last = text; });
}

bool DigitFieldValidator::fits(QStringView text, int maxDigits, bool minus)
{
    // The sign is not one of the digits: "-1234567" fits seven.
    if (minus && text.startsWith(u'-'))
        text = text.mid(1);
    return text.size() <= maxDigits && isDigits(text);
}

bool DigitFieldValidator::accepts(const QString &before, const QString &after, int maxDigits, bool minus)
{
    // A loaded value outside the rule may be kept or cut down, never added to.
    return fits(after, maxDigits, minus) || isDeletionOf(after, before);
}

bool DigitFieldValidator::acceptsEdit(const QString &before, qsizetype from, qsizetype removed,
                                      const QString &inserted, int maxDigits, bool minus)
{
    const QStringView text(before);
    // Only a text as short as a number is put together and judged whole.
    if (before.size() - removed + inserted.size() <= maxDigits + (minus ? 1 : 0)) {
        QString after = text.left(from).toString();
        after += inserted;
        after += text.mid(from + removed);
        if (fits(after, maxDigits, minus))
            return true;
    }
    // What the edit puts in stands in order among what it takes out: it only deletes.
    return isDeletionOf(inserted, text.mid(from, removed));
}

QValidator::State DigitFieldValidator::validate(QString &input, int &) const
{
    if (fits(input, m_maxDigits, m_minus))
        return Acceptable;
    // Text set by code starts the field's edit history afresh, so the field is unmodified; so is
    // a field undone back to such text.
    if (m_field && !m_field->isModified())
        return Intermediate;
    return accepts(m_last, input, m_maxDigits, m_minus) ? Intermediate : Invalid;
}
