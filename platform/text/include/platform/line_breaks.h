#pragma once
#include <QString>
#include <QStringView>

namespace platform {

// CR, LF, and the line and paragraph separators (U+2028, U+2029) that Qt's
// text controls make of Shift+Enter and of their own line ends: every one
// shows as a new line, so every one is a line break of the text.
bool isLineBreak(QChar c);

// Turns every line break into `newline`: CR LF, LF CR, a lone CR, a lone LF
// and each separator count as one break, read from left to right. The text
// files are CR LF on disk; text controls hold LF.
QString normalizeLineBreaks(QStringView text, QStringView newline = u"\r\n");

// The text up to its first line break.
QStringView firstLine(QStringView text);

} // namespace platform
