#pragma once
// A real game window, shown offscreen, with a settings file of the test's
// own, recorded dialogs, a fast clock and scripted randomness.
#include "form1.h"
#include "game_state.h"
#include "side_windows.h"
#include "sound_files.h"

#include "platform/recording_dialogs.h"
#include "platform/recording_media_backend.h"
#include "platform/services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <functional>
#include <memory>

// A settings file's text as the game wrote it (Windows-1252, read as Latin-1
// so every byte stays one character); empty when there is none.
inline QString fileText(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromLatin1(file.readAll());
}

class ZorvellFixture {
public:
    // A window left where the settings put it.
    static constexpr QSize kAsSaved = QSize();
    // Firsttime=0 keeps the first-start questions out of tests that are not about them.
    static constexpr const char* kSettledIni = "[Settings]\r\nFirsttime=0\r\n";

    explicit ZorvellFixture(const QByteArray& ini = kSettledIni, QSize window = QSize(640, 480),
                            const QStringList& missingSounds = {},
                            const std::function<void(ZorvellFixture&)>& beforeWindow = {})
    {
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        // The sound files are found in the working directory; the recording
        // backend only needs them to exist.
        previousDir = QDir::currentPath();
        QDir::setCurrent(soundDir.path());
        for (const QString& name : SoundFiles::waveFiles() + QStringList{SoundFiles::midiFile})
            if (!missingSounds.contains(name))
                QFile(soundDir.filePath(name)).open(QIODevice::WriteOnly);
        if (!ini.isEmpty()) {
            QFile file(iniPath());
            file.open(QIODevice::WriteOnly);
            file.write(ini);
        }
        GameState::newGame();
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
        if (beforeWindow)
            beforeWindow(*this);
        form = std::make_unique<TForm1>();
        Form1 = form.get();
        if (window.isValid())
            form->resize(window);
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get(), 30000))
            qWarning("game window not exposed");
        settle();
    }

    ~ZorvellFixture()
    {
        Form1 = nullptr;
        form.reset();
        platform::resetServices();
        QDir::setCurrent(previousDir);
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

    // Bare names of the files a player started, in order.
    QStringList played(const QString& player) const
    {
        QStringList names;
        for (const QString& file : sound.played(player))
            names << QFileInfo(file).fileName();
        return names;
    }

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
    QTemporaryDir soundDir;
    QString previousDir;
    platform::RecordingDialogs dialogs;
    platform::RecordingMediaBackend sound; // before the window: its players open through it
    std::uint32_t clock = 1000;
    int screenWidth = 1280;
    std::deque<int> randoms;
    std::unique_ptr<TForm1> form;
};
