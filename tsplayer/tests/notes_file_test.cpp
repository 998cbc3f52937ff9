/*
 * Checks how notes files are read and written, byte for byte: raw bytes are put on disk, read with
 * readNotesFile, written back with writeNotesFile and compared with what is on disk afterwards. In
 * memory the text uses "\n" alone, and a NotesFormat filled in by the read carries the encoding
 * and line break over to the write. Further tests cover refused files, writes that fail and the
 * link that linkedSoundName finds in the text. All share one temporary folder, and table rows
 * reuse the same file name, so each row replaces the content left by the one before.
 */
#include "notes_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class NotesFileTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    QString put(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        // Makes a file left read-only by an earlier test writable again. For a new file this fails
        // without harm, and the result is not looked at.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            qFatal("cannot write the fixture %s", qPrintable(path));
        return path;
    }
    static QByteArray bytesOf(const QString& path)
    {
        QFile f(path);
        // The marker differs from every expected content, so a file that cannot be opened is not
        // mistaken for an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }

private slots:
    void readsAndWritesWithNormalizedBreaks_data()
    {
        QTest::addColumn<QByteArray>("onDisk");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("crlf") << QByteArray("LJUDFIL=a.wav\r\n00:15 - hej\r\n") << QString("LJUDFIL=a.wav\n00:15 - hej\n")
                              << QByteArray("LJUDFIL=a.wav\r\n00:15 - hej\r\n");
        // Two "\n" in a row are two breaks and the empty line is kept. Written without a format,
        // every break becomes "\r\n".
        QTest::newRow("lf only") << QByteArray("a\nb\n\nc") << QString("a\nb\n\nc") << QByteArray("a\r\nb\r\n\r\nc");
        // A lone "\r" is a break, and "\n\r" counts as one break and not two, so the text has
        // three lines.
        QTest::newRow("lone cr and lf cr") << QByteArray("a\rb\n\rc") << QString("a\nb\nc") << QByteArray("a\r\nb\r\nc");
        // An empty file is valid notes: the read succeeds with empty text, unlike a refused file,
        // which gives no value.
        QTest::newRow("empty") << QByteArray() << QString() << QByteArray();
        QTest::newRow("swedish") << QByteArray("\xC5sa \xE4r h\xE4r\r\n") << QString("Åsa är här\n")
                                 << QByteArray("\xC5sa \xE4r h\xE4r\r\n");
    }

    void readsAndWritesWithNormalizedBreaks()
    {
        QFETCH(QByteArray, onDisk);
        QFETCH(QString, text);
        QFETCH(QByteArray, written);
        const QString path = put("notes.txt", onDisk);
        const auto read = readNotesFile(path);
        QVERIFY(read);
        QCOMPARE(*read, text);
        // No format is passed, so this covers the defaults: Windows-1252 and "\r\n".
        QVERIFY(writeNotesFile(path, *read));
        QCOMPARE(bytesOf(path), written);
    }

    // Which files read as UTF-8, and that each is written back as it was.
    void utf8FilesStayUtf8_data()
    {
        using E = NotesFormat::Encoding;
        QTest::addColumn<QByteArray>("onDisk");
        QTest::addColumn<QString>("text");
        // The encoding travels as an int, cast on both sides, so the table needs no metatype for
        // the enum.
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QString>("lineBreak");
        QTest::addColumn<QByteArray>("written");
        const QByteArray aao = "\xC3\xA5\xC3\xA4\xC3\xB6"; // åäö
        const QByteArray bom = "\xEF\xBB\xBF";
        QTest::newRow("utf-8") << "LJUDFIL=" + aao + ".wav\r\n" + aao + "\r\n" << "LJUDFIL=åäö.wav\nåäö\n"
                               << int(E::Utf8) << "\r\n" << "LJUDFIL=" + aao + ".wav\r\n" + aao + "\r\n";
        QTest::newRow("utf-8 with bom") << bom + aao + "\r\n\xC3\x89 \xE2\x82\xAC" << "åäö\nÉ €" << int(E::Utf8WithBom)
                                        << "\r\n" << bom + aao + "\r\n\xC3\x89 \xE2\x82\xAC";
        QTest::newRow("bom on ascii") << bom + "abc\r\n" << "abc\n" << int(E::Utf8WithBom) << "\r\n" << bom + "abc\r\n";
        // The text is empty but the mark is remembered in the format, so writing gives the same
        // three bytes back.
        QTest::newRow("bom alone") << bom << "" << int(E::Utf8WithBom) << "\r\n" << bom;
        // Only the first mark is taken off. The second belongs to the text as U+FEFF and must not
        // be lost.
        QTest::newRow("bom, then a zero-width no-break space") << bom + bom + "a" << QChar(0xFEFF) + QString("a") << int(E::Utf8WithBom)
                                                               << "\r\n" << bom + bom + "a";
        // UTF-8 files with "\n" alone keep it when written, unlike the Windows-1252 files below.
        QTest::newRow("utf-8 from a linux editor") << aao + "\nrad 2\n" << "åäö\nrad 2\n" << int(E::Utf8) << "\n"
                                                   << aao + "\nrad 2\n";
        // A file with both kinds of break is reported as "\r\n", so the bare "\n" before "c" is
        // written as "\r\n".
        QTest::newRow("utf-8 with mixed breaks") << aao + "\r\nb\nc" << "åäö\nb\nc" << int(E::Utf8) << "\r\n"
                                                 << aao + "\r\nb\r\nc";
        QTest::newRow("4-byte character") << QByteArray("\xF0\x9F\x8E\xB5 ok") << "\U0001F3B5 ok" << int(E::Utf8) << "\r\n"
                                          << QByteArray("\xF0\x9F\x8E\xB5 ok");
        // Everything else is Windows-1252, exactly as before.
        QTest::newRow("pure ascii") << QByteArray("abc\r\ndef") << "abc\ndef" << int(E::Windows1252) << "\r\n"
                                    << QByteArray("abc\r\ndef");
        // The same breaks as in the Linux row, but here "\r\n" is reported and written, because
        // the file is not UTF-8.
        QTest::newRow("ascii lf only") << QByteArray("a\nb") << "a\nb" << int(E::Windows1252) << "\r\n"
                                       << QByteArray("a\r\nb");
        QTest::newRow("windows-1252") << QByteArray("\xE5\xE4\xF6\n") << "åäö\n" << int(E::Windows1252) << "\r\n"
                                      << QByteArray("\xE5\xE4\xF6\r\n");
        // One byte that is not valid UTF-8 decides for the whole file, so the valid "åäö" at the
        // start is also read byte by byte, as six characters.
        QTest::newRow("mixed") << aao + " och \xE5" << "Ã¥Ã¤Ã¶ och å" << int(E::Windows1252) << "\r\n"
                               << aao + " och \xE5";
        // A mark does not settle the matter: the lone E5 after it is invalid UTF-8, so the mark's
        // three bytes become ordinary characters too.
        QTest::newRow("bom then windows-1252") << bom + "\xE5" << "ï»¿å" << int(E::Windows1252) << "\r\n" << bom + "\xE5";
        // Five bytes leave the last "ö" with only its lead byte C3, which is not accepted as UTF-8
        // even at the very end.
        QTest::newRow("cut sequence at the end") << aao.left(5) << "Ã¥Ã¤Ã" << int(E::Windows1252) << "\r\n" << aao.left(5);
        // C0 AF would decode to "/" in a longer form than needed, which UTF-8 forbids.
        QTest::newRow("overlong slash") << QByteArray("a\xC0\xAF") << "aÀ¯" << int(E::Windows1252) << "\r\n"
                                        << QByteArray("a\xC0\xAF");
        // ED A0 80 would decode to U+D800, half of a surrogate pair and no character by itself.
        QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << "í\u00A0€" << int(E::Windows1252) << "\r\n"
                                           << QByteArray("\xED\xA0\x80");
        // Valid UTF-8 by chance: "Ã¥" in Windows-1252 is the bytes of "å".
        QTest::newRow("windows-1252 that is valid utf-8") << QByteArray("\xC3\xA5") << "å" << int(E::Utf8) << "\r\n"
                                                          << QByteArray("\xC3\xA5");
    }

    void utf8FilesStayUtf8()
    {
        QFETCH(QByteArray, onDisk);
        QFETCH(QString, text);
        QFETCH(int, encoding);
        QFETCH(QString, lineBreak);
        QFETCH(QByteArray, written);
        const QString path = put("notes.txt", onDisk);
        NotesFormat format;
        // A value no row expects, so the comparison below shows that the read sets the line break
        // even for a file without any, such as the 4-byte row.
        format.lineBreak = "unset";
        const auto read = readNotesFile(path, &format);
        QVERIFY(read);
        QCOMPARE(*read, text);
        QCOMPARE(int(format.encoding), encoding);
        QCOMPARE(format.lineBreak, lineBreak);
        QVERIFY(writeNotesFile(path, *read, format));
        QCOMPARE(bytesOf(path), written);
    }

    void unknownBytesSurviveARoundTrip()
    {
        QByteArray all;
        // Starts at 1 because a NUL makes the file refused, and leaves out the break characters
        // because those are normalised. The other 253 values include some that Windows-1252 does
        // not define, such as 0x81, and they have to come back unchanged as well.
        for (int b = 1; b < 256; ++b)
            if (b != '\r' && b != '\n')
                all.append(char(b));
        const QString path = put("all.txt", all + "\r\n" + all);
        const auto read = readNotesFile(path);
        QVERIFY(read);
        QVERIFY(writeNotesFile(path, *read));
        QCOMPARE(bytesOf(path), all + "\r\n" + all);
    }

    void refusesWhatIsNoNotesText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The length is given because the array would otherwise end at the first NUL and hold only
        // "RIFF".
        QTest::newRow("binary with NUL") << QByteArray("RIFF\0\0\0\0WAVE", 12);
        // Together with readsTheLargestFileAccepted this pins the limit: exactly MaxNotesFileBytes
        // is read, one more is refused.
        QTest::newRow("one byte too large") << QByteArray(MaxNotesFileBytes + 1, 'x');
    }

    void refusesWhatIsNoNotesText()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!readNotesFile(put("bad.txt", bytes)));
        QVERIFY(!readNotesFile(dir.filePath("missing.txt")));
    }

    void readsTheLargestFileAccepted()
    {
        const auto read = readNotesFile(put("big.txt", QByteArray(MaxNotesFileBytes, 'x')));
        QVERIFY(read);
        // The size in characters equals the size in bytes because each "x" is one byte.
        QCOMPARE(read->size(), MaxNotesFileBytes);
    }

    void aFailedWriteLeavesTheOldFileWhole()
    {
        const QString path = put("locked.txt", "LJUDFIL=a.wav\r\ngammal text");
        // The folder stays writable, so a write that replaced the file by renaming another over it
        // could succeed. The write has to respect the file's own protection.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        QVERIFY(!writeNotesFile(path, "ny text"));
        QCOMPARE(bytesOf(path), QByteArray("LJUDFIL=a.wav\r\ngammal text"));
        QVERIFY(!writeNotesFile(dir.filePath("no/such/folder/x.txt"), "text"));
        // The failed write must not have created any of the missing folders on its way.
        QVERIFY(!QFile::exists(dir.filePath("no")));
    }

    void findsTheLink_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("linked");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "LJUDFIL=lektion1.wav\nrest" << true << "lektion1.wav";
        QTest::newRow("after other text") << "Ljud: LJUDFIL=a.wav" << true << "a.wav";
        // The name runs from the first marker to the end of the line, so a second marker is part
        // of it.
        QTest::newRow("first occurrence") << "LJUDFIL=a LJUDFIL=b" << true << "a LJUDFIL=b";
        // A marker with nothing after it is a link with an empty name, which is not the same as no
        // link.
        QTest::newRow("marker alone") << "LJUDFIL=\nx" << true << "";
        QTest::newRow("lower case") << "ljudfil=a.wav" << false << "";
        // Only the first line is searched.
        QTest::newRow("second line only") << "hej\nLJUDFIL=a.wav" << false << "";
        QTest::newRow("empty") << "" << false << "";
        // Names are cut at 255 characters: of the 300 here the last 45 are dropped, and it still
        // counts as a link.
        QTest::newRow("long name is cut") << "LJUDFIL=" + QString(300, 'n') << true << QString(255, 'n');
    }

    void findsTheLink()
    {
        QFETCH(QString, text);
        QFETCH(bool, linked);
        QFETCH(QString, name);
        const auto found = linkedSoundName(text);
        QCOMPARE(bool(found), linked);
        if (found)
            QCOMPARE(*found, name);
    }
};

// No test here needs a window, so a plain core application is enough and the tests run without a
// display.
QTEST_GUILESS_MAIN(NotesFileTest)
#include "notes_file_test.moc"
