/*
 * Scans the notes for time stamps afresh on each call and picks from them where a passage stops,
 * keeping nothing between calls.
 */
#include "passages.h"
#include "time_stamps.h"

#include "platform/line_breaks.h"

namespace {
bool isWhite(QChar c) { return c == u' ' || c == u'\t' || platform::isLineBreak(c); }
} // namespace

std::vector<std::int32_t> StampsIn(const QString& text)
{
    std::vector<std::int32_t> stamps;
    qsizetype i = 0;
    while (i < text.size()) {
        while (i < text.size() && isWhite(text[i]))
            ++i;
        const qsizetype start = i;
        bool colon = false;
        for (; i < text.size() && !isWhite(text[i]); ++i)
            colon = colon || text[i] == u':';
        // Without a colon a run is never a stamp: skip the exception.
        if (!colon)
            continue;
        try {
            stamps.push_back(TimeStrToSecs(text.mid(start, i - start)));
        } catch (const ETimeFormat&) {
        }
    }
    return stamps;
}

std::optional<std::int64_t> PassageEnd(const QString& text, std::int64_t fromMs)
{
    std::optional<std::int64_t> end;
    for (const std::int32_t secs : StampsIn(text)) {
        // Widened before multiplying: in 32 bits the product would overflow past 2,147,483
        // seconds.
        const std::int64_t ms = std::int64_t(secs) * 1000;
        // Strictly later, so a passage does not end on the stamp it starts from: with stamps 90,
        // 10, 65 and fromMs 10000, 90000 is taken first, 10000 is passed over and 65000 replaces
        // it.
        if (ms > fromMs && (!end || ms < *end))
            end = ms;
    }
    return end;
}
