#pragma once
#include <QString>
#include <optional>

// The notes file on disk: Windows-1252 text with CR LF between lines and no
// break after the last one. In memory lines are separated by LF, as the text
// control holds them.

// Larger files are refused rather than read: far beyond any notes text, and
// small enough that reading one never strains memory.
constexpr qint64 MaxNotesFileBytes = 8 * 1024 * 1024;

// The whole file with every line break (CR LF, LF CR, lone CR or LF) as LF;
// nothing when it cannot be opened, is too large, or is not text (holds NUL).
std::optional<QString> readNotesFile(const QString& fileName);

// Replaces the file through platform::writeWholeFile: a failed write leaves
// the old file whole. A file its owner may not write is refused as
// write-protected, also for a user who could override it.
bool writeNotesFile(const QString& fileName, const QString& text);

// The link line: "LJUDFIL=" anywhere in the first line, first occurrence,
// case-sensitive; the name is the rest of that line, at most 255 characters.
inline const QString LinkMarker = QStringLiteral("LJUDFIL=");
std::optional<QString> linkedSoundName(const QString& text);
