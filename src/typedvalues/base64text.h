#pragma once

#include <QByteArray>
#include <QString>

// Base64 of RFC 4648 with a line feed after every 76 characters of output (none after the last).
QString base64WithLineBreaks(const QByteArray &bytes);
// Reads Base64 with or without line breaks.
QByteArray bytesFromBase64(const QString &text);
