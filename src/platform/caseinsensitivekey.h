#pragma once

#include <QChar>
#include <QHashFunctions>
#include <QString>

// A text as a hash key that matches as the program matches names: QString::compare with
// Qt::CaseInsensitive. Making one copies nothing and folds no string.
struct CaseInsensitiveKey
{
    QString text;

    friend bool operator==(const CaseInsensitiveKey &a, const CaseInsensitiveKey &b)
    {
        // Names are mostly met in the letter case they were first written in.
        return a.text == b.text || a.text.compare(b.text, Qt::CaseInsensitive) == 0;
    }

    friend size_t qHash(const CaseInsensitiveKey &key, size_t seed = 0) noexcept
    {
        size_t hash = 0;
        const qsizetype size = key.text.size();
        const QChar *chars = key.text.constData();
        for (qsizetype i = 0; i < size; ++i) {
            char32_t code = chars[i].unicode();
            if (code >= u'A' && code <= u'Z') {
                code += u'a' - u'A';
            } else if (code >= 0x80) {
                // Each code point folded as the comparison folds it.
                if (QChar::isHighSurrogate(code) && i + 1 < size && chars[i + 1].isLowSurrogate())
                    code = QChar::surrogateToUcs4(char16_t(code), chars[++i].unicode());
                code = QChar::toCaseFolded(code);
            }
            hash = hash * 31 + code;
        }
        // Mixed: Qt's hash tables probe neighbouring buckets, and names that differ in their last
        // letters would otherwise fill runs of them, slowing every lookup as the table grows.
        return qHash(quint64(hash), seed);
    }
};
