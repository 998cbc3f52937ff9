/*
 * Checks the conversion between Windows-1252 bytes and QString, and the recognition of line
 * breaks. Qt Test runs a slot once for each row of its namesake ending in _data, so the column
 * names there must agree with those in QFETCH. The code page rows are tested in both directions,
 * the question mark rows only towards bytes, since that loss cannot be undone.
 */
#include "platform/line_breaks.h"
#include "platform/windows1252.h"

#include <QTest>

using namespace platform;

static QString u16(const char16_t* s) { return QString::fromUtf16(s); }

class TextTest : public QObject {
    Q_OBJECT

private slots:
    void everyByteRoundTrips()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(static_cast<char>(b));
        const QString text = fromWindows1252(all);
        QCOMPARE(text.size(), qsizetype(256));
        QCOMPARE(toWindows1252(text), all);
    }

    void decodesTheCodePage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("swedish letters") << QByteArray("\xE5\xE4\xF6\xC5\xC4\xD6\xE9") << u16(u"åäöÅÄÖé");
        QTest::newRow("euro and quotes") << QByteArray("\x80\x93x\x94\x85") << u16(u"€“x”…");
        // These bytes have no character in the code page and pass as the control code of equal
        // value, 0x81 as U+0081, so that all 256 bytes can round-trip.
        QTest::newRow("undefined bytes") << QByteArray("\x81\x8D\x8F\x90\x9D")
                                         << u16(u"\u0081\u008D\u008F\u0090\u009D");
        QTest::newRow("dashes and nbsp") << QByteArray("\x96\x97\xA0") << u16(u"–—\u00A0");
    }

    void decodesTheCodePage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(fromWindows1252(bytes), text);
        QCOMPARE(toWindows1252(text), bytes);
    }

    void unrepresentableCharactersBecomeOneQuestionMark_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("cyrillic") << u16(u"aЖb") << QByteArray("a?b");
        // Bytes 0x80 and 0x85 already stand for the euro sign and the ellipsis, which leaves
        // U+0080 and U+0085 without a byte.
        QTest::newRow("other C1 control") << u16(u"\u0080\u0085") << QByteArray("??");
        QTest::newRow("surrogate pair") << u16(u"x\U0001F600y") << QByteArray("x?y");
        QTest::newRow("lone surrogate") << u16(u"x\xD800y") << QByteArray("x?y");
    }

    void unrepresentableCharactersBecomeOneQuestionMark()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(toWindows1252(text), bytes);
    }

    void lineBreaksAreNormalized_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("crlf");
        QTest::newRow("crlf stays") << QString("a\r\nb") << QString("a\r\nb");
        QTest::newRow("lone lf") << QString("a\nb\n") << QString("a\r\nb\r\n");
        QTest::newRow("lone cr") << QString("a\rb") << QString("a\r\nb");
        QTest::newRow("lf cr pair") << QString("a\n\rb") << QString("a\r\nb");
        QTest::newRow("blank lines") << QString("a\r\n\r\nb\n\nc") << QString("a\r\n\r\nb\r\n\r\nc");
        QTest::newRow("cr crlf") << QString("a\r\r\nb") << QString("a\r\n\r\nb");
        // Pairs are taken from the left: LF CR is one break and the last LF another.
        QTest::newRow("mixed") << QString("\n\r\n") << QString("\r\n\r\n");
        QTest::newRow("line separator") << QString("a") + QChar(0x2028) + "b" << QString("a\r\nb");
        QTest::newRow("paragraph separator") << QString("a") + QChar(0x2029) + "b" << QString("a\r\nb");
        // A separator does not pair with its neighbours, so LF, U+2028 and CR make three breaks.
        QTest::newRow("separator beside lf") << QString("a\n") + QChar(0x2028) + "\rb" << QString("a\r\n\r\n\r\nb");
        QTest::newRow("no break") << QString("abc") << QString("abc");
        QTest::newRow("empty") << QString() << QString();
    }

    void lineBreaksAreNormalized()
    {
        QFETCH(QString, in);
        QFETCH(QString, crlf);
        QCOMPARE(normalizeLineBreaks(in), crlf);
        // replace works in place, so it gets a copy and crlf keeps its CR LF for the next check.
        QCOMPARE(normalizeLineBreaks(in, u"\n"), QString(crlf).replace("\r\n", "\n"));
        // Without a break indexOf gives -1, and left(-1) returns the whole string.
        QCOMPARE(firstLine(in), crlf.left(crlf.indexOf("\r\n")));
    }
};

QTEST_GUILESS_MAIN(TextTest)
#include "text_test.moc"
