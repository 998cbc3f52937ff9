/*
 * Converts between decimal text and extended-precision numbers, and narrows such numbers to float
 * or int. Reading checks the grammar by hand while building an ASCII copy with a point, and
 * strtold_l sees just that copy. Writing leaves the rounding to std::to_chars and then rearranges
 * its digits. The separator override is shared by the whole process and is consulted whenever a
 * caller leaves the separator argument out.
 */
#include "platform/numbers.h"
#include "platform/error.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <optional>
#include <string>

namespace platform {
namespace {

std::optional<QChar> separatorOverride;

// ASCII digits only: QChar::isDigit would also accept those of other scripts, which the narrowing
// to char in textToFloat would spoil.
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

[[noreturn]] void notAFloat(const QString& text)
{
    throw Error(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}

// strtold follows the process locale, which Qt sets from the environment;
// the digits handed to it are always written with a point.
locale_t cLocale()
{
    // Made on the first call and kept, as later parses use the same locale object.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return c;
}

} // namespace

QChar decimalSeparator()
{
    if (separatorOverride)
        return *separatorOverride;
    const QString point = QLocale::system().decimalPoint();
    // A locale whose separator is not exactly one UTF-16 unit falls back to the point, since
    // callers compare against a single QChar.
    return point.size() == 1 ? point.front() : QLatin1Char('.');
}

void setDecimalSeparator(QChar separator) { separatorOverride = separator; }
void useSystemDecimalSeparator() { separatorOverride.reset(); }

long double textToFloat(const QString& text, QChar separator)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    std::string ascii; // the same number as strtold reads it
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ascii += char(text[i++].unicode());
    bool mantissa = false;
    std::string digits;
    while (i < n && isDigit(text[i]))
        digits += char(text[i++].unicode()), mantissa = true;
    // The user's separator becomes a point here: with a comma, "1,5" is collected as "1.5".
    if (i < n && text[i] == separator) {
        ++i;
        mantissa = true;
        digits += '.';
        while (i < n && isDigit(text[i]))
            digits += char(text[i++].unicode());
    }
    // Past this test digits holds at least one character, which front() and back() below rely on.
    if (!mantissa)
        notAFloat(text);
    // "," and "5," are numbers here; give strtold a digit on each side.
    if (digits.front() == '.')
        digits.insert(digits.begin(), '0');
    // A lone "," is "0." by now and ends as "0.0"; "5," ends as "5.0".
    if (digits.back() == '.')
        digits += '0';
    ascii += digits;
    if (i < n && (text[i] == QLatin1Char('E') || text[i] == QLatin1Char('e'))) {
        ++i;
        std::string exponent = "e";
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            exponent += char(text[i++].unicode());
        bool any = false;
        while (i < n && isDigit(text[i]))
            exponent += char(text[i++].unicode()), any = true;
        // An exponent letter without digits is consumed but not passed on, so "1E" and "1E+" both
        // read as 1.
        if (any)
            ascii += exponent;
    }
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    // Unread characters make the text invalid: "1.5" with a comma as separator stops at the point,
    // with i at 1 of 3.
    if (i != n)
        notAFloat(text);
    const long double value = strtold_l(ascii.c_str(), nullptr, cLocale());
    // strtold reports overflow as infinity. A value too small for the range comes back tiny or
    // zero and is accepted.
    if (std::isinf(value))
        notAFloat(text);
    return value;
}

QString floatToText(long double value, int digits, QChar separator)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (value == 0)
        return QStringLiteral("0");

    // "d.ddde+xx", rounded to the wanted digits.
    char buffer[64];
    // The precision counts digits after the point, hence digits - 1: 1234.5 with 3 digits gives
    // "1.23e+03". The sign is left out here and put back below.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                       std::chars_format::scientific, digits - 1);
    const std::string scientific(buffer, written.ptr);
    const auto e = scientific.find('e');
    std::string mantissa = scientific.substr(0, e);
    mantissa.erase(std::remove(mantissa.begin(), mantissa.end(), '.'), mantissa.end());
    // 1200 is reduced to "12" with exponent 3; the fixed-point branch pads the zeros back.
    while (mantissa.size() > 1 && mantissa.back() == '0')
        mantissa.pop_back();
    // Read after rounding, so a carry is included: 999.96 with 4 digits is "1.000e+03" and prints
    // as "1000".
    const int exponent = std::stoi(scientific.substr(e + 1));

    QString out = value < 0 ? QStringLiteral("-") : QString();
    const QString m = QString::fromLatin1(mantissa.data(), qsizetype(mantissa.size()));
    if (exponent >= -4 && exponent < digits) {
        if (exponent < 0) {
            // 0.00123 has exponent -3 and digits "123": two zeros go between the separator and the
            // digits.
            out += QLatin1Char('0') + QString(separator) + QString(-exponent - 1, QLatin1Char('0')) + m;
        } else {
            const qsizetype whole = exponent + 1;
            out += m.left(whole).leftJustified(whole, QLatin1Char('0'));
            if (m.size() > whole)
                out += separator + m.mid(whole);
        }
    } else {
        // 1234567 with 3 digits has exponent 6 and, with a comma, becomes "1,23E6".
        out += m.front();
        if (m.size() > 1)
            out += separator + m.mid(1);
        out += QLatin1Char('E');
        if (exponent < 0)
            out += QLatin1Char('-');
        out += QString::number(std::abs(exponent));
    }
    return out;
}

float toSingle(long double value)
{
    const float single = static_cast<float>(value);
    // Overflow means a finite value that turned infinite; an infinity passed in is returned as it
    // is.
    if (std::isinf(single) && !std::isinf(value))
        throw Error(QStringLiteral("Floating point overflow"));
    return single;
}

// The rounded value has to fit an int, as the cast defines no result outside that range.
int roundHalfEven(long double value)
{
    // The default rounding mode is to nearest, ties to even.
    return static_cast<int>(std::nearbyint(value));
}

} // namespace platform
