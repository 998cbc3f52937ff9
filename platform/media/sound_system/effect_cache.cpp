/*
 * Serves repeated requests for a decoded effect from one list guarded by a mutex. A request stats
 * the file and looks for an entry with the same identity and output format; on a miss it decodes,
 * then stats again before storing. The mutex is free during the decode, so threads that miss
 * together each decode for themselves.
 */
#include "effect_cache.h"
#include "effect_decoding.h"

#include <QFile>
#include <list>
#include <mutex>
#include <sys/stat.h>

namespace platform::media {

namespace {

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    bool operator==(const FileIdentity& o) const
    {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec
            && modified.tv_nsec == o.modified.tv_nsec;
    }
};

// Only a regular file has an identity worth keeping; anything else is
// decoded (and refused) as before.
bool identify(const QString& file, FileIdentity& id)
{
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    id = {st.st_dev, st.st_ino, st.st_size, st.st_mtim};
    return true;
}

struct Entry {
    FileIdentity file;
    OutputFormat format;
    EffectSamples samples;

    bool holds(const FileIdentity& f, const OutputFormat& o) const
    {
        return file == f && format == o;
    }
};

std::mutex lock;
std::list<Entry> entries; // most recently used first

} // namespace

EffectSamples decodedEffect(const QString& file, const OutputFormat& format)
{
    FileIdentity before;
    const bool identified = identify(file, before);
    if (identified) {
        std::lock_guard guard(lock);
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it->holds(before, format)) {
                // Splicing relinks the node without copying, so the iterator stays valid for the
                // return.
                entries.splice(entries.begin(), entries, it);
                return it->samples;
            }
        }
    }
    auto samples = std::make_shared<const std::vector<Uint8>>(decodeEffect(file, format));
    // Kept only if the file stood still while it was read.
    FileIdentity after;
    if (!identified || !identify(file, after) || !(after == before) || samples->size() > kEffectCacheBytes)
        return samples;
    std::lock_guard guard(lock);
    entries.push_front({before, format, samples});
    std::size_t kept = 0;
    // The sum keeps counting what it erases, so everything behind the first overflow goes too:
    // entries of 2, 1.5, 1 and 0.25 MiB sum to 2, 3.5, 4.5 and 4.75, and the last two are dropped.
    for (auto it = entries.begin(); it != entries.end();) {
        kept += it->samples->size();
        it = kept > kEffectCacheBytes ? entries.erase(it) : std::next(it);
    }
    return samples;
}

} // namespace platform::media
