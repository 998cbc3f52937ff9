/*
 * Turns unsaved notes into a compact JSON object and back. Both directions share the kind, the
 * version and the table of encoding names, so changing one of those values makes earlier copies
 * that hold it unreadable. Decoding gives a complete value or nothing, not a partly filled one.
 */
#include "unsaved_notes.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

#include <array>
#include <utility>

namespace {
const QString Kind = QStringLiteral("quorana-unsaved-notes");
constexpr int Version = 1;

constexpr std::array<std::pair<NotesFormat::Encoding, const char*>, 3> EncodingNames{{
    {NotesFormat::Encoding::Windows1252, "windows-1252"},
    {NotesFormat::Encoding::Utf8, "utf-8"},
    {NotesFormat::Encoding::Utf8WithBom, "utf-8-bom"},
}};
} // namespace

QByteArray encodeUnsavedNotes(const UnsavedNotes& notes)
{
    // An encoding without an entry in the table leaves this empty, and decoding then refuses the
    // copy; a new encoding needs its entry.
    QString encoding;
    for (const auto& [value, name] : EncodingNames)
        if (value == notes.format.encoding)
            encoding = QLatin1String(name);
    const QJsonObject copy{
        {QStringLiteral("kind"), Kind},
        {QStringLiteral("version"), Version},
        {QStringLiteral("name"), notes.name},
        {QStringLiteral("path"), notes.path},
        {QStringLiteral("encoding"), encoding},
        {QStringLiteral("lineBreak"), notes.format.lineBreak},
        {QStringLiteral("text"), notes.text},
    };
    return QJsonDocument(copy).toJson(QJsonDocument::Compact);
}

std::optional<UnsavedNotes> decodeUnsavedNotes(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject copy = document.object();
    // A missing version, or one that is not a number, reads as 0 and so fails against 1.
    if (copy.value(QStringLiteral("kind")).toString() != Kind
        || copy.value(QStringLiteral("version")).toInt() != Version)
        return std::nullopt;
    // toString() gives an empty string for a missing or wrongly typed value, so without this check
    // a damaged copy would come back as notes with empty text.
    for (const char* key : {"name", "path", "encoding", "lineBreak", "text"})
        if (!copy.value(QLatin1String(key)).isString())
            return std::nullopt;

    UnsavedNotes notes;
    notes.name = copy.value(QStringLiteral("name")).toString();
    notes.path = copy.value(QStringLiteral("path")).toString();
    notes.text = copy.value(QStringLiteral("text")).toString();
    const QString encoding = copy.value(QStringLiteral("encoding")).toString();
    const auto known = std::find_if(EncodingNames.begin(), EncodingNames.end(),
                                    [&](const auto& entry) { return encoding == QLatin1String(entry.second); });
    if (known == EncodingNames.end())
        return std::nullopt;
    notes.format.encoding = known->first;
    notes.format.lineBreak = copy.value(QStringLiteral("lineBreak")).toString();
    if (notes.format.lineBreak != u"\r\n" && notes.format.lineBreak != u"\n")
        return std::nullopt;
    return notes;
}
