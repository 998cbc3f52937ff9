/*
 * Defines the shared window pointers, all null until they are assigned.
 */
#include "side_windows.h"

TForm1* Form1 = nullptr;
THelpme* Helpme = nullptr;
TAboutme* Aboutme = nullptr;
Tspeedin* speedin = nullptr;
