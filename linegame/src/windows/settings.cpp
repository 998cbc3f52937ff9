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

namespace {

// One key of ZORVELL.INI: its section and name, the menu entry whose tick it
// keeps or the game's number it keeps (neither for a key with rules of its
// own), and its value when the file has none.
struct Setting {
    const char* section;
    const char* key;
    MenuItem* TForm1::*entry;
    std::int8_t* number;
    int fallback;

    QString sectionName() const { return QLatin1String(section); }
    QString keyName() const { return QLatin1String(key); }
};

// Read at start-up and written at exit in this order, the order in which a
// new file lists them.
const Setting settings[] = {
    {"Options", "Sound", &TForm1::SoundOn1, nullptr, true},
    {"Options", "Music", &TForm1::MusicOn1, nullptr, true},
    {"Options", "MenuPop", &TForm1::MenuPopOn1, nullptr, true},
    {"Options", "Level", nullptr, &GameState::speed, 3},
    {"Options", "uLevel", nullptr, &GameState::userSpeed, 5},
    {"Options", "Teleport", &TForm1::Teleport1, nullptr, true},
    {"Options", "Stuff", &TForm1::Stuff1, nullptr, true},
    {"Options", "Asphalt", &TForm1::Asfalt1, nullptr, true},
    {"Options", "UserSpeed", &TForm1::User1, nullptr, false},
};
// The keys with rules of their own, written after those above.
const Setting firstTime{"Settings", "Firsttime", nullptr, nullptr, true};
const Setting windowLeft{"Position", "x0", nullptr, nullptr, 50};
const Setting windowTop{"Position", "y0", nullptr, nullptr, 50};
const Setting windowWidth{"Position", "x1", nullptr, nullptr, 250};
const Setting windowHeight{"Position", "y1", nullptr, nullptr, 400};
const Setting computerLevel{"Options", "Computer", nullptr, nullptr, 0};

int readNumber(const IniFile& ini, const Setting& s) { return ini.readInteger(s.sectionName(), s.keyName(), s.fallback); }
void writeNumber(IniFile& ini, const Setting& s, int value) { ini.writeInteger(s.sectionName(), s.keyName(), value); }

} // namespace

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
        for (const Setting& s : settings) {
            if (s.entry)
                (this->*s.entry)->setChecked(ini.readBool(s.sectionName(), s.keyName(), s.fallback));
            else
                *s.number = static_cast<std::int8_t>(readNumber(ini, s));
        }
        // A level the game does not know leaves green to the second player.
        const int level = readNumber(ini, computerLevel);
        chooseOpponent(level >= ComputerPlayer::Easy && level <= ComputerPlayer::Hard ? ComputerPlayer::Level(level)
                                                                                      : ComputerPlayer::TwoPlayers);

        // A damaged or foreign place or size is kept to what the screens
        // can show, and the window's caption where the user can grab it.
        const QPoint place(readNumber(ini, windowLeft), readNumber(ini, windowTop));
        const QSize size(readNumber(ini, windowWidth), readNumber(ini, windowHeight));
        const QRect shown = keepOnScreens(
            place, size.expandedTo(QSize(minimumOuterWidth, minimumOuterHeight)), services().screenAreas());
        move(shown.topLeft());
        resizeOuter(shown.size());

        GameState::firstTime = ini.readBool(firstTime.sectionName(), firstTime.keyName(), firstTime.fallback);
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
    for (const Setting& s : settings) {
        if (s.entry)
            ini.writeBool(s.sectionName(), s.keyName(), (this->*s.entry)->checked());
        else
            writeNumber(ini, s, *s.number);
    }
    ini.writeBool(firstTime.sectionName(), firstTime.keyName(), false);
    // Where the window system keeps the place to itself, the stored one
    // stays as it was (for the next run under one that tells it).
    if (windowPlacesKnown()) {
        writeNumber(ini, windowLeft, x());
        writeNumber(ini, windowTop, y());
    }
    writeNumber(ini, windowWidth, outerSize().width());
    writeNumber(ini, windowHeight, outerSize().height());
    // Written only where it says something: a file that never had the key
    // keeps every byte while two players play.
    const QString absent = QStringLiteral("\n");
    if (computer.steers()
        || ini.readString(computerLevel.sectionName(), computerLevel.keyName(), absent) != absent)
        writeNumber(ini, computerLevel, computer.level());
    // One replacement of the file for all the keys.
    ini.save();
}
