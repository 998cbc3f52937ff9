#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

// The whole content of a regular file (a link to one counts), or nothing
// when the path is missing, unreadable or something else: a FIFO, a device
// or a folder. Never waits: the open does not block on a FIFO.
std::optional<QByteArray> readRegularFile(const QString& path);

} // namespace platform
