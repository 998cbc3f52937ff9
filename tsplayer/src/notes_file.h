#pragma once
#include <QString>
#include <optional>

// The notes file on disk: Windows-1252 text with CR LF between lines and no
// break after the last one. In memory lines are separated by LF, as the text
// control holds them. A file that another editor wrote in UTF-8 stays UTF-8.

// Larger files are refused rather than read: far beyond any notes text, and
// small enough that reading one never strains memory.
constexpr qint64 MaxNotesFileBytes = 8 * 1024 * 1024;

// How a file's text is written back.
struct NotesFormat {
    enum class Encoding { Windows1252, Utf8, Utf8WithBom };
    Encoding encoding = Encoding::Windows1252;
    QString lineBreak = QStringLiteral("\r\n");
    bool operator==(const NotesFormat&) const = default;
};

// Bytes that are valid UTF-8 and hold any byte above 127 (a byte-order mark
// counts) are UTF-8, kept so on writing, with LF breaks where the file has
// LF alone; a Windows-1252 text that happens to be valid UTF-8 reads as
// UTF-8 too. Anything else is Windows-1252 with CR LF.
NotesFormat notesFormatOf(const QByteArray& bytes);
// The text of `bytes` in that format, every line break as LF.
QString decodeNotes(const QByteArray& bytes, const NotesFormat& format);
QByteArray encodeNotes(const QString& text, const NotesFormat& format);

// The whole file with every line break (CR LF, LF CR, lone CR or LF) as LF;
// nothing when it cannot be opened, is too large, or is not text (holds NUL).
// `format`, when given, receives how the file was written.
std::optional<QString> readNotesFile(const QString& fileName, NotesFormat* format = nullptr);

// Replaces the file through platform::writeWholeFile: a failed write leaves
// the old file whole. A file its owner may not write is refused as
// write-protected, also for a user who could override it.
bool writeNotesFile(const QString& fileName, const QString& text, const NotesFormat& format = {});

// The link line: "LJUDFIL=" anywhere in the first line, first occurrence,
// case-sensitive; the name is the rest of that line, at most 255 characters.
inline const QString LinkMarker = QStringLiteral("LJUDFIL=");
std::optional<QString> linkedSoundName(const QString& text);
