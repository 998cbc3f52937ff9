#pragma once
#include <QString>
#include <QStringView>

namespace platform {

// Turns every line break into `newline`: CR LF, LF CR, a lone CR and a lone
// LF each count as one break, read from left to right. The text files are
// CR LF on disk; text controls hold LF.
QString normalizeLineBreaks(QStringView text, QStringView newline = u"\r\n");

} // namespace platform
