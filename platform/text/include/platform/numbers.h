#pragma once
#include <QChar>
#include <QString>

namespace platform {

// Numbers as the user reads and types them: the decimal separator comes from
// the regional settings, everything else (digits, the signs "-" and "+", the
// exponent letter) stays ASCII, whatever the locale would print.

// The separator in force: the one set for tests, else the locale's.
QChar decimalSeparator();
// Overrides the locale's separator (tests); useSystemDecimalSeparator() undoes it.
void setDecimalSeparator(QChar separator);
void useSystemDecimalSeparator();

// Reads blanks, an optional sign, digits with an optional separator and
// fraction (at least one digit or the separator), an optional exponent
// ("E" or "e", optional sign, digits; "1E" is 1), then blanks. The value is
// kept in extended precision. Raises Error("'<text>' is not a valid floating
// point value") for anything else, and for a value beyond extended range.
long double textToFloat(const QString& text, QChar separator = decimalSeparator());

// Writes the value rounded to `digits` significant digits without trailing
// zeros: fixed-point when 0.0001 <= |value| < 10^digits, otherwise
// "d,dddE-n". Zero is "0".
QString floatToText(long double value, int digits = 15, QChar separator = decimalSeparator());

// Stores a value in single precision; a magnitude beyond its range raises
// Error("Floating point overflow"), one below it becomes tiny or zero.
float toSingle(long double value);

// The nearest whole number, an exact half going to the even neighbour
// (2.5 is 2, 3.5 is 4, -2.5 is -2): how the programs' arithmetic rounds.
int roundHalfEven(long double value);

} // namespace platform
