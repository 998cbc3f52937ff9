/*
 * Turns notes files into LF-separated text and back in the encoding they came in. Reading takes
 * the bytes in under a size limit, works out a NotesFormat from them and decodes by it. The caller
 * has to hand that same format back when writing, or a UTF-8 file is saved as Windows-1252 with CR
 * LF. The sound link is looked up in text already decoded.
 */
#include "notes_file.h"

#include "platform/file_write.h"
#include "platform/line_breaks.h"
#include "platform/windows1252.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>

namespace {
constexpr QByteArrayView Bom("\xEF\xBB\xBF");

bool isValidUtf8(QByteArrayView bytes)
{
    // Stateless makes a sequence cut off at the end an error instead of one awaiting more bytes: a
    // Windows-1252 text ending in the single byte E5 is thus not taken for UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    [[maybe_unused]] const QString decoded = utf8.decode(bytes);
    return !utf8.hasError();
}
} // namespace

NotesFormat notesFormatOf(const QByteArray& bytes)
{
    const bool bom = bytes.startsWith(Bom);
    const QByteArrayView body = QByteArrayView(bytes).sliced(bom ? Bom.size() : 0);
    const bool high = bom || std::any_of(body.begin(), body.end(), [](char b) { return uchar(b) > 127; });
    if (!high || !isValidUtf8(body))
        return {};
    NotesFormat format;
    format.encoding = bom ? NotesFormat::Encoding::Utf8WithBom : NotesFormat::Encoding::Utf8;
    // One CR anywhere, or no break at all, keeps the default CR LF.
    if (bytes.contains('\n') && !bytes.contains('\r'))
        format.lineBreak = QStringLiteral("\n");
    return format;
}

QString decodeNotes(const QByteArray& bytes, const NotesFormat& format)
{
    QString text;
    switch (format.encoding) {
    case NotesFormat::Encoding::Windows1252: text = platform::fromWindows1252(bytes); break;
    case NotesFormat::Encoding::Utf8: text = QString::fromUtf8(bytes); break;
    case NotesFormat::Encoding::Utf8WithBom: {
        // Past the file's own mark a second one is a character of the text,
        // which fromUtf8() would drop.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom);
        text = utf8.decode(QByteArrayView(bytes).sliced(Bom.size()));
        break;
    }
    }
    return platform::normalizeLineBreaks(text, u"\n");
}

QByteArray encodeNotes(const QString& text, const NotesFormat& format)
{
    const QString lines = platform::normalizeLineBreaks(text, format.lineBreak);
    switch (format.encoding) {
    case NotesFormat::Encoding::Windows1252: return platform::toWindows1252(lines);
    case NotesFormat::Encoding::Utf8: return lines.toUtf8();
    case NotesFormat::Encoding::Utf8WithBom: return Bom.toByteArray() + lines.toUtf8();
    }
    return {};
}

std::optional<QString> readNotesFile(const QString& fileName, NotesFormat* format)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Read until past the limit instead of trusting size(): devices and
    // growing files report sizes that are not what a read returns. In pieces,
    // because one read of the limit holds that much memory for any file.
    QByteArray bytes;
    char piece[64 * 1024];
    qint64 n = 0;
    // The size is checked before each read, so at most one piece (65,536 bytes) is held beyond the
    // limit, and a file of exactly 8,388,608 bytes still passes.
    while (bytes.size() <= MaxNotesFileBytes && (n = file.read(piece, sizeof piece)) > 0)
        bytes.append(piece, n);
    // A read that fails midway gives nothing, since saving a partly read text would cut the file
    // short.
    if (n < 0 || bytes.size() > MaxNotesFileBytes || file.error() != QFileDevice::NoError)
        return std::nullopt;
    if (bytes.contains('\0'))
        return std::nullopt;
    const NotesFormat found = notesFormatOf(bytes);
    if (format)
        *format = found;
    return decodeNotes(bytes, found);
}

bool writeNotesFile(const QString& fileName, const QString& text, const NotesFormat& format)
{
    return platform::writeWholeFile(fileName, encodeNotes(text, format));
}

std::optional<QString> linkedSoundName(const QString& text)
{
    // Without a line break indexOf gives -1, and left(-1) is the whole text.
    const QStringView firstLine = QStringView(text).left(text.indexOf(u'\n'));
    const qsizetype at = firstLine.indexOf(LinkMarker);
    if (at < 0)
        return std::nullopt;
    // In "Lektion LJUDFIL=a.wav" the marker is found at 8 and the name starts at 16. A marker with
    // nothing after it gives an empty name, not nullopt.
    return firstLine.mid(at + LinkMarker.size()).left(255).toString();
}
