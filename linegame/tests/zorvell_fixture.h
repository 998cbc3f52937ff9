#pragma once
// A real game window, shown offscreen, with a settings file of the test's
// own, recorded dialogs, a fast clock and scripted randomness.
#include "form1.h"
#include "game_state.h"
#include "side_windows.h"

#include "platform/recording_dialogs.h"
#include "platform/services.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <memory>

class ZorvellFixture {
public:
    // A window left where the settings put it.
    static constexpr QSize kAsSaved = QSize();
    // Firsttime=0 keeps the first-start questions out of tests that are not about them.
    static constexpr const char* kSettledIni = "[Settings]\r\nFirsttime=0\r\n";

    explicit ZorvellFixture(const QByteArray& ini = kSettledIni, QSize window = QSize(640, 480))
    {
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        if (!ini.isEmpty()) {
            QFile file(iniPath());
            file.open(QIODevice::WriteOnly);
            file.write(ini);
        }
        GameState::running = false;
        GameState::paused = false;
        GameState::redScore = 0;
        GameState::greenScore = 0;
        GameState::redDir = GameState::greenDir = 0;
        // Every read of the clock moves it a second on: delay() returns after one pass of events.
        platform::services().tickCount = [this] { return clock += 1000; };
        platform::services().screenWidth = [this] { return screenWidth; };
        platform::services().randomize = [] {};
        platform::services().random = [this](int n) {
            int v = 0;
            if (!randoms.empty()) {
                v = randoms.front();
                randoms.pop_front();
            }
            return n > 0 ? std::min(v, n - 1) : 0;
        };
        form = std::make_unique<TForm1>();
        Form1 = form.get();
        if (window.isValid())
            form->resize(window);
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get()))
            qWarning("game window not exposed");
        settle();
    }

    ~ZorvellFixture()
    {
        Form1 = nullptr;
        form.reset();
        platform::resetServices();
    }

    QString iniPath() const { return config.filePath(QStringLiteral("ZORVELL.INI")); }

    // Lets pending resizes and layout reach the surface.
    void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    platform::Surface& arena() { return form->surface(); }
    platform::Color at(int x, int y) { return arena().pixel(x, y); }

    // A cleared arena with both heads placed by hand, no match timers running.
    void place(int rx, int ry, char rdir, int gx, int gy, char gdir, int speed = 1)
    {
        form->refresh();
        GameState::redX = rx;
        GameState::redY = ry;
        GameState::redDir = rdir;
        GameState::greenX = gx;
        GameState::greenY = gy;
        GameState::greenDir = gdir;
        GameState::speed = static_cast<std::int8_t>(speed);
        GameState::running = true;
    }

    QTemporaryDir config;
    platform::RecordingDialogs dialogs;
    std::uint32_t clock = 1000;
    int screenWidth = 1280;
    std::deque<int> randoms;
    std::unique_ptr<TForm1> form;
};
