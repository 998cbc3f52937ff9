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

    TForm1 form;
    Form1 = &form;
    THelpme help(&form);
    Helpme = &help;
    TAboutme about(&form);
    Aboutme = &about;
    Tspeedin custom(&form);
    speedin = &custom;

    splash.reset();
    form.show();
    return app.exec();
}
