#pragma once

#include <QString>

// `block` repeated with its number until the text holds `size` characters exactly.
inline QString repeated(qsizetype size, const QString &block)
{
    QString text;
    text.reserve(size + block.size() + 8);
    for (int n = 0; text.size() < size; ++n)
        text += block.arg(n);
    text.truncate(size);
    return text;
}
