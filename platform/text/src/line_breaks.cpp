/*
 * Recognises line breaks in Qt strings, rewrites them to one chosen form and cuts a text at its
 * first break, with isLineBreak as the shared test.
 */
#include "platform/line_breaks.h"

#include <algorithm>

namespace platform {

bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

QString normalizeLineBreaks(QStringView text, QStringView newline)
{
    QString out;
    out.reserve(text.size() + text.size() / 16);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (!isLineBreak(c)) {
            out.append(c);
            continue;
        }
        if (c == u'\r' || c == u'\n') {
            // Only the opposite character joins a break, so CR LF LF gives two breaks and CR CR
            // also two.
            const QChar partner = c == u'\r' ? QChar(u'\n') : QChar(u'\r');
            if (i + 1 < n && text[i + 1] == partner)
                ++i;
        }
        out.append(newline);
    }
    return out;
}

QStringView firstLine(QStringView text)
{
    // Without a break find_if returns the end, and the whole text comes back.
    return text.left(std::find_if(text.begin(), text.end(), isLineBreak) - text.begin());
}

} // namespace platform
