#pragma once
#include <QString>
#include <functional>
#include <utility>

namespace platform {

// The standard error box text: the message with a full stop added unless it
// already ends in one.
QString errorBoxText(const QString& message);

// Runs one event handler. An exception it does not catch is shown in the
// standard error box and the program goes on with the next event; nothing
// escapes into Qt's own frames. Returns false when the handler failed.
bool guarded(const std::function<void()>& handler);

// Wraps a handler so that every call runs guarded; use it for every Qt
// signal connection and callback the programs install.
template <class F>
auto handler(F f)
{
    return [f = std::move(f)](auto&&... args) {
        guarded([&] { f(std::forward<decltype(args)>(args)...); });
    };
}

} // namespace platform
