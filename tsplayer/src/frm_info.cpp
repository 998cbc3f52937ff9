/*
 * Composes the program description and shows it in a read-only memo that fills its window. The
 * constructor does all the work: it creates the memo, loads the text from descriptionText, ties
 * the memo's size to the form's surface and centres the window. It does not show the window; the
 * main window does that when the description is asked for, and the same object is used each time.
 */
#include "frm_info.h"

#include "memo.h"
#include "quorana_texts.h"

#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QStringList>

// Builds the text from one list entry per line, where an empty QString is a blank line. join puts
// a line feed between entries but none after the last, so "a", "" and "b" become "a\n\nb". Line
// breaks are fixed here, which means that a longer sentence has to be split by hand.
QString descriptionText()
{
    const QStringList lines = {
        QString(),
        QStringLiteral("  Quorana."),
        QStringLiteral("  ========"),
        QString(),
        QStringLiteral("   Syfte:"),
        QStringLiteral("    Vid t.ex. språkundervisning vill man kunna kontrollera "),
        QStringLiteral("    uppspelningen av delar av en ljudfil. Det skall gå lätt "),
        QStringLiteral("    och snabbt att hoppa mellan olika avsnitt, t.ex. för att "),
        QStringLiteral("    repetera en passage."),
        QString(),
        QStringLiteral("  Beskrivning:"),
        QStringLiteral("    En textfil anger vilken ljudfil som skall spelas upp. "),
        QStringLiteral("    I textfilen finns också angivet olika tidpunkter i "),
        QStringLiteral("    ljudfilen där olika avsnitt startar. Dessa tider kan "),
        QStringLiteral("    anges med sekundupplösning, t.ex. 12:35 för en position"),
        QStringLiteral("    12 minuter och 35 sekunder in i ljudfilen. Genom att "),
        QStringLiteral("    dubbelklicka på en tidangivelse startar uppspelningen "),
        QStringLiteral("    av ljudfilen på detta ställe."),
        QString(),
        QStringLiteral("  Programmet kan arbeta med Windows wav-filer. Om Windows "),
        QStringLiteral("  Media Player 2 (gratis från Microsoft) eller senare "),
        QStringLiteral("  installerats kan även uppspelning av mp3-filer kontrolleras."),
        QString(),
        QStringLiteral("  För ev. uppdateringar och rättelser - se:"),
        QStringLiteral("    ") + UpdatePageAddress,
        QString(),
        QStringLiteral("  Funktioner:"),
        QStringLiteral("    - Läsa in, redigera och spara textfil."),
        QStringLiteral("    - Den första raden i textfilen = \"LJUDFIL=ljudfilsnamn\""),
        QStringLiteral("       På detta sätt kopplas textfilen och ljudfilen ihop."),
        QStringLiteral("    - \"Avspelning\"-knapp ger manuell uppspelning av ljudfil."),
        QStringLiteral("    - \"Backa\"-knapp ger återhopp 10 sek. i ljudfilen."),
        QStringLiteral("    - \"Markera Tid\"-knapp lägger in inspelningens tid i texten"),
        QStringLiteral("       och avbryter uppspelningen. Här kan man nu skriva in sina "),
        QStringLiteral("       egna kommentarer för att lätt hitta samma avsnitt igen. "),
        QStringLiteral("       Det går också att skriva in dessa tidangivelser manuellt."),
        QStringLiteral("    - Då en tidangivelse dubbelklickas i texten startas "),
        QStringLiteral("      avspelning på denna position i ljudfilen."),
        QStringLiteral("      Tidangivelse= hh:mm:ss eller mm:ss "),
        QStringLiteral("      hh=timme, mm=minut, ss=sekund Ex. 01:00:10, 01:30, 00:15"),
        QStringLiteral("    - Parameter \"/F=filnamn\" används för att starta med en fil"),
        QStringLiteral("      inläst direkt vid start från t.ex. en \"shortcut\" i Windows."),
        QStringLiteral("    - Parameter \"/P=hh:mm:ss\" används om man vill starta "),
        QStringLiteral("      avspelningen direkt från angiven tid."),
        QString(),
        QString(),
        QString(),
        QString(),
        QString(),
        QString(),
    };
    return lines.join(QLatin1Char('\n'));
}

TfrmInfo::TfrmInfo()
{
    setObjectName(QStringLiteral("frmInfo"));
    // The program ends with its main window, also while this one is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    // The main window sets this title again before each showing.
    setWindowTitle(VersionLine);
    setWindowIcon(QIcon(QStringLiteral(":/quorana/quorana.svg")));
    Memo1 = new TMemo(&surface());
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setText(descriptionText(), false);
    // The memo has no other source of geometry in this class. The hook uses Memo1, so it is
    // installed after the memo is created, and it is in place before the size is set below.
    surface().onResize = [this] { Memo1->setGeometry(0, 0, surface().width(), surface().height()); };
    setClientSize(600, 350);
    // primaryScreen gives null when there is no screen, and the window then keeps its default
    // place.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}
