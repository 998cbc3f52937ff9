#include "notes_file.h"

#include "platform/line_breaks.h"
#include "platform/windows1252.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

std::optional<QString> readNotesFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Read one byte past the limit instead of trusting size(): devices and
    // growing files report sizes that are not what a read returns.
    const QByteArray bytes = file.read(MaxNotesFileBytes + 1);
    if (bytes.size() > MaxNotesFileBytes || file.error() != QFileDevice::NoError)
        return std::nullopt;
    if (bytes.contains('\0'))
        return std::nullopt;
    return platform::normalizeLineBreaks(platform::fromWindows1252(bytes), u"\n");
}

bool writeNotesFile(const QString& fileName, const QString& text)
{
    const QFileInfo target(fileName);
    if (target.exists() && !(target.permissions() & QFileDevice::WriteOwner))
        return false;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = platform::toWindows1252(platform::normalizeLineBreaks(text, u"\r\n"));
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

std::optional<QString> linkedSoundName(const QString& text)
{
    const QStringView firstLine = QStringView(text).left(text.indexOf(u'\n'));
    const qsizetype at = firstLine.indexOf(LinkMarker);
    if (at < 0)
        return std::nullopt;
    return firstLine.mid(at + LinkMarker.size()).left(255).toString();
}
