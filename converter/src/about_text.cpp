/*
 * Supplies the fixed text of the about memo as separate strings, which the window joins with line
 * breaks when it fills the memo.
 */
#include "about_text.h"

QStringList aboutLines()
{
    // Each entry starts a new line and an empty QString() leaves a blank one. The memo wraps words
    // but has both scroll bars off, so added or longer entries can fall outside its visible
    // height. The accessibility test expects the text to begin with the first two entries.
    return {
        QStringLiteral("Om..."),
        QStringLiteral("Med Rorovirivar kan du omvandla olika  Amerikanska mått till Europeiska"),
        QStringLiteral("(och tvärtom) Du skriver i den gula lilla rutan vad för sorts enhet du skall "),
        QStringLiteral("omvandla"),
        QString(),
        QStringLiteral("1. För Temperaturer"),
        QStringLiteral("    Fahrenheit-Celsius (och tvärtom)"),
        QStringLiteral("2. För stora avstånd"),
        QStringLiteral("    Miles-Kilometer (och tvärtom)"),
        QStringLiteral("3. För små mått"),
        QStringLiteral("    Tum-Centimeter (och tvärtom)"),
        QString(),
        QStringLiteral("Värdet du vill omvandla skriver du in i det övre fältet till höger, svaret kommer "),
        QStringLiteral("i det undre fältet efter det att du klickat på  knappen omvandla."),
        QString(),
        QStringLiteral("För att byta enhet klickar du på den lilla menyn uppe i det högra hörnet."),
        QStringLiteral("(Exakt ovanför knappen \"omvandla\")"),
        QString(),
        QStringLiteral("P.S"),
        QStringLiteral("Som i de flesta program finns det hemliga påskägg utlagda."),
        QStringLiteral("Prova att klicka på grisen så får du se hans hemliga identitet."),
        QStringLiteral("D.S"),
        QString(),
        QStringLiteral("Rorovirivar 1.0 © 2026 Fyra svenska program-projektet"),
        QStringLiteral("Fri programvara under GNU GPL, version 3 eller senare."),
    };
}
