#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace platform {

// The Windows-1252 code page of the files exchanged with the web statistics service. Encoding
// writes a character the code page cannot hold as "?" (a surrogate pair counts as one character);
// decoding maps the five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) to the
// control characters of the same value (and back), so every byte reads as exactly one character
// and writes back unchanged.
QByteArray toCp1252(QStringView text);
QString fromCp1252(QByteArrayView bytes);

// Whether toCp1252 writes every character of text as itself (none becomes "?").
bool fitsCp1252(QStringView text);

// Whether bytes are valid UTF-8 holding at least one character outside ASCII: such a file was saved
// as UTF-8, not in the code page (where the same bytes would read as two or three characters).
bool isUtf8BeyondAscii(QByteArrayView bytes);

} // namespace platform
