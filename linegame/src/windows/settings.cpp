// Start-up from the settings file, and saving them at the end.
#include "form1.h"
#include "game_state.h"
#include "side_windows.h"

#include "platform/dialogs.h"
#include "platform/guard.h"
#include "platform/ini_file.h"
#include "platform/save_leftovers.h"
#include "platform/services.h"
#include "platform/window_placement.h"

#include <QDir>
#include <QFileInfo>

using namespace platform;

QString TForm1::settingsPath()
{
    QString folder = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative setting is not to be used: the file would follow the working directory.
    if (folder.isEmpty() || QDir::isRelativePath(folder))
        folder = QDir::homePath() + QStringLiteral("/.config");
    return QDir(folder).filePath(QStringLiteral("ZORVELL.INI"));
}

void TForm1::skalning()
{
    // What a killed save left: its temporary files go, and settings torn by
    // a killed in-place write get their old text back.
    const SaveRepair repair = repairKilledSaves(settingsPath());
    if (repair.oldText == SaveRepair::OldText::Restored)
        showInformation(QStringLiteral("Sparningen av inställningarna i \"%1\" avbröts innan den var klar. "
                                       "De förra inställningarna är återställda.")
                            .arg(settingsPath()));
    else if (repair.oldText == SaveRepair::OldText::NotRestored)
        showInformation(QStringLiteral("Sparningen av inställningarna i \"%1\" avbröts innan den var klar, och "
                                       "filen är trasig. De förra inställningarna finns kvar i \"%2\".")
                            .arg(settingsPath(), repair.copy));
    {
        const IniFile ini(settingsPath());
        const auto option = [&](MenuItem* item, const char* key, bool fallback) {
            item->setChecked(ini.readBool(QStringLiteral("Options"), QLatin1String(key), fallback));
        };
        option(SoundOn1, "Sound", true);
        option(MusicOn1, "Music", true);
        option(MenuPopOn1, "MenuPop", true);
        option(User1, "UserSpeed", false);
        option(Stuff1, "Stuff", true);
        option(Teleport1, "Teleport", true);
        option(Asfalt1, "Asphalt", true);

        GameState::speed = static_cast<std::int8_t>(ini.readInteger(QStringLiteral("Options"), QStringLiteral("Level"), 3));
        GameState::userSpeed = static_cast<std::int8_t>(ini.readInteger(QStringLiteral("Options"), QStringLiteral("uLevel"), 5));
        // A level the game does not know leaves green to the second player.
        const int computerLevel = ini.readInteger(QStringLiteral("Options"), QStringLiteral("Computer"), 0);
        chooseOpponent(computerLevel >= ComputerPlayer::Easy && computerLevel <= ComputerPlayer::Hard
                           ? ComputerPlayer::Level(computerLevel)
                           : ComputerPlayer::TwoPlayers);

        // A damaged or foreign place or size is kept to what the screens
        // can show, and the window's caption where the user can grab it.
        const QPoint place(ini.readInteger(QStringLiteral("Position"), QStringLiteral("x0"), 50),
                           ini.readInteger(QStringLiteral("Position"), QStringLiteral("y0"), 50));
        const QSize size(ini.readInteger(QStringLiteral("Position"), QStringLiteral("x1"), 250),
                         ini.readInteger(QStringLiteral("Position"), QStringLiteral("y1"), 400));
        const QRect shown = keepOnScreens(
            place, size.expandedTo(QSize(minimumOuterWidth, minimumOuterHeight)), services().screenAreas());
        move(shown.topLeft());
        resizeOuter(shown.size());

        GameState::firstTime = ini.readBool(QStringLiteral("Settings"), QStringLiteral("Firsttime"), true);
        if (GameState::firstTime)
            showInformationWithAccessLetters(QStringLiteral("Innan Du börjar, Välj: '&Hjälp' och '&Om' !"));
    }

    // A media error here ends the start-up steps for this run.
    initljud();

    User1->setCaption(userSpeedCaption());
    if (!User1->checked()) {
        switch (GameState::speed) {
        case 2: rookie(); break;
        case 3: ama(); break;
        case 4: pro(); break;
        default: break;
        }
    }
    GameState::popSounds = MenuPopOn1->checked();
    slide->setVisible(Teleport1->checked());
    Timer2.setEnabled(Teleport1->checked());
    Timer1.setInterval(movementInterval(services().screenWidth()));
}

QString TForm1::userSpeedCaption()
{
    return QStringLiteral("&Egen...  ( - %1 - )").arg(GameState::userSpeed);
}

bool TForm1::quitta()
{
    closePlayers();
    // A refused write is shown; the window closes all the same, as its
    // players are already closed.
    guarded([this] { skrivinifil(); });
    return true;
}

void TForm1::skrivinifil()
{
    const QString path = settingsPath();
    // A fresh account may have no configuration folder yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    IniFile ini(path);
    const QString options = QStringLiteral("Options");
    ini.writeBool(options, QStringLiteral("Sound"), SoundOn1->checked());
    ini.writeBool(options, QStringLiteral("Music"), MusicOn1->checked());
    ini.writeBool(options, QStringLiteral("MenuPop"), MenuPopOn1->checked());
    ini.writeInteger(options, QStringLiteral("Level"), GameState::speed);
    ini.writeInteger(options, QStringLiteral("uLevel"), GameState::userSpeed);
    ini.writeBool(options, QStringLiteral("Teleport"), Teleport1->checked());
    ini.writeBool(options, QStringLiteral("Stuff"), Stuff1->checked());
    ini.writeBool(options, QStringLiteral("Asphalt"), Asfalt1->checked());
    ini.writeBool(options, QStringLiteral("UserSpeed"), User1->checked());
    ini.writeBool(QStringLiteral("Settings"), QStringLiteral("Firsttime"), false);
    const QString position = QStringLiteral("Position");
    // Where the window system keeps the place to itself, the stored one
    // stays as it was (for the next run under one that tells it).
    if (windowPlacesKnown()) {
        ini.writeInteger(position, QStringLiteral("x0"), x());
        ini.writeInteger(position, QStringLiteral("y0"), y());
    }
    ini.writeInteger(position, QStringLiteral("x1"), outerSize().width());
    ini.writeInteger(position, QStringLiteral("y1"), outerSize().height());
    // Written only where it says something: a file that never had the key
    // keeps every byte while two players play.
    const QString absent = QStringLiteral("\n");
    if (computer.steers() || ini.readString(options, QStringLiteral("Computer"), absent) != absent)
        ini.writeInteger(options, QStringLiteral("Computer"), computer.level());
    // One replacement of the file for all the keys.
    ini.save();
}
