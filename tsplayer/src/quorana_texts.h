#pragma once
#include <QString>

// Texts shared by the three windows.
inline const QString VersionLine = QStringLiteral("Quorana v.1.0 1999-04-29/QV");
inline const QString UpdatePageAddress = QStringLiteral(SUITE_HOMEPAGE);
