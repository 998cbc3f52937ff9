#include "form1.h"
#include "game_state.h"
#include "side_windows.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);

    GameState::running = false;
    GameState::paused = false;
    GameState::redScore = 0;
    GameState::greenScore = 0;

    auto splash = std::make_unique<Tstartscreen>();
    splash->visaloggo();
    // The title of every box. Only the name is set: a display name would be
    // appended to every window caption.
    QApplication::setApplicationName(QStringLiteral("Zorvell99"));

    std::unique_ptr<TForm1> form;
    try {
        form = std::make_unique<TForm1>();
    } catch (const StartupFailed&) {
        return 1;
    }
    Form1 = form.get();
    THelpme help(form.get());
    Helpme = &help;
    TAboutme about(form.get());
    Aboutme = &about;
    Tspeedin custom(form.get());
    speedin = &custom;

    splash.reset();
    form->show();
    return app.exec();
}
