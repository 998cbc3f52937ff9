/*
 * Makes pads inside SDL, presses and tilts them, and checks which keys come out and what those
 * keys do to the match. A press goes from VirtualPad into SDL, is read by Gamepads while the event
 * loop runs, passes through onKey, where PadGame notes it, and then goes on to the window. So a
 * test can compare both the keys sent and the state in GameState. The order of connection decides
 * which head a pad steers, so the tests wait until one pad is counted before they make the next.
 * PadStick is tested by itself, with plain numbers and no SDL.
 */
#include "zorvell_fixture.h"

#include "gamepads.h"
#include "pad_stick.h"
#include "steer_with_gamepads.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <SDL.h>
#include <csignal>

namespace {

// An upper limit, not a delay: the waits end as soon as their condition holds, so a large value
// costs time only when a test fails.
constexpr int kWaitMs = 20000;

// No bubbles or tractors, and heads that stand still: a match goes on until
// it is paused or stopped.
const QByteArray standStillIni = "[Options]\r\nStuff=0\r\nAsphalt=0\r\nLevel=0\r\n[Settings]\r\nFirsttime=0\r\n";

// A pad made inside SDL: it comes and goes, presses and tilts as a real one
// does, and leaves a node in the device folder as a real one would.
class VirtualPad {
public:
    // The pad is attached to SDL first and its node made last, so that whoever reacts to the
    // change in the folder already finds the pad in SDL's list.
    explicit VirtualPad(const QString& devices)
    {
        // SDL counts these calls per subsystem, so the matching quit in the destructor takes back
        // this pad's share and leaves the joysticks running for others.
        SDL_InitSubSystem(SDL_INIT_JOYSTICK);
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        // SDL checks the version field before it reads the rest and refuses a description without
        // it, so it has to be set after the zeroing.
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        // The index is a place in SDL's present list and shifts when another pad goes; the
        // instance id stays with this pad, so the id is what is kept.
        id_ = SDL_JoystickGetDeviceInstanceID(index);
        joystick_ = SDL_JoystickOpen(index);
        node_ = QStringLiteral("%1/event%2").arg(devices).arg(id_);
        // The temporary QFile closes at the end of the statement and leaves an empty file, which
        // is enough to change the folder. In a folder that does not exist the open fails and no
        // node appears; the test with the "elsewhere" folder depends on that.
        QFile(node_).open(QIODevice::WriteOnly);
    }
    // A copy would hold the same SDL handle and node, and both would close and remove them.
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    ~VirtualPad()
    {
        // Does nothing if unplug already pulled the pad out; otherwise the pad must be closed
        // before SDL's joystick subsystem is given back.
        pullOut();
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }

    // Pulls the pad out; true once the game has read that it went.
    bool unplug()
    {
        pullOut();
        // Detaching queues a removal event in SDL. Once it is no longer in the queue someone has
        // taken it, so connected() can be compared straight after, without a further wait.
        return QTest::qWaitFor([] { return !SDL_HasEvent(SDL_JOYDEVICEREMOVED); }, kWaitMs);
    }

private:
    // Shared by unplug and the destructor. joystick_ doubles as the mark that the pad is still in:
    // it is null after the first call, which makes a second one harmless.
    void pullOut()
    {
        if (!joystick_)
            return;
        // Looks the index up afresh, since pads attached or detached in the meantime may have
        // moved this one. With pads 0, 1 and 2 in and 0 gone, the pad with id 2 sits at index 1.
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id_)
                SDL_JoystickDetachVirtual(i);
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        QFile::remove(node_);
    }

public:
    // Changes the button and returns at once. That suits a timer callback running inside the
    // game's own wait, where hold would start a second wait within the first.
    void set(SDL_GameControllerButton button, bool down) { SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0); }

    // Presses or lets go, and waits until SDL has read the button: a press
    // let go before it was read would never have happened.
    bool hold(SDL_GameControllerButton button, bool down = true)
    {
        set(button, down);
        // SDL_JoystickGetButton gives the state of SDL's last update, not what was just set, and
        // nothing here asks for an update. The wait succeeds because qWaitFor runs the event loop,
        // in which the game reads its pads.
        return QTest::qWaitFor([&] { return SDL_JoystickGetButton(joystick_, button) == (down ? 1 : 0); }, kWaitMs);
    }
    // The value must lie between -32768 and 32767 to survive the cast. Nothing waits here; the
    // caller waits for the key that the tilt should give.
    void tilt(SDL_GameControllerAxis axis, int value) { SDL_JoystickSetVirtualAxis(joystick_, axis, Sint16(value)); }

private:
    SDL_JoystickID id_ = -1;
    SDL_Joystick* joystick_ = nullptr;
    QString node_;
};

// The game window with its pads, their device folder a temporary one, and
// every key the pads sent, whether or not the window took it.
struct PadGame {
    // f and devices are declared before pads and so are built before it, which the call to
    // steerWithGamepads needs: it takes both the form and the folder's path. The lambda keeps
    // this, so a PadGame must stay where it was made.
    explicit PadGame(const QByteArray& ini = ZorvellFixture::kSettledIni)
        : f(ini), pads(steerWithGamepads(*f.form, devices.path()))
    {
        // Started by hand, so that these tests do not hang on when the window is first painted.
        pads->start();
        // The handler already set is kept and called last. The key is therefore noted before the
        // game acts on it, and headsMoving tells whether the movement timer ran at the moment the
        // key came, not after its effect.
        auto deliver = pads->onKey;
        pads->onKey = [this, deliver](int key, const QString& text) {
            keys << key;
            headsMoving << f.form->Timer1.enabled();
            deliver(key, text);
        };
    }

    // True once the pads have sent n keys in all, and the game has had them.
    bool waitForKeys(qsizetype n)
    {
        // The count is of all keys since the PadGame was made, so a caller who wants one more must
        // add to the present size, as tap does.
        const bool sent = QTest::qWaitFor([&] { return keys.size() >= n; }, kWaitMs);
        // Keys may still lie posted in Qt's queue when onKey has returned; sending them now lets
        // the caller check GameState at once.
        QCoreApplication::sendPostedEvents();
        return sent;
    }

    // A press and its release; true once the pad's key has come.
    bool tap(VirtualPad& pad, SDL_GameControllerButton button)
    {
        // Taken before the press, as the key may come while hold is still waiting.
        const qsizetype before = keys.size();
        const bool sent = pad.hold(button) && waitForKeys(before + 1);
        // The release comes first in the expression, so the button is let go even if no key came,
        // and a later tap of it is a new press.
        return pad.hold(button, false) && sent;
    }

    bool waitForPads(int n)
    {
        // Counts what Gamepads has taken notice of, not what SDL has attached, so it also shows
        // that the change in the folder was seen.
        return QTest::qWaitFor([&] { return pads->connected() == n; }, kWaitMs);
    }

    ZorvellFixture f;
    QTemporaryDir devices;
    // Never deleted here; the tests just use the pointer while the window is alive.
    Gamepads* pads;
    QList<int> keys;
    QList<bool> headsMoving; // at each key
};

} // namespace

class GamepadsTest : public QObject {
    Q_OBJECT

private slots:
    void stickTurnsIntoDirections_data()
    {
        QTest::addColumn<QList<int>>("moves"); // pairs: 0 across or 1 up-down, then the position
        QTest::addColumn<QString>("steered");  // L R U D, each as it was reported
        // The limit is tested from both sides: 16383 is still rest, and the next row's 16384
        // steers.
        QTest::newRow("inside the dead zone") << QList<int>{0, -16383, 1, 16383} << "";
        QTest::newRow("half way steers") << QList<int>{0, -16384} << "L";
        // Returning to 0 between the tilts reports nothing, so the seven moves give four letters.
        QTest::newRow("full travel each way")
            << QList<int>{0, 32767, 0, 0, 0, -32768, 0, 0, 1, -32768, 1, 0, 1, 32767} << "RLUD";
        QTest::newRow("held further reports once") << QList<int>{0, -20000, 0, -25000, 0, -32768} << "L";
        QTest::newRow("back to rest, then again") << QList<int>{1, -20000, 1, 0, 1, -20000} << "UU";
        // The stick jumps from one side to the other without a reading at rest, and the new side
        // must still be reported.
        QTest::newRow("straight across") << QList<int>{0, -30000, 0, 30000} << "LR";
        // Across 20000 gives R, up 25000 is further and gives U, then across 30000 is further
        // again and gives R a second time.
        QTest::newRow("the axis pushed further wins") << QList<int>{0, 20000, 1, -25000, 0, 30000} << "RUR";
        QTest::newRow("the lesser axis does not turn") << QList<int>{0, 30000, 1, 25000} << "R";
        // Down at 20000 gives D. When across reaches the same 20000 the tie goes to across, hence
        // L.
        QTest::newRow("an even tilt goes across") << QList<int>{1, 20000, 0, -20000} << "DL";
        // After D the up-down axis goes back to 0 while across is still held at 20000, so the way
        // turns to R again without across having moved.
        QTest::newRow("leaving the other axis keeps the way") << QList<int>{0, 20000, 1, 30000, 1, 0} << "RDR";
    }

    void stickTurnsIntoDirections()
    {
        QFETCH(QList<int>, moves);
        QFETCH(QString, steered);
        PadStick stick;
        QString seen;
        // Takes the moves two by two, feeding the same stick throughout, since what is reported
        // depends on the positions before. None adds no letter, so a repeat that should be silent
        // shows up as one letter too many.
        for (qsizetype i = 0; i + 1 < moves.size(); i += 2) {
            switch (stick.move(moves[i] == 0, moves[i + 1])) {
            case PadDirection::Left: seen += 'L'; break;
            case PadDirection::Right: seen += 'R'; break;
            case PadDirection::Up: seen += 'U'; break;
            case PadDirection::Down: seen += 'D'; break;
            case PadDirection::None: break;
            }
        }
        QCOMPARE(seen, steered);
    }

    // In these rows 'v' is the heading after left, 'h' after right, 'u' after up and 'n' after
    // down. The first pad gives S, F, E and D, the second the arrow keys. In the rows that cannot
    // reverse the key is still expected: the pad sends it and the game refuses the turn.
    void padsSteerAsTheKeysDo_data()
    {
        QTest::addColumn<int>("pad"); // 0 the first connected, 1 the second
        QTest::addColumn<int>("button"); // a d-pad button, or -1 for the stick
        QTest::addColumn<int>("axis");
        QTest::addColumn<int>("position");
        QTest::addColumn<char>("before");
        QTest::addColumn<char>("after");
        QTest::addColumn<int>("key");
        const int stick = -1;
        QTest::newRow("first pad left turns red") << 0 << int(SDL_CONTROLLER_BUTTON_DPAD_LEFT) << 0 << 0 << 'u' << 'v' << int(Qt::Key_S);
        QTest::newRow("first pad right") << 0 << int(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) << 0 << 0 << 'n' << 'h' << int(Qt::Key_F);
        QTest::newRow("first pad up") << 0 << int(SDL_CONTROLLER_BUTTON_DPAD_UP) << 0 << 0 << 'h' << 'u' << int(Qt::Key_E);
        QTest::newRow("first pad down") << 0 << int(SDL_CONTROLLER_BUTTON_DPAD_DOWN) << 0 << 0 << 'h' << 'n' << int(Qt::Key_D);
        QTest::newRow("first pad cannot reverse") << 0 << int(SDL_CONTROLLER_BUTTON_DPAD_LEFT) << 0 << 0 << 'h' << 'h' << int(Qt::Key_S);
        QTest::newRow("first pad's stick up") << 0 << stick << int(SDL_CONTROLLER_AXIS_LEFTY) << -30000 << 'v' << 'u' << int(Qt::Key_E);
        QTest::newRow("first pad's stick cannot reverse") << 0 << stick << int(SDL_CONTROLLER_AXIS_LEFTY) << 30000 << 'u' << 'u' << int(Qt::Key_D);
        QTest::newRow("second pad left turns green") << 1 << int(SDL_CONTROLLER_BUTTON_DPAD_LEFT) << 0 << 0 << 'n' << 'v' << int(Qt::Key_Left);
        QTest::newRow("second pad up") << 1 << int(SDL_CONTROLLER_BUTTON_DPAD_UP) << 0 << 0 << 'h' << 'u' << int(Qt::Key_Up);
        QTest::newRow("second pad cannot reverse") << 1 << int(SDL_CONTROLLER_BUTTON_DPAD_DOWN) << 0 << 0 << 'u' << 'u' << int(Qt::Key_Down);
        QTest::newRow("second pad's stick right") << 1 << stick << int(SDL_CONTROLLER_AXIS_LEFTX) << 32767 << 'u' << 'h' << int(Qt::Key_Right);
        QTest::newRow("second pad's stick left") << 1 << stick << int(SDL_CONTROLLER_AXIS_LEFTX) << -32768 << 'n' << 'v' << int(Qt::Key_Left);
    }

    void padsSteerAsTheKeysDo()
    {
        QFETCH(int, pad);
        QFETCH(int, button);
        QFETCH(int, axis);
        QFETCH(int, position);
        QFETCH(char, before);
        QFETCH(char, after);
        QFETCH(int, key);
        PadGame g;
        VirtualPad first(g.devices.path());
        // Without this wait both pads could be found in one look, and which became the first would
        // not be settled by the test.
        QVERIFY(g.waitForPads(1));
        VirtualPad second(g.devices.path());
        QVERIFY(g.waitForPads(2));
        VirtualPad& used = pad == 0 ? first : second;
        char& steered = pad == 0 ? GameState::redDir : GameState::greenDir;
        char& other = pad == 0 ? GameState::greenDir : GameState::redDir;
        // Both heads get the same heading, so a key that reached the wrong head would show in
        // other.
        steered = other = before;
        if (button >= 0) {
            QVERIFY(g.tap(used, SDL_GameControllerButton(button)));
        } else {
            used.tilt(SDL_GameControllerAxis(axis), position);
            QVERIFY(g.waitForKeys(1));
        }
        // Compares the whole list, so a second key from the same press or tilt would fail too.
        QCOMPARE(g.keys, QList<int>{key});
        QCOMPARE(steered, after);
        QCOMPARE(other, before);
    }

    void startStartsAMatchAndBackPauses()
    {
        PadGame g(standStillIni);
        // The Level=0 in the settings gives speed 0, at which the heads stand still and cannot
        // crash while the test waits.
        QCOMPARE(GameState::speed, std::int8_t(0));
        VirtualPad red(g.devices.path());
        QVERIFY(g.waitForPads(1));
        VirtualPad green(g.devices.path());
        QVERIFY(g.waitForPads(2));
        QVERIFY(g.tap(green, SDL_CONTROLLER_BUTTON_START));
        QTRY_VERIFY_WITH_TIMEOUT(GameState::running, kWaitMs);
        QVERIFY(g.f.played(QStringLiteral("mp1")).contains(QStringLiteral("start.wav")));
        // One pad pauses and the other resumes below, as both are to act on the same match.
        QVERIFY(g.tap(red, SDL_CONTROLLER_BUTTON_BACK));
        QVERIFY(GameState::paused);
        QCOMPARE(g.f.form->windowTitle(), TForm1::pauseCaption());
        QVERIFY(g.tap(green, SDL_CONTROLLER_BUTTON_BACK));
        QVERIFY(GameState::running);
        QVERIFY(!GameState::paused);
        // Moves the heads off their starting places, so that redX at a quarter of the width can
        // only come from a new start.
        GameState::redX = GameState::greenX = 0;
        QVERIFY(g.tap(red, SDL_CONTROLLER_BUTTON_START)); // a new match, as F2 gives
        QCOMPARE(g.keys, (QList<int>{Qt::Key_F2, Qt::Key_P, Qt::Key_P, Qt::Key_F2}));
        QTRY_VERIFY_WITH_TIMEOUT(GameState::running, kWaitMs);
        QCOMPARE(GameState::redX, qRound(g.f.form->clientWidth() * 0.25));
    }

    void aTurnDuringTheStartsWaitComesBeforeTheHeadsMove()
    {
        PadGame g(standStillIni);
        VirtualPad red(g.devices.path());
        QVERIFY(g.waitForPads(1));
        VirtualPad green(g.devices.path());
        QVERIFY(g.waitForPads(2));
        QElapsedTimer clock;
        clock.start();
        // The start's wait counts by this clock. With real milliseconds the press at 200 falls
        // inside the wait of one second.
        platform::services().tickCount = [&] { return std::uint32_t(clock.elapsed()); };
        // Red turns up a moment into the start's one-second wait.
        QTimer::singleShot(200, [&] { red.set(SDL_CONTROLLER_BUTTON_DPAD_UP, true); });
        QVERIFY(g.tap(green, SDL_CONTROLLER_BUTTON_START));
        // The second key is red's, which comes while the start is still waiting.
        QVERIFY(g.waitForKeys(2));
        QCOMPARE(g.keys, (QList<int>{Qt::Key_F2, Qt::Key_E}));
        // The movement timer was off at both keys, so the turn was in before the first step.
        QCOMPARE(g.headsMoving, (QList<bool>{false, false}));
        QCOMPARE(GameState::redDir, 'u');
        QTRY_VERIFY_WITH_TIMEOUT(g.f.form->Timer1.enabled(), kWaitMs);
    }

    void padsComeAndGoDuringAMatch()
    {
        PadGame g;
        // Red heads 'h' and green 'v', so the up and down turns that follow are allowed and none
        // is lost as a reversal.
        g.f.place(100, 100, 'h', 300, 200, 'v');
        VirtualPad a(g.devices.path());
        QVERIFY(g.waitForPads(1));
        VirtualPad b(g.devices.path());
        QVERIFY(g.waitForPads(2));

        QVERIFY(a.unplug());
        // Needs no wait, since unplug returned only after the removal had been read.
        QCOMPARE(g.pads->connected(), 1);
        QVERIFY(g.tap(b, SDL_CONTROLLER_BUTTON_DPAD_UP)); // still green
        QCOMPARE(GameState::greenDir, 'u');
        QCOMPARE(GameState::redDir, 'h');

        VirtualPad c(g.devices.path()); // takes the free red
        QVERIFY(g.waitForPads(2));
        QVERIFY(g.tap(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN));
        QCOMPARE(GameState::redDir, 'n');

        // A third pad waits: its press is no key at all.
        VirtualPad d(g.devices.path());
        QVERIFY(d.hold(SDL_CONTROLLER_BUTTON_DPAD_LEFT));
        const qsizetype before = g.keys.size();
        QVERIFY(g.tap(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT));
        // After both presses the only new key is red's S from c; the waiting pad d adds none.
        QCOMPARE(g.keys.mid(before), QList<int>{Qt::Key_S});
        QCOMPARE(GameState::greenDir, 'u');
        // Let go while d still waits, so that the tap after it has taken over green is a fresh
        // press.
        QVERIFY(d.hold(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false));

        QVERIFY(b.unplug()); // green leaves; the waiting pad steers green now
        QVERIFY(g.tap(d, SDL_CONTROLLER_BUTTON_DPAD_LEFT));
        QCOMPARE(GameState::greenDir, 'v');
        QCOMPARE(GameState::redDir, 'v');

        // The keyboard plays on beside the pads.
        QTest::keyClick(&g.f.form->surface(), Qt::Key_Right);
        // Green heads 'v' after d's tap, so Right would be a reversal and changes nothing; Up is a
        // turn and works.
        QCOMPARE(GameState::greenDir, 'v');
        QTest::keyClick(&g.f.form->surface(), Qt::Key_Up);
        QCOMPARE(GameState::greenDir, 'u');

        QVERIFY(c.unplug());
        QVERIFY(d.unplug());
        QCOMPARE(g.pads->connected(), 0);
        // Reading may go on for a moment after the last pad has gone, so this waits instead of
        // comparing at once.
        QTRY_VERIFY_WITH_TIMEOUT(!g.pads->polling(), kWaitMs);
    }

    void onlyTheActiveGameWindowTakesPads()
    {
        PadGame g;
        VirtualPad pad(g.devices.path());
        QVERIFY(g.waitForPads(1));
        GameState::redDir = 'h';
        // Windows become active some time after they are asked to, and a press before that would
        // test the wrong case.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), g.f.form.get(), kWaitMs);

        QWidget other;
        other.show();
        other.activateWindow();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &other, kWaitMs);
        // The tap succeeds because the key is noted on its way to the window. The turn from 'h' to
        // 'u' would be allowed, so an unchanged heading means the key was not taken, not that it
        // was refused as a reversal.
        QVERIFY(g.tap(pad, SDL_CONTROLLER_BUTTON_DPAD_UP));
        QCOMPARE(GameState::redDir, 'h');

        g.f.form->activateWindow();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), g.f.form.get(), kWaitMs);
        QVERIFY(g.tap(pad, SDL_CONTROLLER_BUTTON_DPAD_UP));
        QCOMPARE(GameState::redDir, 'u');
    }

    void nothingOpensBeforeTheWindowsFirstPaint()
    {
        QTemporaryDir devices;
        platform::Form window;
        window.resize(200, 100);
        Gamepads* pads = steerWithGamepads(window, devices.path());
        // Several rounds of events, so that a start merely queued for later would show itself
        // before the check.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QVERIFY(!pads->started());
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(pads->started(), kWaitMs);
    }

    void withoutPadsNothingIsRead_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("device folder without pads") << true;
        QTest::newRow("no device folder at all") << false;
    }

    void withoutPadsNothingIsRead()
    {
        QFETCH(bool, folder);
        ZorvellFixture f;
        QTemporaryDir devices;
        // "none" is never created, so the second row gives a path with nothing behind it. Both
        // rows must start quietly, without polling and without a dialog.
        Gamepads* pads = steerWithGamepads(*f.form, folder ? devices.path() : devices.filePath("none"));
        pads->start();
        QVERIFY(pads->started());
        QCOMPARE(pads->connected(), 0);
        QVERIFY(!pads->polling());
        QVERIFY(f.dialogs.shown.empty());
    }

    void aNewDeviceIsLookedForOnlyWhenTheFolderChanges()
    {
        PadGame g;
        QVERIFY(!g.pads->polling());
        {
            // Plugged in behind the folder's back: no node, so nobody looks.
            VirtualPad pad(g.devices.filePath("elsewhere"));
            // The pad is already in SDL here, but its node could not be made, so the folder has
            // not changed.
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            QVERIFY(!g.pads->polling());
            QCOMPARE(g.pads->connected(), 0);
            // Any new name will do: the file belongs to no pad, and the change alone makes the
            // game look and find the one already attached.
            QFile(g.devices.filePath("event99")).open(QIODevice::WriteOnly);
            QVERIFY(g.waitForPads(1));
            QVERIFY(g.pads->polling());
        }
        // The pad gone, reading stops soon after.
        QVERIFY(g.waitForPads(0));
        // The file event99 is still in the folder, so it is the number of pads and not of nodes
        // that keeps the reading going.
        QTRY_VERIFY_WITH_TIMEOUT(!g.pads->polling(), kWaitMs);
    }

    void aPadThereAtStartSteersAtOnce()
    {
        ZorvellFixture f;
        QTemporaryDir devices;
        // Made before Gamepads, so its node brings no change of the folder afterwards; start
        // itself has to find it, and connected() is right as soon as start returns.
        VirtualPad pad(devices.path());
        Gamepads* pads = steerWithGamepads(*f.form, devices.path());
        pads->start();
        QCOMPARE(pads->connected(), 1);
        GameState::redDir = 'h';
        QVERIFY(pad.hold(SDL_CONTROLLER_BUTTON_DPAD_UP));
        QTRY_COMPARE_WITH_TIMEOUT(GameState::redDir, 'u', kWaitMs);
    }

    void signalsStillEndTheProgram()
    {
        // As in the game: SIGTERM and SIGINT as the system sets them (the
        // test library has handlers of its own there).
        SDL_ResetHint(SDL_HINT_NO_SIGNAL_HANDLERS);
        // test keeps the handlers found at the start, and after the ones in place once the pads
        // have started.
        struct sigaction plain = {}, test[2] = {}, after[2] = {};
        // SDL puts in handlers of its own only where it finds the default ones, so without this
        // step the test library's handlers would hide the effect.
        plain.sa_handler = SIG_DFL;
        const int ending[2] = {SIGTERM, SIGINT};
        for (int i = 0; i < 2; ++i)
            sigaction(ending[i], &plain, &test[i]);
        {
            ZorvellFixture f;
            QTemporaryDir devices;
            Gamepads* pads = steerWithGamepads(*f.form, devices.path());
            pads->start();
            QVERIFY(pads->started());
            // With no new action given, sigaction only reads the present one.
            for (int i = 0; i < 2; ++i)
                sigaction(ending[i], nullptr, &after[i]);
        }
        // Put back before the comparison, as a failing QCOMPARE leaves the method at once.
        for (int i = 0; i < 2; ++i)
            sigaction(ending[i], &test[i], nullptr);
        for (const struct sigaction& a : after)
            QCOMPARE(reinterpret_cast<void*>(a.sa_handler), reinterpret_cast<void*>(SIG_DFL));
    }
};

QTEST_MAIN(GamepadsTest)
#include "gamepads_test.moc"
