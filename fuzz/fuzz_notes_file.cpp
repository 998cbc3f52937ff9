// The notes file: whatever is read saves back to the same text, and a file
// whose lines all end in CR LF saves back byte for byte.
#include "fuzz_support.h"
#include "notes_file.h"

namespace {

bool onlyCrLfBreaks(const QByteArray& bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))
            return false;
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray original(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString first = fuzz::scratchFile("notes.txt");
    const QString second = fuzz::scratchFile("saved.txt");
    fuzz::writeBytes(first, original);

    const std::optional<QString> text = readNotesFile(first);
    if (!text)
        return 0;
    FUZZ_CHECK(writeNotesFile(second, *text));
    const std::optional<QString> again = readNotesFile(second);
    FUZZ_CHECK(again && *again == *text);
    if (onlyCrLfBreaks(original))
        FUZZ_CHECK(fuzz::readBytes(second) == original);
    return 0;
}
