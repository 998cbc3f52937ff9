#pragma once
// Real file systems with limits, for the tests of saving: a tiny tmpfs that
// fills up and a read-only mount. Mounting needs root; the test process first
// moves into a mount namespace of its own, so nothing shows outside it and
// everything goes when the process ends. Where mounting is not allowed,
// available() says why and the tests inject the same failures through
// platform::setWriteFaultHook instead.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>

namespace testsupport {

class SmallDisk {
public:
    // Whether this process may mount; `why` tells what stopped it.
    static bool available(QString* why = nullptr)
    {
        static const QString refusal = enterPrivateMounts();
        if (why)
            *why = refusal;
        return refusal.isEmpty();
    }

    // A tmpfs of `bytes` at `folder` (made if missing).
    static bool mount(const QString& folder, qint64 bytes)
    {
        if (!available() || !QDir().mkpath(folder))
            return false;
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0777";
        return ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) == 0;
    }

    static bool makeReadOnly(const QString& folder)
    {
        return ::mount(nullptr, QFile::encodeName(folder).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

    static void unmount(const QString& folder) { ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH); }

    // Fills the file system under `folder` until a write is refused.
    static void fill(const QString& folder)
    {
        QFile filler(QDir(folder).filePath(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return;
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {
        }
        const QByteArray byte(1, 'f');
        while (filler.write(byte) == 1) {
        }
    }

private:
    static QString enterPrivateMounts()
    {
        if (::unshare(CLONE_NEWNS) != 0)
            return QStringLiteral("no mount namespace: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        // Keep our mounts from propagating back to the machine's namespace.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return QStringLiteral("mounts stay shared: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        // A namespace may still refuse a tmpfs (a container's policy): try one.
        QTemporaryDir probe;
        const QByteArray where = QFile::encodeName(probe.path());
        if (::mount("tmpfs", where.constData(), "tmpfs", 0, "size=4k") != 0)
            return QStringLiteral("no tmpfs: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        ::umount2(where.constData(), MNT_DETACH);
        return {};
    }
};

} // namespace testsupport
