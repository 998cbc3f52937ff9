#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace platform {

// A settings file in the classic INI form, read and written one key at a
// time: sections and keys match without regard to case, a value is replaced
// where it stands, new sections and keys are appended in the order written,
// and every other line is kept. Each write goes through writeWholeFile, so a
// refused or crashed write leaves the old file whole. The file is read once,
// when first used: make one object per start and one per save.
class IniFile {
public:
    explicit IniFile(QString path);

    const QString& fileName() const { return path_; }

    QString readString(const QString& section, const QString& key, const QString& fallback) const;
    // Decimal with an optional sign, or hexadecimal after "$" or "0x"; anything
    // else, or a value outside 32 bits, gives the fallback.
    std::int32_t readInteger(const QString& section, const QString& key, std::int32_t fallback) const;
    bool readBool(const QString& section, const QString& key, bool fallback) const;

    // Throw platform::Error "Unable to write to <file>" when refused.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, std::int32_t value);
    void writeBool(const QString& section, const QString& key, bool value);

    static std::optional<std::int32_t> parseInteger(const QString& text);

private:
    // The file's lines, read at the first use: one read per object, however
    // many keys. Not a regular file (a FIFO, a folder) reads as empty.
    const QStringList& readLines() const;

    QString path_;
    mutable std::optional<QStringList> lines_;
};

} // namespace platform
