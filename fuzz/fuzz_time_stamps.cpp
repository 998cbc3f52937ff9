// Time stamps as typed in notes: any text either reads as a time or is
// refused with the stamp error, and a time read back from its own writing is
// the same time.
#include "fuzz_support.h"
#include "time_stamps.h"

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    std::int32_t secs = 0;
    try {
        secs = TimeStrToSecs(text);
    } catch (const ETimeFormat&) {
        return 0;
    }
    if (secs >= 0)
        FUZZ_CHECK(TimeStrToSecs(SecsToTimeStr(secs)) == secs);
    return 0;
}
