#pragma once

#include <QChar>
#include <QHashFunctions>
#include <QString>
#include <utility>

// A text as a hash key that matches as the program matches names: QString::compare with
// Qt::CaseInsensitive. Making one copies nothing and folds no string. It carries its hash, so that
// a table's probe past other keys compares numbers, not texts.
struct CaseInsensitiveKey
{
    explicit CaseInsensitiveKey(QString name) : text(std::move(name)), folded(foldedHash(text)) {}

    QString text;
    size_t folded; // the same for texts that compare equal

    friend bool operator==(const CaseInsensitiveKey &a, const CaseInsensitiveKey &b)
    {
        // Names are mostly met in the letter case they were first written in.
        return a.folded == b.folded && (a.text == b.text || a.text.compare(b.text, Qt::CaseInsensitive) == 0);
    }

    friend size_t qHash(const CaseInsensitiveKey &key, size_t seed = 0) noexcept
    {
        // Mixed: Qt's hash tables probe neighbouring buckets, and names that differ in their last
        // letters would otherwise fill runs of them, slowing every lookup as the table grows.
        return qHash(quint64(key.folded), seed);
    }

private:
    static size_t foldedHash(const QString &text)
    {
        size_t hash = 0xcbf29ce484222325ULL;
        const qsizetype size = text.size();
        const QChar *chars = text.constData();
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
            // FNV-1a: generated names that differ in a few letters rarely share a hash, as they
            // would in a sum of small multiples.
            hash = (hash ^ code) * 0x100000001b3ULL;
        }
        return hash;
    }
};
