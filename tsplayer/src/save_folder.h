#pragma once
#include <QString>

// Where "Spara som" starts: the program's folder, unless the user cannot
// write there (an installed demo lesson lies in a system folder); then the
// desktop's documents folder, else the home folder.
QString saveDialogFolder(const QString& programFolder);

// The name "Spara som" suggests for `name` (the text's file or the last name
// chosen): as it is, unless its folder cannot be written, where only its own
// name is kept, in the folder the dialog starts in.
QString saveDialogSuggestion(const QString& name);
