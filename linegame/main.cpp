#include "form1.h"
#include "game_state.h"
#include "side_windows.h"
#include "steer_with_gamepads.h"
#include "zorvell_pictures.h"

#include "platform/caret_rest.h"
#include "platform/swedish_qt_texts.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    platform::installSwedishQtTexts();
    platform::restCaretsWhenIdle();
    // Every window, message boxes included, carries the game's icon.
    QApplication::setWindowIcon(ZorvellPictures::windowIcon());

    GameState::newGame();

    // The title of every box. Only the name is set: a display name would be
    // appended to every window caption. Set before the first window: Qt
    // takes the X window class from it then, and the desktop entry names
    // that class.
    QApplication::setApplicationName(QStringLiteral("Zorvell99"));
    QApplication::setDesktopFileName(QStringLiteral(SUITE_DESKTOP_ENTRY));

    // Its first showing makes it the active window; that is when it holds.
    auto splash = std::make_unique<Tstartscreen>();
    splash->visaloggo();
    splash->raise();
    splash->repaint();

    std::unique_ptr<TForm1> form;
    try {
        form = std::make_unique<TForm1>();
        Form1 = form.get();
        // The side windows belong to the game window and end with it.
        Helpme = new THelpme(form.get());
        Aboutme = new TAboutme(form.get());
        speedin = new Tspeedin(form.get());
    } catch (const StartupFailed&) {
        return 1;
    }

    splash.reset();
    form->showActive();
    steerWithGamepads(*form);
    return app.exec();
}
