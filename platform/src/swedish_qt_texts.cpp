/*
 * Installs Qt's own Swedish texts from its translations folder, if they are there.
 */
#include "platform/swedish_qt_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace platform {

void installSwedishQtTexts()
{
    // The application owns the translator, which must outlive its installation.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral("qt_sv"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace platform
