// The converter's numbers: any text reads as a finite number or is refused
// with the layer's error; a number written and read again is the same number
// to its fifteen digits; the shown result only ever shortens the fraction.
#include "conversion.h"
#include "fuzz_support.h"
#include "platform/error.h"
#include "platform/numbers.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QChar separator = data[0] & 1 ? QLatin1Char(',') : QLatin1Char('.');
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    long double value = 0;
    try {
        value = platform::textToFloat(text, separator);
    } catch (const platform::Error&) {
        return 0;
    }
    FUZZ_CHECK(std::isfinite(value));

    const QString written = platform::floatToText(value, 15, separator);
    const long double back = platform::textToFloat(written, separator);
    FUZZ_CHECK(std::fabs(back - value) <= std::fabs(value) * 1e-14L);

    const QString shown = shownResult(written);
    if (!written.contains(QLatin1Char('E')))
        FUZZ_CHECK(written.startsWith(shown));
    return 0;
}
