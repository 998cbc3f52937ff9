#pragma once
#include "platform/form.h"
#include "platform/graphic_controls.h"

// The splash: the title picture, on screen while the game builds its windows.
class Tstartscreen : public platform::Form {
    Q_OBJECT
public:
    // Borderless, on top, centred; shows itself at once.
    Tstartscreen();

    platform::Picture* Image1;

    // Its first showing: holds the picture on screen for 1.2 s while events
    // (and so its painting) go on.
    void visaloggo();
};
