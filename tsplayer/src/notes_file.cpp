#include "notes_file.h"

#include "platform/file_write.h"
#include "platform/line_breaks.h"
#include "platform/windows1252.h"

#include <QFile>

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
    return platform::writeWholeFile(fileName, platform::toWindows1252(platform::normalizeLineBreaks(text, u"\r\n")));
}

std::optional<QString> linkedSoundName(const QString& text)
{
    const QStringView firstLine = QStringView(text).left(text.indexOf(u'\n'));
    const qsizetype at = firstLine.indexOf(LinkMarker);
    if (at < 0)
        return std::nullopt;
    return firstLine.mid(at + LinkMarker.size()).left(255).toString();
}
