#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace platform {

// The Western European code page that the programs' text files are written
// in. Every byte decodes to exactly one character and encodes back to the
// same byte: the five bytes the code page leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) become the C1 control characters of the same value, so
// reading a file and writing it back loses nothing.
QString fromWindows1252(QByteArrayView bytes);

// A character the code page cannot hold is written as '?', one per
// character (a surrogate pair counts as one).
QByteArray toWindows1252(QStringView text);

} // namespace platform
