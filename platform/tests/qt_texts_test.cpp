// Qt's own texts in our windows are Swedish once the programs' one call has
// run, also where Debian's Swedish catalogue has none.
#include "platform/swedish_qt_texts.h"
#include "support/context_menu.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <functional>
#include <memory>

using namespace platform;

using MakeBox = std::function<QWidget*(bool readOnly)>;
// Lets a std::function travel through QtTest's data table, since addColumn and QFETCH need a type
// known to Qt's meta-type system.
Q_DECLARE_METATYPE(MakeBox)

class QtTextsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test, so the texts are installed before any box or menu exists.
    void initTestCase() { installSwedishQtTexts(); }

    void textBoxMenusAreSwedish_data()
    {
        QTest::addColumn<MakeBox>("make");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QStringList>("entries");
        // The table holds makers, not widgets, so each row builds its own box when it runs; the
        // caller owns the result.
        const MakeBox field = [](bool readOnly) {
            auto* box = new QLineEdit("12,5");
            box->setReadOnly(readOnly);
            return box;
        };
        const MakeBox plain = [](bool readOnly) {
            auto* box = new QPlainTextEdit("00:01:30 - rad");
            box->setReadOnly(readOnly);
            return box;
        };
        const MakeBox rich = [](bool readOnly) {
            auto* box = new QTextEdit("<b>Hjälp</b>");
            box->setReadOnly(readOnly);
            return box;
        };
        QTest::newRow("field") << field << false << swedishEditMenu;
        QTest::newRow("read-only field") << field << true << swedishReadOnlyMenu;
        QTest::newRow("notes box") << plain << false << swedishEditMenu;
        QTest::newRow("read-only notes box") << plain << true << swedishReadOnlyMenu;
        QTest::newRow("rich text box") << rich << false << swedishEditMenu;
        QTest::newRow("read-only rich text box") << rich << true << swedishReadOnlyMenu;
    }
    void textBoxMenusAreSwedish()
    {
        QFETCH(MakeBox, make);
        QFETCH(bool, readOnly);
        QFETCH(QStringList, entries);
        // The box has no parent, so this pointer deletes it, also when a failed check returns
        // early.
        std::unique_ptr<QWidget> box(make(readOnly));
        box->resize(200, 80);
        box->show();
        // Waits up to 20 seconds, but goes on as soon as the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(box.get(), 20000));
        // Order and access letters count too, as whole lists are compared.
        QCOMPARE(contextMenuEntries(box.get()), entries);
    }
};

// Widgets need a full QApplication, which this main creates.
QTEST_MAIN(QtTextsTest)
#include "qt_texts_test.moc"
