#pragma once
#include "notes_file.h"

#include <QByteArray>
#include <QString>
#include <optional>

// What a recovery copy holds: the text not yet saved, the file it belongs to
// and how that file is written, so the text comes back exactly as it was.
struct UnsavedNotes {
    QString name;       // as the caption shows it; empty for a text without a name
    QString path;       // where that file lies, absolute; empty without a name
    NotesFormat format; // how the text is written when saved
    QString text;       // lines separated by LF, as the text control holds them
    bool operator==(const UnsavedNotes&) const = default;
};

// JSON, the text in UTF-8 whatever the notes file's own encoding, so that
// every character typed survives, also one the file's code page lacks.
QByteArray encodeUnsavedNotes(const UnsavedNotes& notes);
// Nothing for bytes that are not such a copy (damaged, or of another kind).
std::optional<UnsavedNotes> decodeUnsavedNotes(const QByteArray& bytes);
