// The notes file, as Quorana reads and saves it: every file without a NUL
// reads; saving in the format it was read in (Windows-1252 or UTF-8, with or
// without a byte-order mark, the file's line break) gives a file that reads
// back to the same text and format; and a file whose breaks are all the one
// the format writes saves back byte for byte.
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

bool breaksAreAll(const QByteArray& bytes, const QString& lineBreak)
{
    return lineBreak == QLatin1String("\n") ? !bytes.contains('\r') : onlyCrLfBreaks(bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray original(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString first = fuzz::scratchFile("notes.txt");
    const QString second = fuzz::scratchFile("saved.txt");
    fuzz::writeBytes(first, original);

    NotesFormat format;
    const std::optional<QString> text = readNotesFile(first, &format);
    FUZZ_CHECK(text.has_value() == !original.contains('\0'));
    if (!text)
        return 0;
    FUZZ_CHECK(!text->contains(QLatin1Char('\r')));
    if (const std::optional<QString> sound = linkedSoundName(*text))
        FUZZ_CHECK(sound->size() <= 255 && !sound->contains(QLatin1Char('\n')));

    FUZZ_CHECK(writeNotesFile(second, *text, format));
    NotesFormat formatAgain;
    const std::optional<QString> again = readNotesFile(second, &formatAgain);
    FUZZ_CHECK(again && *again == *text);
    FUZZ_CHECK(formatAgain == format);
    if (breaksAreAll(original, format.lineBreak))
        FUZZ_CHECK(fuzz::readBytes(second) == original);
    return 0;
}
