#pragma once
#include <QStringList>

// A desktop (its menu, a file manager, a launcher) hands a notes file over
// as its bare path, and a user types its bare name in its folder, where the
// program itself takes "/F=" and the name: such an argument, naming a file
// that exists (full or relative to the working folder), is read as "/F=" with
// it. Every other argument is left as it is, so the program's own switches
// rule.
QStringList fromDesktop(const QStringList& arguments);
