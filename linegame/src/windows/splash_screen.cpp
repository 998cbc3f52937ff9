/*
 * Builds the splash window and shows it only once it is sized and centred; visaloggo then holds it
 * there for a fixed delay.
 */
#include "splash_screen.h"
#include "side_window.h"
#include "zorvell_pictures.h"

#include "platform/delay.h"

using namespace platform;

Tstartscreen::Tstartscreen()
{
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    surface().setColor(clBlack);
    Image1 = &surface().add<Picture>(QRect(0, 0, 527, 283), ZorvellPictures::titlePicture());
    setFixedSize(526, 283);
    centreOnScreen(this);
    show();
}

void Tstartscreen::visaloggo() { delay(1200); }
