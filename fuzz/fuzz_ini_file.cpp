// The settings file: after a key is written it reads back as written, every
// other key reads as it did before, and every other line of the file is still
// there, in its order.
#include "fuzz_support.h"
#include "platform/ini_file.h"

namespace {

// A name of letters and digits made from the input's first bytes, so the
// fuzzer also finds the names that occur in the file it wrote.
QString nameFrom(const uint8_t*& data, size_t& size, int maxLength)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString name;
    if (size == 0)
        return QStringLiteral("K");
    const int length = 1 + data[0] % maxLength;
    ++data;
    --size;
    for (int i = 0; i < length && size > 0; ++i, ++data, --size)
        name += QLatin1Char(alphabet[data[0] % (sizeof alphabet - 1)]);
    return name.isEmpty() ? QStringLiteral("K") : name;
}

bool isSubsequence(const QList<QByteArray>& part, const QList<QByteArray>& whole)
{
    qsizetype at = 0;
    for (const QByteArray& line : part) {
        while (at < whole.size() && whole[at] != line)
            ++at;
        if (at == whole.size())
            return false;
        ++at;
    }
    return true;
}

struct Entry {
    QString section;
    QString key;
    QString value;
};

// The keys a reader may look up in the file, each with what it read before
// the write (a small sample: the property does not need them all).
QList<Entry> keysBefore(const QString& path, const QByteArray& bytes)
{
    const platform::IniFile ini(path);
    QList<Entry> entries;
    QString section;
    for (const QByteArray& raw : fuzz::lines(bytes)) {
        const QString line = QString::fromLatin1(raw).trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.contains(QLatin1Char(']'))) {
            section = line.mid(1, line.indexOf(QLatin1Char(']')) - 1).trimmed();
        } else if (line.indexOf(QLatin1Char('=')) > 0 && !line.startsWith(QLatin1Char(';'))) {
            const QString key = line.left(line.indexOf(QLatin1Char('='))).trimmed();
            entries.append({section, key, ini.readString(section, key, QStringLiteral("\x01none"))});
            if (entries.size() == 16)
                break;
        }
    }
    return entries;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString section = nameFrom(data, size, 8);
    const QString key = nameFrom(data, size, 8);
    const QString value = nameFrom(data, size, 16);
    QByteArray original(reinterpret_cast<const char*>(data), qsizetype(size));
    if (original.startsWith("\xEF\xBB\xBF"))
        original.remove(0, 3);

    const QString path = fuzz::scratchFile("settings.ini");
    fuzz::writeBytes(path, original);
    const QList<Entry> before = keysBefore(path, original);
    platform::IniFile ini(path);
    ini.writeString(section, key, value);
    ini.save();
    const platform::IniFile after(path);
    FUZZ_CHECK(after.readString(section, key, QString()) == value);
    for (const Entry& e : before) {
        if (e.section.compare(section, Qt::CaseInsensitive) != 0 || e.key.compare(key, Qt::CaseInsensitive) != 0)
            FUZZ_CHECK(after.readString(e.section, e.key, QStringLiteral("\x01none")) == e.value);
    }

    // Lines that cannot be the key's own line are foreign to this write.
    QList<QByteArray> foreign;
    for (const QByteArray& line : fuzz::lines(original)) {
        if (!line.toLower().contains(key.toLatin1().toLower()) && !line.trimmed().isEmpty())
            foreign << line;
    }
    FUZZ_CHECK(isSubsequence(foreign, fuzz::lines(fuzz::readBytes(path))));
    return 0;
}
