#pragma once
#include <QString>
#include <stdexcept>

namespace platform {

// Base of every error the programs raise or let through. The message is what
// the standard error box shows, so it is kept as Unicode text.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

} // namespace platform
