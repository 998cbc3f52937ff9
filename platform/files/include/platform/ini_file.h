#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace platform {

// A settings file in the classic INI form: sections and keys match without
// regard to case, a value is replaced where it stands, new sections and keys
// are appended in the order written, and every other line is kept. The file
// is read once, when first used: make one object per start and one per save.
// Writes of keys are gathered and save() replaces the file once through
// writeWholeFile, so a refused or killed save leaves the old file whole,
// never some keys old and some new.
class IniFile {
public:
    explicit IniFile(QString path);

    const QString& fileName() const { return path_; }

    QString readString(const QString& section, const QString& key, const QString& fallback) const;
    // Decimal with an optional sign, or hexadecimal after "$" or "0x"; anything
    // else, or a value outside 32 bits, gives the fallback.
    std::int32_t readInteger(const QString& section, const QString& key, std::int32_t fallback) const;
    bool readBool(const QString& section, const QString& key, bool fallback) const;

    // Change the key in this object's lines; the file changes at save().
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, std::int32_t value);
    void writeBool(const QString& section, const QString& key, bool value);

    // Replaces the file with the lines as written, when any key was written
    // since the last save. Throws platform::Error "Unable to write to <file>"
    // when refused; the keys stay written here, so a later save may try again.
    void save();

    static std::optional<std::int32_t> parseInteger(const QString& text);

private:
    // The file's lines, read at the first use: one read per object, however
    // many keys. Not a regular file (a FIFO, a folder) reads as empty.
    const QStringList& readLines() const;

    QString path_;
    mutable std::optional<QStringList> lines_;
    bool unsaved_ = false;
};

} // namespace platform
