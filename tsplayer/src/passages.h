#pragma once
// The notes' stamps cut a lesson into passages: each runs from the time it
// is played from to the next stamp after it.
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// The times, in seconds, of every stamp in the notes in the order they
// stand: each run between white space (blanks, tabs, line breaks) that
// TimeStrToSecs reads, as a double-click on it would play it.
std::vector<std::int32_t> StampsIn(const QString& text);

// Where a passage played from `fromMs` ends: the earliest stamp anywhere in
// the notes that lies later than it, in milliseconds; none when no stamp does.
std::optional<std::int64_t> PassageEnd(const QString& text, std::int64_t fromMs);
