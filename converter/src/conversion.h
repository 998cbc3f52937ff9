#pragma once
#include <QChar>
#include <QString>
#include <optional>

// The arithmetic of the converter, apart from its window.

enum class Direction {
    FahrenheitToCelsius,
    CelsiusToFahrenheit,
    MilesToKilometres,
    KilometresToMiles,
    InchesToCentimetres,
    CentimetresToInches,
};

// The direction chosen by the pair in `val` ("1", "2", "3") and the caption
// of the input's unit label; none for any other pair or caption.
std::optional<Direction> directionOf(const QString& pair, const QString& inputUnit);

// The formula on a single-precision input, with extended-precision
// intermediates; the caller stores the result in single precision.
long double convert(Direction direction, float x);

// Whether a conversion may start with this character: a minus, a digit, ":"
// or the decimal separator.
bool acceptedFirstCharacter(QChar c, QChar separator);

// What the output field shows of a written result: at most four characters,
// but the cut only ever shortens the fraction. A number in exponent form
// keeps four characters of its mantissa and its whole exponent; an integer
// part (with its sign) longer than four characters is shown whole.
QString shownResult(const QString& written);
