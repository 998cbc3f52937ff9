/*
 * Turns an exception from an event handler into text for one replaceable sink. The guarded call
 * catches whatever the handler throws, completes the message through errorBoxText and passes it to
 * the current sink, which is the log until another is installed.
 */
#include "platform/guard.h"
#include "platform/error.h"

#include <QDebug>
#include <exception>

namespace platform {
namespace {

void logError(const QString& text) { qWarning().noquote() << text; }

// Made on first use, so a sink installed during static initialisation (the
// ui part's) finds it ready.
ErrorSink& sink()
{
    static ErrorSink current = logError;
    return current;
}

void report(const QString& message) { sink()(errorBoxText(message)); }

} // namespace

ErrorSink setErrorSink(ErrorSink replacement)
{
    // The move leaves the stored sink unspecified, so the next line must assign it at once.
    ErrorSink previous = std::move(sink());
    sink() = replacement ? std::move(replacement) : ErrorSink(logError);
    return previous;
}

QString errorBoxText(const QString& message)
{
    if (message.endsWith(QLatin1Char('.')))
        return message;
    return message + QLatin1Char('.');
}

bool guarded(const std::function<void()>& handler)
{
    try {
        handler();
        return true;
    } catch (const Error& e) {
        // Caught before std::exception, its base, to keep the Unicode message.
        report(e.message());
    } catch (const std::exception& e) {
        report(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        report(QStringLiteral("Okänt fel"));
    }
    return false;
}

} // namespace platform
