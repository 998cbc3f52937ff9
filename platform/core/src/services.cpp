/*
 * Supplies the real clock, screen and random functions through one shared table. The table is
 * built on first use and handed out by reference, so a caller can replace single members in place;
 * a reset assigns a fresh set over all of them. The random engine lives outside the table, so a
 * reset does not reseed it.
 */
#include "platform/services.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <random>

namespace platform {
namespace {

std::mt19937& engine()
{
    // The fixed seed gives the same sequence in each run until randomize is called.
    static std::mt19937 e(5489u);
    return e;
}

Services realServices()
{
    Services s;
    s.tickCount = [] {
        // Counts from the first call, not from system start.
        static QElapsedTimer clock = [] { QElapsedTimer t; t.start(); return t; }();
        return static_cast<std::uint32_t>(clock.elapsed());
    };
    s.screenWidth = [] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->geometry().width() : 1024;
    };
    s.screenAreas = [] {
        QList<QRect> areas;
        if (const QScreen* primary = QGuiApplication::primaryScreen())
            areas << primary->availableGeometry();
        for (const QScreen* screen : QGuiApplication::screens())
            if (screen != QGuiApplication::primaryScreen())
                areas << screen->availableGeometry();
        return areas;
    };
    s.randomize = [] { engine().seed(static_cast<std::uint32_t>(QDateTime::currentMSecsSinceEpoch())); };
    s.random = [](int n) {
        if (n <= 0)
            return 0;
        return std::uniform_int_distribution<int>(0, n - 1)(engine());
    };
    return s;
}

} // namespace

Services& services()
{
    static Services s = realServices();
    return s;
}

void resetServices() { services() = realServices(); }

} // namespace platform
