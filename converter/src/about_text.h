#pragma once
#include <QStringList>

// The lines of the "Om..." memo.
QStringList aboutLines();
