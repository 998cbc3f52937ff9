/*
 * Rewrites the line breaks of a text as the given newline, taking CR, LF and either order of the
 * pair as one break.
 */
#include "platform/line_breaks.h"

namespace platform {

QString normalizeLineBreaks(QStringView text, QStringView newline)
{
    QString out;
    out.reserve(text.size() + text.size() / 16);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') {
            out.append(c);
            continue;
        }
        // Only the other character completes a pair: CR LF LF gives two breaks, LF LF also two.
        const QChar partner = c == u'\r' ? QChar(u'\n') : QChar(u'\r');
        if (i + 1 < n && text[i + 1] == partner)
            ++i;
        out.append(newline);
    }
    return out;
}

} // namespace platform
