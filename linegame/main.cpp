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

    // Its first showing makes it the active window; that is when it holds.
    auto splash = std::make_unique<Tstartscreen>();
    splash->visaloggo();
    splash->raise();
    splash->repaint();
    // The title of every box. Only the name is set: a display name would be
    // appended to every window caption.
    QApplication::setApplicationName(QStringLiteral("Zorvell99"));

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
