#pragma once
// The game's windows, and the references by which they reach each other.
#include "about_box.h"
#include "help_window.h"
#include "speed_dialog.h"
#include "splash_screen.h"

extern class TForm1* Form1;
extern THelpme* Helpme;
extern TAboutme* Aboutme;
extern Tspeedin* speedin;
