#include "time_stamps.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// A decimal integer with an optional sign. Beyond the 32-bit range the value
// only needs its sign: such a field puts the whole stamp out of range.
struct Field {
    std::int64_t value = 0;
    bool outOfRange = false;
};

std::optional<Field> parseField(QStringView field)
{
    if (field.isEmpty())
        return std::nullopt;
    bool negative = false;
    if (field.front() == u'+' || field.front() == u'-') {
        negative = field.front() == u'-';
        field = field.mid(1);
    }
    if (field.isEmpty())
        return std::nullopt;
    constexpr std::int64_t limit = std::int64_t(1) << 31;
    Field result;
    for (QChar c : field) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        if (!result.outOfRange)
            result.value = result.value * 10 + (c.unicode() - u'0');
        result.outOfRange = result.outOfRange || result.value > limit;
    }
    if (negative)
        result.value = -result.value;
    result.outOfRange = result.outOfRange || result.value > std::numeric_limits<std::int32_t>::max();
    return result;
}

} // namespace

QString SecsToTimeStr(std::int32_t Secs)
{
    return QString::asprintf("%2.2d:%2.2d:%2.2d", Secs / 3600, (Secs / 60) % 60, Secs % 60);
}

std::int32_t TimeStrToSecs(const QString& S)
{
    QString text = S;
    text.remove(u'(').remove(u')').remove(u' ');

    int colons = 0;
    qsizetype first = -1;
    qsizetype second = -1;
    for (qsizetype i = 0; i < text.size() && colons < 3; ++i) {
        if (text[i] != u':')
            continue;
        ++colons;
        if (colons == 1)
            first = i;
        else if (colons == 2)
            second = i;
    }
    if (colons != 1 && colons != 2)
        throw ETimeFormat(QStringLiteral("Skall vara \"hh:mm:ss\" eller \"mm:ss\", inte \"%1\"").arg(S));

    const QStringView all(text);
    QStringView hours;
    QStringView minutes;
    QStringView seconds;
    if (colons == 1) {
        hours = u"0";
        minutes = all.left(first);
        seconds = all.mid(first + 1).left(2);
    } else {
        hours = all.left(first);
        minutes = all.mid(first + 1, second - first - 1);
        seconds = all.mid(second + 1).left(2);
    }

    const auto h = parseField(hours);
    const auto m = parseField(minutes);
    const auto s = parseField(seconds);
    if (!h || !m || !s)
        throw ETimeFormat(QStringLiteral("Förväntat hh:mm:ss/mm:ss - ej: \"%1\"").arg(S));

    constexpr std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t highest = std::numeric_limits<std::int32_t>::max();
    // Capping each field on its own would let two capped fields cancel into
    // a plausible time; a field out of range decides alone, by its sign.
    for (const auto& field : {*h, *m, *s})
        if (field.outOfRange)
            return field.value < 0 ? lowest : highest;
    // Exact in 64 bits: each field is within 32.
    const std::int64_t total = h->value * 3600 + m->value * 60 + s->value;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(total, lowest, highest));
}
