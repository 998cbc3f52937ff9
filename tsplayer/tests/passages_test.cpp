/*
 * Checks how times are read out of free notes text and where a passage played from a given
 * position ends. StampsIn gives seconds in text order, while PassageEnd takes and returns
 * milliseconds, with an empty optional when no stamp is later.
 */
#include "passages.h"

#include <QTest>

using Ms = std::optional<std::int64_t>;
// Lets the optional travel through QVariant, which the Ms column and its QFETCH need.
Q_DECLARE_METATYPE(Ms)

class PassagesTest : public QObject {
    Q_OBJECT

private slots:
    void readsTheStampsADoubleClickWouldPlay()
    {
        const QString notes = QStringLiteral("LJUDFIL=lektion.wav\n00:00:20 Jag heter Erik.\n"
                                             "(00:40)\tkl. 9 ord:\n1:05, 99:99:99x\nsista: 01:02:03");
        // "ord:" and "sista:" are words with a colon that TimeStrToSecs refuses.
        const std::vector<std::int32_t> expected{20, 40, 65, 99 * 3600 + 99 * 60 + 99, 3723};
        // Minutes and seconds above 59 count as written and the trailing x is dropped, so
        // 99:99:99x gives 362439.
        QCOMPARE(StampsIn(notes), expected);
        QVERIFY(StampsIn(QString()).empty());
        QVERIFY(StampsIn(QStringLiteral("inga tider här")).empty());
    }

    void endsAtTheNextStamp_data()
    {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<qint64>("fromMs");
        QTest::addColumn<Ms>("end");
        const QString lesson = QStringLiteral("00:00:20 Jag heter Erik.\n00:00:40 Jag kommer från Umeå.\n00:01:00 Slut.");
        QTest::newRow("in order") << lesson << qint64(20000) << Ms(40000);
        QTest::newRow("the last has none") << lesson << qint64(60000) << Ms();
        QTest::newRow("between stamps") << lesson << qint64(25500) << Ms(40000);
        QTest::newRow("before the first") << lesson << qint64(0) << Ms(20000);
        // One millisecond short still finds 40 s; rounding the position to whole seconds first
        // would skip that stamp.
        QTest::newRow("just before a stamp") << lesson << qint64(39999) << Ms(40000);
        // From 20 s the later times are 50 and 30; 30 wins although 50 stands nearer in the text.
        QTest::newRow("out of order: the earliest later time")
            << QStringLiteral("01:00 c\n00:20 a\n00:50 b\n00:30 x") << qint64(20000) << Ms(30000);
        QTest::newRow("in parentheses") << QStringLiteral("(00:20) a (00:35) b") << qint64(20000) << Ms(35000);
        QTest::newRow("duplicates are not later")
            << QStringLiteral("00:20 a\n00:20 igen\n00:45 b") << qint64(20000) << Ms(45000);
        QTest::newRow("only the stamp itself") << QStringLiteral("00:20 a\n00:20 b") << qint64(20000) << Ms();
        QTest::newRow("no stamps") << QStringLiteral("bara text: inga tider") << qint64(0) << Ms();
        QTest::newRow("past the recording's end is still the end asked for")
            << QStringLiteral("00:20 a 10:00:00 b") << qint64(20000) << Ms(36000000);
        QTest::newRow("negative stamps are never later")
            << QStringLiteral("-1:00 00:20") << qint64(0) << Ms(20000);
    }

    void endsAtTheNextStamp()
    {
        QFETCH(QString, notes);
        QFETCH(qint64, fromMs);
        QFETCH(Ms, end);
        QCOMPARE(PassageEnd(notes, fromMs), end);
    }
};

// Only plain functions on strings run here, so no application object is made.
QTEST_APPLESS_MAIN(PassagesTest)
#include "passages_test.moc"
