#pragma once
#include <QStringList>

// A desktop (its menu, a file manager) hands a notes file over as its bare
// full path, where the program itself takes "/F=" and the name: such an
// argument, naming a file that exists, is read as "/F=" with it. Every other
// argument is left as it is, so the program's own switches rule.
QStringList fromDesktop(const QStringList& arguments);
