#include "platform/swedish_qt_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace platform {

namespace {

void install(const QString& name, const QString& folder)
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(name, folder))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

void installSwedishQtTexts()
{
    install(QStringLiteral("qt_sv"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // Built into the program; installed last, so it is asked first.
    install(QStringLiteral("qt_gaps_sv"), QStringLiteral(":/translations"));
}

} // namespace platform
