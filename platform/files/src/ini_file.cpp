/*
 * Edits INI text as a list of lines, so that comments, blank lines and the order of keys survive a
 * write. readLines loads the file at first use, and later reads and writes work on that list in
 * lines_, without seeing what others do to the file meanwhile. Writes change only the list and set
 * unsaved_; nothing reaches the disk until save() is called. Integers and booleans pass through
 * the string methods.
 */
#include "platform/ini_file.h"
#include "platform/error.h"
#include "platform/file_write.h"
#include "platform/regular_file.h"

#include <QFile>

namespace platform {
namespace {

// A file saved as UTF-8 by an editor may begin with a byte-order mark; read
// byte for byte it is these three characters, kept in the text (so a write
// leaves it where it was) but not part of the first line's meaning.
constexpr QLatin1String byteOrderMark("\xEF\xBB\xBF");

// A line without a leading byte-order mark and surrounding blanks.
QStringView content(const QString& line)
{
    QStringView view(line);
    if (view.startsWith(byteOrderMark))
        view = view.mid(byteOrderMark.size());
    return view.trimmed();
}

bool isSection(const QString& line)
{
    // Text after the bracket is allowed: "[Main] ; note" is a section, and so is "[a]=1", which
    // keyOf therefore refuses as a key.
    const QStringView t = content(line);
    return t.startsWith(QLatin1Char('[')) && t.contains(QLatin1Char(']'));
}

QStringView sectionOf(const QString& line)
{
    // Needs a line that isSection accepted. "[ Main ]" has its closing bracket at 7, so six
    // characters from 1 are taken and trimmed to "Main".
    const QStringView t = content(line);
    return t.mid(1, t.indexOf(QLatin1Char(']')) - 1).trimmed();
}

// The key of a "key=value" line, or an empty string.
QStringView keyOf(const QString& line)
{
    const QStringView t = content(line);
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq <= 0 || isSection(line) || t.startsWith(QLatin1Char(';')))
        return {};
    return t.left(eq).trimmed();
}

bool same(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace

IniFile::IniFile(QString path)
    : path_(std::move(path))
{
}

const QStringList& IniFile::readLines() const
{
    // Read once: a large file would otherwise be read again for every key.
    if (lines_)
        return *lines_;
    // A file that cannot be read counts as empty. Latin-1 maps each byte to one character, so
    // UTF-8 text in untouched lines comes out of save() with the same bytes.
    QString text = QString::fromLatin1(readRegularFile(path_).value_or(QByteArray()));
    // CR LF, LF and a lone CR (an old Mac editor) all end a line.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // The pairs must be gone by now, or each CR LF would become two breaks.
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A final line break leaves an empty piece after it; kept, it would add a blank line to the
    // file at each save.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    lines_ = std::move(lines);
    return *lines_;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& fallback) const
{
    bool inSection = false;
    for (const QString& line : readLines()) {
        if (isSection(line)) {
            inSection = same(sectionOf(line), section);
            continue;
        }
        if (inSection && same(keyOf(line), key)) {
            QString value = line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
            // One pair of quotes is dropped, which lets a value keep its outer blanks; the length
            // test stops a lone quote from counting as both ends.
            if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
                value = value.mid(1, value.size() - 2);
            return value;
        }
    }
    return fallback;
}

std::optional<std::int32_t> IniFile::parseInteger(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool negative = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t.startsWith(QLatin1Char('-'));
        t = t.mid(1);
    }
    int base = 10;
    if (t.startsWith(QLatin1Char('$'))) {
        base = 16;
        t = t.mid(1);
    } else if (t.size() > 2 && (t.startsWith(QLatin1String("0x")) || t.startsWith(QLatin1String("0X")))) {
        base = 16;
        t = t.mid(2);
    }
    if (t.isEmpty())
        return std::nullopt;
    std::int64_t value = 0;
    for (const QChar c : t) {
        const int digit = base == 16 && c.isLetter() ? (c.toLower().unicode() - 'a' + 10) : c.unicode() - '0';
        if (digit < 0 || digit >= base)
            return std::nullopt;
        value = value * base + digit;
        // Tested after each digit, so that a long row of digits stops before it can overflow 64
        // bits.
        if (value > (std::int64_t(1) << 32))
            return std::nullopt;
    }
    if (negative)
        value = -value;
    // Hexadecimal may name the full 32-bit pattern ($FFFFFFFF is -1).
    if (base == 16 && !negative && value <= 0xFFFFFFFFLL)
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    // Decimal 4294967295 is refused here, while $FFFFFFFF has already returned -1; -$80000000
    // passes as the lowest value.
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::int32_t IniFile::readInteger(const QString& section, const QString& key, std::int32_t fallback) const
{
    // A missing key reads as empty text, which parses to nothing, so it gets the fallback just as
    // malformed text does.
    return parseInteger(readString(section, key, QString())).value_or(fallback);
}

bool IniFile::readBool(const QString& section, const QString& key, bool fallback) const
{
    return readInteger(section, key, fallback ? 1 : 0) != 0;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    QStringList lines = readLines();
    const QString entry = key + QLatin1Char('=') + value;
    int sectionLine = -1;
    int lastInSection = -1;
    bool done = false;
    for (int i = 0; i < lines.size() && !done; ++i) {
        if (isSection(lines[i])) {
            if (sectionLine >= 0)
                break; // left our section without meeting the key
            if (same(sectionOf(lines[i]), section))
                sectionLine = lastInSection = i;
            continue;
        }
        if (sectionLine < 0)
            continue;
        if (same(keyOf(lines[i]), key)) {
            lines[i] = entry;
            done = true;
        } else if (!lines[i].trimmed().isEmpty()) {
            // Blank lines do not move the insertion point: with the header at 0, a key at 1 and a
            // blank at 2, a new entry goes in at 2, ahead of the blank.
            lastInSection = i;
        }
    }
    if (!done) {
        if (sectionLine < 0) {
            lines << QLatin1Char('[') + section + QLatin1Char(']') << entry;
        } else {
            lines.insert(lastInSection + 1, entry);
        }
    }
    lines_ = std::move(lines);
    unsaved_ = true;
}

void IniFile::save()
{
    if (!unsaved_)
        return;
    QByteArray bytes;
    for (const QString& line : readLines())
        bytes += line.toLatin1() + "\r\n";
    // A failure throws before unsaved_ is cleared, so a later save() tries again.
    if (!writeWholeFile(path_, bytes))
        throw Error(QStringLiteral("Unable to write to %1").arg(path_));
    unsaved_ = false;
}

void IniFile::writeInteger(const QString& section, const QString& key, std::int32_t value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace platform
