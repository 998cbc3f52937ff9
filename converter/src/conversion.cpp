/*
 * Does the converter's arithmetic without touching its widgets. The window's FhEnter first screens
 * the typed text with acceptedFirstCharacter, then gets a formula from directionOf, computes with
 * convert and trims the written number with shownResult. None of these functions keeps state
 * between calls.
 */
#include "conversion.h"

std::optional<Direction> directionOf(const QString& pair, const QString& inputUnit)
{
    struct Row {
        const char* pair;
        const char* unit;
        Direction direction;
    };
    static const Row rows[] = {
        {"1", "F", Direction::FahrenheitToCelsius},
        {"1", "C", Direction::CelsiusToFahrenheit},
        {"2", "M", Direction::MilesToKilometres},
        {"2", "Km", Direction::KilometresToMiles},
        {"3", "Tum", Direction::InchesToCentimetres},
        {"3", "Cm", Direction::CentimetresToInches},
    };
    for (const Row& row : rows) {
        if (pair == QLatin1String(row.pair) && inputUnit == QLatin1String(row.unit))
            return row.direction;
    }
    return std::nullopt;
}

long double convert(Direction direction, float x)
{
    // 32, 5 and 9 are single-precision constants; 1/9, 0.2 and the length
    // factors are extended ones, so division is multiplication by them.
    constexpr long double oneNinth = 1.0L / 9.0L;
    const long double v = x;
    switch (direction) {
    case Direction::FahrenheitToCelsius: return (v - 32.0f) * 5.0f * oneNinth;
    // 37 gives 333 * 0.2 + 32 = 98.6; in single precision that is slightly less, 98.59999..., so
    // the display cut shows 98,5.
    case Direction::CelsiusToFahrenheit: return v * 9.0f * 0.2L + 32.0f;
    case Direction::MilesToKilometres: return 1.609L * v;
    case Direction::KilometresToMiles: return 0.621L * v;
    case Direction::InchesToCentimetres: return 2.54L * v;
    case Direction::CentimetresToInches: return 0.394L * v;
    }
    return v;
}

bool acceptedFirstCharacter(QChar c, QChar separator)
{
    return c == QLatin1Char('-') || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        || c == QLatin1Char(':') || c == separator;
}

QString shownResult(const QString& written)
{
    constexpr qsizetype width = 4;
    const qsizetype e = written.indexOf(QLatin1Char('E'));
    // With an exponent, 1,2345E-5 becomes 1,23E-5.
    if (e >= 0)
        return written.left(std::min(e, width)) + written.mid(e);
    qsizetype integerEnd = written.startsWith(QLatin1Char('-')) ? 1 : 0;
    while (integerEnd < written.size() && written[integerEnd].isDigit())
        ++integerEnd;
    // 98,5999 has two integer digits and is cut to 98,5, while -12345,6 keeps all of -12345.
    return written.left(std::max(integerEnd, width));
}
