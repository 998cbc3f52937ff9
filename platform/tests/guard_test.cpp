#include "platform/error.h"
#include "platform/guard.h"

#include <QCoreApplication>
#include <QTest>

using namespace platform;

// The guard and timers need no windows: this test links the core part alone,
// with an error sink of its own in place of the error box.
class GuardTest : public QObject {
    Q_OBJECT
private slots:
    void anInstalledSinkHearsEachErrorAndTheOldOneComesBack()
    {
        QStringList heard;
        const ErrorSink before = setErrorSink([&](const QString& text) { heard << text; });
        QVERIFY(before); // the log, until someone installs another

        QVERIFY(!guarded([] { throw Error("Unable to write to ZORVELL.INI"); }));
        QVERIFY(!guarded([] { throw std::runtime_error("bad_alloc"); }));
        QVERIFY(!guarded([] { throw 42; }));
        QVERIFY(guarded([] {}));
        QCOMPARE(heard, (QStringList{"Unable to write to ZORVELL.INI.", "bad_alloc.", "Okänt fel."}));

        const ErrorSink mine = setErrorSink(before);
        QVERIFY(mine);
        QVERIFY(!guarded([] { throw Error("Logged, not heard"); }));
        QCOMPARE(heard.size(), 3);
    }

    void anEmptySinkRestoresTheLog()
    {
        QStringList heard;
        setErrorSink([&](const QString& text) { heard << text; });
        setErrorSink({});
        QTest::ignoreMessage(QtWarningMsg, "Skrivfel.");
        QVERIFY(!guarded([] { throw Error("Skrivfel"); }));
        QVERIFY(heard.isEmpty());
    }
};

QTEST_GUILESS_MAIN(GuardTest)
#include "guard_test.moc"
