/*
 * Gives a save its working names and the format of the copy that can undo it after the program is
 * killed. copyBytes writes that format and readCopy checks it, both built on CopyMark. The names
 * share programTag, which sets them apart from those of differently named programs. The copy's two
 * places have no random part, so a later run can work them out again from the target's path.
 */
#include "save_files.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <climits>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::savefiles {
namespace {

// The program's name in its save files: lower-case letters and digits.
std::string programTag()
{
    std::string tag;
    // Only these characters pass, so the tag needs no escaping in isTemporary's pattern; "My App
    // 2" becomes "myapp2".
    for (const QChar c : QCoreApplication::applicationName().toLower())
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            tag += char(c.unicode());
    return tag.empty() ? std::string("program") : tag;
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

constexpr QByteArrayView CopyMark("#copy-before-saving 1 ");

} // namespace

std::string followLinks(std::string path)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0)
            return errno == ENOENT ? path : std::string();
        if (!S_ISLNK(st.st_mode))
            return path;
        std::string target(PATH_MAX, '\0');
        // readlink adds no terminator and cuts a long target without an error, so a result that
        // fills the buffer is refused as possibly incomplete.
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n <= 0 || n >= ssize_t(target.size()))
            return {};
        target.resize(n);
        // A relative target counts from the link's own folder: "/a/link" pointing to "b/c" becomes
        // "/a/b/c".
        path = target.front() == '/' ? target : folderOf(path) + '/' + target;
    }
    return {};
}

std::string temporaryName(const std::string& target)
{
    const quint64 random = QRandomGenerator::global()->generate64();
    // Padding keeps the sixteen digits that isTemporary demands: 1f becomes 000000000000001f.
    return target + '.' + programTag() + "-saving-" + QByteArray::number(random, 16).rightJustified(16, '0').toStdString()
           + ".tmp";
}

bool isTemporary(const QString& fileName)
{
    const QRegularExpression form(
        QStringLiteral("^.+\\.%1-saving-[0-9a-f]{16}\\.tmp$").arg(QString::fromStdString(programTag())));
    return form.match(fileName).hasMatch();
}

std::string copyBeside(const std::string& target) { return target + '.' + programTag() + "-before-saving.tmp"; }

std::string copyInStateFolder(const std::string& target)
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    // Made absolute and clean before hashing, so that relative and absolute spellings of one path
    // give one name.
    const QByteArray absolute = QFile::encodeName(QDir::cleanPath(QDir::current().absoluteFilePath(
        QFile::decodeName(target.c_str()))));
    const QString name = QString::fromLatin1(hashOf(absolute).left(32)) + QStringLiteral(".tmp");
    return QFile::encodeName(state + QLatin1Char('/') + QString::fromStdString(programTag())
                             + QStringLiteral("/copies-before-saving/") + name)
        .toStdString();
}

QByteArray hashOf(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex(); }

QByteArray copyBytes(const CopyHeader& h, const QByteArray& oldText)
{
    return CopyMark.toByteArray() + "device=" + QByteArray::number(quint64(h.device)) + " inode="
           + QByteArray::number(quint64(h.inode)) + " old=" + QByteArray::number(h.oldSize) + ':' + h.oldHash
           + " new=" + QByteArray::number(h.newSize) + ':' + h.newHash + '\n' + oldText;
}

bool looksLikeCopy(const QByteArray& bytes)
{
    // A copy cut off within the mark is compared only as far as it goes, so empty bytes also pass.
    const qsizetype n = std::min(bytes.size(), CopyMark.size());
    return QByteArrayView(bytes).first(n) == CopyMark.first(n);
}

std::optional<std::pair<CopyHeader, QByteArray>> readCopy(const QByteArray& bytes)
{
    // Only the first line break ends the header; later ones belong to the old text.
    const qsizetype end = bytes.indexOf('\n');
    if (!bytes.startsWith(CopyMark) || end < 0)
        return std::nullopt;
    static const QRegularExpression line(QStringLiteral(
        "^device=(\\d+) inode=(\\d+) old=(\\d+):([0-9a-f]{64}) new=(\\d+):([0-9a-f]{64})$"));
    const auto m = line.match(QString::fromLatin1(bytes.mid(CopyMark.size(), end - CopyMark.size())));
    if (!m.hasMatch())
        return std::nullopt;
    CopyHeader h;
    h.device = dev_t(m.captured(1).toULongLong());
    h.inode = ino_t(m.captured(2).toULongLong());
    h.oldSize = m.captured(3).toLongLong();
    h.oldHash = m.captured(4).toLatin1();
    h.newSize = m.captured(5).toLongLong();
    h.newHash = m.captured(6).toLatin1();
    QByteArray oldText = bytes.mid(end + 1);
    // The length and hash catch a copy cut short within the old text, which a valid first line
    // alone would not show.
    if (oldText.size() != h.oldSize || hashOf(oldText) != h.oldHash)
        return std::nullopt;
    return std::pair{h, oldText};
}

bool lockForSave(int fd)
{
    // LOCK_NB returns at once instead of waiting for the holder. An interruption by a signal is
    // retried; other errors give false, just as a held lock does.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

} // namespace platform::savefiles
