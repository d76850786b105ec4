/*
 * Encodes bytes as line-broken Base64 and decodes such text after dropping its white space.
 */
#include "base64text.h"

QString base64WithLineBreaks(const QByteArray &bytes)
{
    constexpr qsizetype lineLength = 76;
    const QByteArray encoded = bytes.toBase64();
    QString text;
    // 100 bytes encode to 136 characters: room for 137, one break included.
    text.reserve(encoded.size() + encoded.size() / lineLength);
    for (qsizetype at = 0; at < encoded.size(); at += lineLength) {
        if (at > 0)
            text += u'\n';
        text += QLatin1String(encoded.mid(at, lineLength));
    }
    return text;
}

QByteArray bytesFromBase64(const QString &text)
{
    QByteArray compact;
    compact.reserve(text.size());
    for (const QChar c : text)
        if (!c.isSpace())
            compact += char(c.unicode() < 128 ? c.unicode() : '?');
    // Qt's default decoding skips the '?' put for non-ASCII characters.
    return QByteArray::fromBase64(compact);
}
