/*
 * Checks the conversion between seconds and time text in both directions, with tables of inputs
 * and expected results. Ordinary stamps must give exact seconds, totals too large for 32 bits must
 * stop at the nearest limit, and malformed text must throw ETimeFormat with the right message. A
 * separate group combines huge fields of opposite sign, where a careless sum could land on a
 * believable time. The tests share no state, so they can run in any order.
 */
#include "time_stamps.h"

#include <QTest>
#include <limits>

// Qt Test pairs each test with its table by name plus _data, so the two must be renamed together.
class TimeStampsTest : public QObject {
    Q_OBJECT

private slots:
    void formatsSeconds_data()
    {
        QTest::addColumn<int>("secs");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0 << "00:00:00";
        QTest::newRow("59") << 59 << "00:00:59";
        QTest::newRow("3599") << 3599 << "00:59:59";
        // 1 * 3600 + 2 * 60 + 5 = 3725.
        QTest::newRow("3725") << 3725 << "01:02:05";
        QTest::newRow("86399") << 86399 << "23:59:59";
        // Hours do not wrap at 24; the field grows beyond two digits instead.
        QTest::newRow("100 hours") << 360000 << "100:00:00";
        // 596523 * 3600 + 14 * 60 + 7 = 2147483647, the highest 32-bit value.
        QTest::newRow("largest") << std::numeric_limits<std::int32_t>::max() << "596523:14:07";
    }

    void formatsSeconds()
    {
        QFETCH(int, secs);
        QFETCH(QString, text);
        QCOMPARE(SecsToTimeStr(secs), text);
    }

    void readsTimeStamps_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("secs");
        QTest::newRow("mm:ss") << "12:35" << 755;
        QTest::newRow("hh:mm:ss") << "01:00:10" << 3610;
        QTest::newRow("seconds only") << "00:15" << 15;
        QTest::newRow("one-digit fields") << "1:2:3" << 3723;
        QTest::newRow("one-digit mm:ss") << "1:2" << 62;
        QTest::newRow("parentheses") << "(01:30)" << 90;
        QTest::newRow("blanks around") << " 00:15 " << 15;
        // Blanks go before the fields are split, so this reads as 12:34, or 754 seconds.
        QTest::newRow("blanks inside") << "1 2:3 4" << 754;
        QTest::newRow("trailing text") << "12:35abc" << 755;
        // Only two characters are taken as seconds: 12:34 is 754 and the 5 is dropped. That is
        // also why trailing text passes above, while 12:3x is rejected.
        QTest::newRow("two seconds digits only") << "12:345" << 754;
        QTest::newRow("many minutes") << "125:00" << 7500;
        QTest::newRow("hours beyond a day") << "100:00:00" << 360000;
        QTest::newRow("1000 hours") << "1000:00:00" << 3600000;
        // Fields are taken at face value, never wrapped into a plausible time.
        QTest::newRow("minutes over 255") << "300:00" << 18000;
        QTest::newRow("seconds over 59") << "00:99" << 99;
        QTest::newRow("negative minutes") << "-1:00" << -60;
        QTest::newRow("plus sign") << "+1:+5" << 65;
        QTest::newRow("total saturates") << "999999999:00:00" << std::numeric_limits<std::int32_t>::max();
        QTest::newRow("huge field saturates") << "99999999999999999999999:00" << std::numeric_limits<std::int32_t>::max();
        QTest::newRow("negative saturates") << "-999999999:00:00" << std::numeric_limits<std::int32_t>::min();
        // The hours give 3600000000 and the minutes -3599999940. The first exceeds 32 bits
        // although the sum is 60, so limiting must wait until the fields are added.
        QTest::newRow("in-range fields add exactly") << "1000000:-59999999:00" << 60;
        QTest::newRow("last second") << "596523:14:07" << std::numeric_limits<std::int32_t>::max();
    }

    void readsTimeStamps()
    {
        QFETCH(QString, text);
        QFETCH(int, secs);
        QCOMPARE(TimeStrToSecs(text), secs);
    }

    // However the fields combine, a stamp outside the 32-bit range never
    // becomes a time inside a recording (whose length is at most 2^31-1 ms).
    void outOfRangeStampsLandOutsideEveryRecording_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("huge minutes cancel huge hours") << "-18325193796:10000000000000:00";
        QTest::newRow("huge hours cancel huge minutes") << "18325193796:-10000000000000:00";
        // The exact sum is 0, since both parts are 7200000000000 seconds. It must still land
        // outside, because the minutes field alone does not fit in 32 bits.
        QTest::newRow("huge minutes cancel in-range hours") << "-2000000000:120000000000:00";
        QTest::newRow("huge seconds-free mm:ss") << "-99999999999999999999:00";
        // Cut to 32 bits, 2147483648 * 3600 would become 0, the start of every recording.
        QTest::newRow("hours just over 32 bits") << "2147483648:00:00";
        QTest::newRow("minutes just under 32 bits") << "-2147483649:00";
        QTest::newRow("total just over") << "596523:14:08";
        QTest::newRow("negative total") << "-596523:14:09";
    }

    void outOfRangeStampsLandOutsideEveryRecording()
    {
        QFETCH(QString, text);
        // Widened before the multiplication, since a saturated result times 1000 overflows an int.
        const std::int64_t ms = std::int64_t(TimeStrToSecs(text)) * 1000;
        QVERIFY2(ms < 0 || ms > std::numeric_limits<std::int32_t>::max(), qPrintable(QString::number(ms)));
    }

    void rejectsMalformedStamps_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // This message is for a wrong number of colons; the second is for one or two colons with a
        // field that is not a number.
        const QString first = "Skall vara \"hh:mm:ss\" eller \"mm:ss\", inte \"%1\"";
        const QString second = "Förväntat hh:mm:ss/mm:ss - ej: \"%1\"";
        QTest::newRow("empty") << "" << "Skall vara \"hh:mm:ss\" eller \"mm:ss\", inte \"\"";
        QTest::newRow("no colon") << "1235" << first.arg("1235");
        QTest::newRow("three colons") << "1:2:3:4" << first.arg("1:2:3:4");
        // Parentheses are ignored when reading, but the message quotes the text as it was given.
        QTest::newRow("quoted as given") << "(1:2:3:4)" << first.arg("(1:2:3:4)");
        QTest::newRow("word") << "Hej" << first.arg("Hej");
        QTest::newRow("letter in seconds") << "12:3x" << second.arg("12:3x");
        QTest::newRow("empty seconds") << "12:" << second.arg("12:");
        QTest::newRow("empty minutes") << ":30" << second.arg(":30");
        QTest::newRow("colons alone") << "::" << second.arg("::");
        QTest::newRow("letter in minutes") << "a:10" << second.arg("a:10");
        // Tabs are not dropped as blanks are, so the seconds field is not a number.
        QTest::newRow("tab is kept") << "12:\t5" << second.arg("12:\t5");
        QTest::newRow("sign alone") << "-:10" << second.arg("-:10");
    }

    void rejectsMalformedStamps()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        try {
            TimeStrToSecs(text);
            // QFAIL records the failure and returns; it throws nothing, so the handler below is
            // not involved.
            QFAIL("no ETimeFormat");
        } catch (const platform::Error& e) {
            // Caught as the base class and then checked, so another kind of platform::Error is a
            // reported failure too.
            QVERIFY(dynamic_cast<const ETimeFormat*>(&e));
            QCOMPARE(e.message(), message);
        }
    }
};

// No widgets are used, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TimeStampsTest)
#include "time_stamps_test.moc"
