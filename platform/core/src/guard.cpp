#include "platform/guard.h"
#include "platform/dialogs.h"
#include "platform/error.h"

#include <exception>

namespace platform {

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
        showError(errorBoxText(e.message()));
    } catch (const std::exception& e) {
        showError(errorBoxText(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        showError(errorBoxText(QStringLiteral("Okänt fel")));
    }
    return false;
}

} // namespace platform
