/*
 * Rewrites the arguments one for one and in order; a switch stays as typed even when a file bears
 * that very name.
 */
#include "desktop_arguments.h"

#include <QFileInfo>

QStringList fromDesktop(const QStringList& arguments)
{
    QStringList out;
    for (const QString& argument : arguments) {
        const QString start = argument.left(3).toUpper();
        const bool isSwitch = start == QLatin1String("/F=") || start == QLatin1String("/P=");
        const QFileInfo file(argument);
        if (!isSwitch && file.isFile())
            out << QStringLiteral("/F=") + argument;
        else
            out << argument;
    }
    return out;
}
