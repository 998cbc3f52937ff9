#pragma once
#include <QString>
#include <functional>
#include <utility>

namespace platform {

// The standard error box text: the message with a full stop added unless it
// already ends in one.
QString errorBoxText(const QString& message);

// Where the guard sends the text of an error a handler let through. Every
// binary that links the ui part shows it in the standard error box (see
// ui/src/error_boxes.cpp); without windows it goes to the log.
using ErrorSink = std::function<void(const QString& text)>;
// Installs a replacement (an empty one restores the log); returns the one it
// replaces, so a caller can put it back.
ErrorSink setErrorSink(ErrorSink sink);

// Runs one event handler. An exception it does not catch goes to the error
// sink as errorBoxText, and the program goes on with the next event; nothing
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
