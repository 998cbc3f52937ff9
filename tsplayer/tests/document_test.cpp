// The notes document in the main window: reading, writing, the "Arkiv" menu,
// the modified flag and the questions.
#include "quorana_fixture.h"

#include "platform/windows1252.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QScopeGuard>
#include <QTextCursor>

using platform::Answer;
using platform::BoxKind;

// Each test builds its own QuoranaFixture and calls the form's handlers directly. File names
// queued in f.dialogs.files and answers in f.dialogs.answers stand in for the user;
// f.dialogs.shown, f.dialogs.fileRequests and f.sound tell what the program asked and opened. The
// working directory belongs to the whole process, so tests that move it set it back to the temp
// folder for those that follow.
class DocumentTest : public QObject {
    Q_OBJECT

    const QString notSaved = "Ej sparad - vill du börja med en ny fil i alla fall?";

private slots:
    // QTest runs this once, before the first test, so the tests start from the folder that the
    // later ones return to.
    void initTestCase()
    {
        QApplication::setApplicationName("Quorana");
        QDir::setCurrent(QDir::tempPath());
    }

    void readsAFileAndLinksItsSound()
    {
        QuoranaFixture f;
        const QString wav = f.soundFile("lektion1.wav", 125000);
        // The last three bytes are åäö in Windows-1252 and are not valid UTF-8, so the text
        // checked below shows which encoding was chosen.
        const QString notes = f.put("lektion.txt", "LJUDFIL=" + wav.toLocal8Bit() + "\r\n00:15 - hej\r\n\xE5\xE4\xF6");
        f.form->LoadTextFile(notes);
        QVERIFY(f.dialogs.shown.empty());
        QCOMPARE(f.form->Memo1->text(), "LJUDFIL=" + wav + "\n00:15 - hej\nåäö");
        QCOMPARE(f.form->windowTitle(), notes + " - Quorana");
        QCOMPARE(f.form->FTextFileName, notes);
        QCOMPARE(f.form->saveDialogFileName(), notes);
        QCOMPARE(f.sound.openFile("MediaPlayer1"), wav);
        // 125000 ms are 125 seconds, that is 2 minutes and 5 seconds.
        QCOMPARE(f.form->edtTotalTime->text(), "00:02:05");
        QVERIFY(!f.form->FModified); // the rewritten link line does not count
    }

    // A lesson written in UTF-8 by another editor opens with its letters,
    // says nothing about it, and is saved back as it was: unchanged it stays
    // byte for byte, an edit goes in as UTF-8, and Save As keeps it so. New
    // starts a Windows-1252 text again.
    void aUtf8FileIsReadAndWrittenAsUtf8_data()
    {
        QTest::addColumn<QByteArray>("bom");
        QTest::addColumn<QByteArray>("lineBreak");
        QTest::newRow("no bom") << QByteArray() << QByteArray("\r\n");
        QTest::newRow("bom") << QByteArray("\xEF\xBB\xBF") << QByteArray("\r\n");
        // This file has LF throughout and must keep it, while the one with mixed breaks in
        // lineBreaksAreNormalizedAndEveryOtherByteKept() comes back with CRLF.
        QTest::newRow("lf breaks") << QByteArray() << QByteArray("\n");
    }

    void aUtf8FileIsReadAndWrittenAsUtf8()
    {
        QFETCH(QByteArray, bom);
        QFETCH(QByteArray, lineBreak);
        QuoranaFixture f;
        const QString wav = f.soundFile("\xC3\xA5ret.wav", 125000); // "året.wav" as UTF-8 reads it
        const QByteArray original = bom + "LJUDFIL=" + wav.toUtf8() + lineBreak + "\xC3\xA5\xC3\xA4\xC3\xB6" + lineBreak
                                  + "00:15 - h\xC3\xA4r";
        const QString notes = f.put("lektion.txt", original);
        f.form->LoadTextFile(notes);
        QCOMPARE(f.dialogs.texts(), QStringList());
        QCOMPARE(f.form->Memo1->text(), "LJUDFIL=" + wav + "\nåäö\n00:15 - här");
        QCOMPARE(f.sound.openFile("MediaPlayer1"), wav);
        QCOMPARE(f.form->windowTitle(), notes + " - Quorana");

        // Saving before any edit shows that reading and writing alone give the same bytes back,
        // byte order mark and line breaks included.
        f.form->Save1Click();
        QCOMPARE(f.dialogs.texts(), QStringList());
        QCOMPARE(f.bytesOf("lektion.txt"), original);

        f.form->Memo1->moveCursor(QTextCursor::End);
        typeText(f.form->Memo1, " ÅÄÖ é");
        f.form->Save1Click();
        // Each typed letter becomes two bytes, Å for instance C3 85. The old text in front must
        // stay as it was, which a file converted twice would not pass.
        QCOMPARE(f.bytesOf("lektion.txt"), original + " \xC3\x85\xC3\x84\xC3\x96 \xC3\xA9");

        f.dialogs.files.push_back(f.path("kopia.txt"));
        f.form->SaveAs1Click();
        QCOMPARE(f.bytesOf("kopia.txt"), f.bytesOf("lektion.txt"));

        // The text was just saved, so New asks nothing. It must also forget the encoding of the
        // last file: the same letters now take one byte each, E5 E4 F6, with no mark in front.
        f.form->New1Click();
        typeText(f.form->Memo1, "åäö");
        f.dialogs.files.push_back(f.path("ny.txt"));
        f.form->Save1Click();
        QCOMPARE(f.bytesOf("ny.txt"), QByteArray("\xE5\xE4\xF6"));
        QCOMPARE(f.dialogs.texts(), QStringList());
    }

    void theFirstLineDecidesTheLink_data()
    {
        QTest::addColumn<QByteArray>("firstLine");
        QTest::addColumn<QString>("message");   // empty: the sound loads
        QTest::addColumn<QString>("linkAfter"); // first line afterwards
        // The marker need not start the line, but the text in front of it is dropped when the link
        // is rewritten.
        QTest::newRow("marker after other text") << QByteArray("Ljud: LJUDFIL=a.wav") << "" << "LJUDFIL=a.wav";
        // The marker counts in capitals alone: this line stays ordinary text, so there is no sound
        // and no message about one either.
        QTest::newRow("lower-case marker") << QByteArray("ljudfil=a.wav") << "" << "ljudfil=a.wav";
        // An empty name is reported like a missing file, with nothing between the quotes.
        QTest::newRow("marker alone") << QByteArray("LJUDFIL=") << "Ljudfil \"\" hittas ej!" << "LJUDFIL=";
        QTest::newRow("missing sound") << QByteArray("LJUDFIL=lektion1.wav") << "Ljudfil \"lektion1.wav\" hittas ej!"
                                       << "LJUDFIL=lektion1.wav";
    }

    void theFirstLineDecidesTheLink()
    {
        QFETCH(QByteArray, firstLine);
        QFETCH(QString, message);
        QFETCH(QString, linkAfter);
        QuoranaFixture f;
        f.soundFile("a.wav", 5000);
        const QString notes = f.put("notes.txt", firstLine + "\r\nrad 2");
        f.form->LoadTextFile(notes);
        QCOMPARE(f.dialogs.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(f.form->Memo1->text(), linkAfter + "\nrad 2");
        QCOMPARE(f.form->windowTitle(), notes + " - Quorana");
        QVERIFY(!f.form->FModified);
        // Both sides say that no sound is open. The message alone does not decide it, since the
        // lower-case row expects no message and yet no sound; hence the second condition.
        QCOMPARE(f.sound.openFile("MediaPlayer1").isEmpty(), !message.isEmpty() || !linkAfter.startsWith("LJUDFIL="));
    }

    void aRelativeLinkIsFoundBesideTheNotes()
    {
        QuoranaFixture f;
        QTemporaryDir elsewhere;
        // The working directory is an empty folder here, so the sound cannot be found through it.
        QDir::setCurrent(elsewhere.path());
        const QString wav = f.soundFile("lektion.wav", 60000);
        // The file is the link line alone, without a line break; the text afterwards has one
        // behind the link.
        f.form->LoadTextFile(f.put("lektion.txt", "LJUDFIL=lektion.wav"));
        QVERIFY(f.dialogs.shown.empty());
        QCOMPARE(f.sound.openFile("MediaPlayer1"), wav);
        // The link keeps the name as written.
        QCOMPARE(f.form->Memo1->text(), "LJUDFIL=lektion.wav\n");
        // A file of that name in the working directory still comes first.
        QFile(elsewhere.filePath("lektion.wav")).open(QIODevice::WriteOnly);
        f.form->LoadTextFile(f.path("lektion.txt"));
        // The sound is now opened by its bare name, which tells it from the file beside the notes,
        // opened above by its full path.
        QCOMPARE(f.sound.openFile("MediaPlayer1"), "lektion.wav");
        QDir::setCurrent(QDir::tempPath());
    }

    // A copy of the demo lesson saved in another folder keeps its relative
    // link, and finds the recording in the program's own folder.
    void aCopyOfTheDemoLessonFindsItsRecording()
    {
        QuoranaFixture f;
        const QString demo = QDir(f.form->initialDir()).filePath("demo-recording-of-the-test.wav");
        // The sound is first made under another name, so that nothing beside the notes matches the
        // link and the search has to go on to the program's folder.
        QVERIFY(QFile::copy(f.soundFile("x.wav", 60000), demo));
        // A failing QVERIFY or QCOMPARE returns from the test at once, so a guard removes the copy
        // rather than a last line that might not be reached.
        const auto removeDemo = qScopeGuard([&] { QFile::remove(demo); });
        f.sound.lengths[demo] = 60000;
        f.form->LoadTextFile(f.put("kopia.txt", "LJUDFIL=demo-recording-of-the-test.wav\r\nrad 2"));
        QVERIFY(f.dialogs.shown.empty());
        // Both paths are made absolute, so the check does not depend on how the program spells the
        // folder.
        QCOMPARE(QFileInfo(f.sound.openFile("MediaPlayer1")).absoluteFilePath(), QFileInfo(demo).absoluteFilePath());
        QCOMPARE(f.form->Memo1->text(), "LJUDFIL=demo-recording-of-the-test.wav\nrad 2");
        // Beside the notes still comes first.
        const QString own = f.soundFile("demo-recording-of-the-test.wav", 5000);
        f.form->LoadTextFile(f.path("kopia.txt"));
        QCOMPARE(f.sound.openFile("MediaPlayer1"), own);
    }

    // Links written on Windows or by a UTF-8 editor still find their sound;
    // the link line keeps the name as written. A file that is UTF-8 reads as
    // UTF-8; a UTF-8 name in a Windows-1252 file (an editor that mixed them)
    // is still found.
    void aLinkSpeltAnotherWayIsFound_data()
    {
        QTest::addColumn<QStringList>("onDisk"); // the first is the one to open
        QTest::addColumn<QByteArray>("link");
        QTest::addColumn<QByteArray>("rest"); // the second line
        QTest::newRow("other case") << QStringList{"Lektion1.WAV"} << QByteArray("lektion1.wav") << QByteArray("rad 2");
        QTest::newRow("backslash") << QStringList{"ljud/lektion1.wav"} << QByteArray("ljud\\lektion1.wav") << QByteArray("rad 2");
        QTest::newRow("backslash and case") << QStringList{"Ljud/Del 2/LEKTION1.wav"}
                                            << QByteArray(".\\ljud\\del 2\\lektion1.WAV") << QByteArray("rad 2");
        QTest::newRow("utf-8") << QStringList{"två ljud.wav"} << QByteArray("tv\xC3\xA5 ljud.wav") << QByteArray("rad 2");
        // C3 85 is Å in UTF-8 and the file on disk has å, so ignoring case has to work for letters
        // outside ASCII too.
        QTest::newRow("utf-8 and case") << QStringList{"Två Ljud.wav"} << QByteArray("TV\xC3\x85 LJUD.WAV") << QByteArray("rad 2");
        // The lone E5 before a "d" is not valid UTF-8 and makes the whole file Windows-1252,
        // although its link is spelt in UTF-8. The literal is split because a hex escape takes
        // every hex digit that follows, and "d" is one.
        QTest::newRow("utf-8 in a windows-1252 file") << QStringList{"två ljud.wav"} << QByteArray("tv\xC3\xA5 ljud.wav")
                                                      << QByteArray("r\xE5" "d 2");
        // The two names differ just in case. The folder matches only when case is ignored, but
        // a.WAV matches exactly and must win over A.wav. This needs a file system that tells the
        // two apart.
        QTest::newRow("exact case first") << QStringList{"ljud/a.WAV", "ljud/A.wav"} << QByteArray("LJUD\\a.WAV") << QByteArray("rad 2");
        QTest::newRow("absolute, other case") << QStringList{"Abs/Ett.wav"} << QByteArray("%DIR%/abs/ett.WAV") << QByteArray("rad 2");
    }

    void aLinkSpeltAnotherWayIsFound()
    {
        QFETCH(QStringList, onDisk);
        QFETCH(QByteArray, link);
        QFETCH(QByteArray, rest);
        QuoranaFixture f;
        for (const QString& name : onDisk) {
            // For a name without a folder, path() is "." and nothing new is made.
            QDir(f.dir.path()).mkpath(QFileInfo(name).path());
            f.soundFile(name, 60000);
        }
        // The fixture's folder gets its name at run time, so the absolute row carries a
        // placeholder until here.
        link.replace("%DIR%", f.dir.path().toLocal8Bit());
        const QString notes = f.put("lektion.txt", "LJUDFIL=" + link + "\r\n" + rest);
        QTemporaryDir elsewhere;
        QDir::setCurrent(elsewhere.path());
        f.form->LoadTextFile(notes);
        QDir::setCurrent(QDir::tempPath());
        QCOMPARE(f.dialogs.texts(), QStringList());
        QCOMPARE(f.sound.openFile("MediaPlayer1"), f.path(onDisk.first()));
        // In the mixed file the link is found but shown as Windows-1252 reads it, so the UTF-8 å
        // appears as the two characters Ã¥. The other second lines are plain ASCII, which reads
        // the same in both encodings.
        const bool utf8 = !rest.contains('\xE5');
        QCOMPARE(f.form->Memo1->text(), "LJUDFIL=" + (utf8 ? QString::fromUtf8(link) : platform::fromWindows1252(link)) + "\n"
                                            + platform::fromWindows1252(rest));
        QVERIFY(!f.form->FModified);
    }

    void lineBreaksAreNormalizedAndEveryOtherByteKept()
    {
        QuoranaFixture f;
        // These include bytes that Windows-1252 assigns no character, control characters and a
        // no-break space, which QTextDocument::toPlainText() would turn into an ordinary blank.
        // Each has to come back from the text control as the same byte.
        QByteArray odd("x\x81\x8D\x8F\x90\x9D\xA0\x01\x7F\x80 \t y");
        f.put("lf.txt", "rad 1\nrad 2\r" + odd + "\n\rslut");
        f.form->LoadTextFile(f.path("lf.txt"));
        // LF, CR and LF followed by CR each make one break: three breaks, four blocks, and no
        // empty line before "slut".
        QCOMPARE(f.form->Memo1->document()->blockCount(), 4);
        f.form->Save1Click();
        QVERIFY(f.dialogs.shown.empty());
        QCOMPARE(f.bytesOf("lf.txt"), "rad 1\r\nrad 2\r\n" + odd + "\r\nslut");
    }

    void emptyFileAndEmptyText()
    {
        QuoranaFixture f;
        f.form->LoadTextFile(f.put("tom.txt", ""));
        QVERIFY(f.dialogs.shown.empty());
        QCOMPARE(f.form->Memo1->text(), QString());
        // A text without a link line must not even try to open a sound, which a missing message
        // alone would not prove.
        QCOMPARE(f.count(platform::RecordingMediaBackend::Op::Open), 0);
        f.form->SaveTextFile(f.path("tom2.txt"));
        // Nothing is added to an empty text, not even a line break.
        QCOMPARE(f.bytesOf("tom2.txt"), QByteArray());
    }

    void aFileThatCannotBeReadChangesNothing_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << false << "Textfil \"%1\" hittas ej!";
        QTest::newRow("not text") << true << "Kan ej läsa textfil \"%1\" - fil korrupt?";
    }

    void aFileThatCannotBeReadChangesNothing()
    {
        QFETCH(bool, exists);
        QFETCH(QString, message);
        QuoranaFixture f;
        f.form->LoadTextFile(f.put("a.txt", "gammal"));
        // The cursor stands at the start after loading, so the letter lands in front: "xgammal".
        // This unsaved edit is what the failed load must leave alone.
        QTest::keyClicks(f.form->Memo1, "x");
        // The length is given because the literal holds zero bytes; without it the array would end
        // after "MZ".
        const QString name = exists ? f.put("bin.txt", QByteArray("MZ\0\0\x90", 5)) : f.path("saknas.txt");
        f.form->LoadTextFile(name);
        QCOMPARE(f.dialogs.texts(), QStringList{message.arg(name)});
        QCOMPARE(f.dialogs.shown[0].kind, BoxKind::Plain);
        QCOMPARE(f.form->Memo1->text(), "xgammal");
        QVERIFY(f.form->FModified);
        QCOMPARE(f.form->FTextFileName, f.path("a.txt"));
        QCOMPARE(f.form->windowTitle(), f.path("a.txt") + " - Quorana");
    }

    void aWriteProtectedSaveKeepsTheStateButTheName()
    {
        QuoranaFixture f;
        f.form->LoadTextFile(f.put("a.txt", "text"));
        QTest::keyClicks(f.form->Memo1, "ny ");
        const QString locked = f.put("skyddad.txt", "skyddad");
        // This relies on a user whom file permissions bind; on Unix, root could write to the file
        // all the same.
        QFile::setPermissions(locked, QFileDevice::ReadOwner);
        f.dialogs.files.push_back(locked);
        f.form->SaveAs1Click();
        const QString message = "Kan ej spara fil \"" + locked + "\" - utrymme slut? Skrivskydd?";
        QCOMPARE(f.dialogs.texts(), QStringList{message});
        QCOMPARE(f.bytesOf("skyddad.txt"), QByteArray("skyddad"));
        // The chosen name is taken over although the write failed, while the title keeps the file
        // read before. The second Save below depends on it.
        QCOMPARE(f.form->FTextFileName, locked);
        QVERIFY(f.form->FModified);
        QCOMPARE(f.form->windowTitle(), f.path("a.txt") + " - Quorana");
        // Save tries the same name again without a dialog.
        f.form->Save1Click();
        QCOMPARE(f.dialogs.texts(), QStringList({message, message}));
        QCOMPARE(f.dialogs.fileRequests.size(), size_t(1));
        // Once writable, it saves and names the window.
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        f.form->Save1Click();
        QCOMPARE(f.bytesOf("skyddad.txt"), QByteArray("ny text"));
        QVERIFY(!f.form->FModified);
        QCOMPARE(f.form->windowTitle(), locked + " - Quorana");
    }

    void typingMarksTheTextModified()
    {
        QuoranaFixture f;
        QVERIFY(!f.form->FModified);
        QCOMPARE(f.form->windowTitle(), "Quorana v.1.0 1999-04-29/QV");
        QTest::keyClicks(f.form->Memo1, "a");
        QVERIFY(f.form->FModified);
        // The title does not show that the text has changed; FModified does.
        QCOMPARE(f.form->windowTitle(), "Quorana v.1.0 1999-04-29/QV");
    }

    void newAsksOnlyWhenModified()
    {
        QuoranaFixture f;
        const QString wav = f.soundFile("a.wav", 5000);
        f.form->LoadTextFile(f.put("a.txt", "LJUDFIL=" + wav.toLocal8Bit()));
        f.form->New1Click();
        QVERIFY(f.dialogs.shown.empty());
        QCOMPARE(f.form->Memo1->text(), QString());
        QVERIFY(!f.form->FModified);
        QCOMPARE(f.form->windowTitle(), "[Namn Saknas] - Quorana");
        QCOMPARE(f.form->FTextFileName, QString());
        // The sound stays open and the position display keeps running.
        QCOMPARE(f.sound.openFile("MediaPlayer1"), wav);
        QVERIFY(f.form->Timer1.enabled());

        QTest::keyClicks(f.form->Memo1, "anteckning");
        f.dialogs.answers.push_back(Answer::No);
        f.form->New1Click();
        // A single entry shows that the first New, on an unchanged text, asked nothing.
        QCOMPARE(f.dialogs.texts(), QStringList{notSaved});
        QCOMPARE(f.dialogs.shown[0].kind, BoxKind::Confirmation);
        QCOMPARE(f.form->Memo1->text(), "anteckning");
        QVERIFY(f.form->FModified);

        // The same question with the other answer: the refused New above left both text and flag,
        // so there is still something to discard.
        f.dialogs.answers.push_back(Answer::Yes);
        f.form->New1Click();
        QCOMPARE(f.form->Memo1->text(), QString());
        QVERIFY(!f.form->FModified);
    }

    void saveAfterNewSuggestsNoname()
    {
        QuoranaFixture f;
        f.form->New1Click();
        QTest::keyClicks(f.form->Memo1, "hej");
        f.dialogs.files.push_back(f.path("ny.txt"));
        f.form->Save1Click();
        QCOMPARE(f.dialogs.fileRequests.size(), size_t(1));
        const auto& request = f.dialogs.fileRequests[0];
        // The suggestion is a usable file name, not the "[Namn Saknas]" that the title shows for
        // the same state.
        QCOMPARE(request.fileName, "noname.txt");
        QCOMPARE(request.filter, "Text filer|*.txt|Alla filer|*.*");
        QCOMPARE(f.bytesOf("ny.txt"), QByteArray("hej"));
        QCOMPARE(f.form->windowTitle(), f.path("ny.txt") + " - Quorana");
        QVERIFY(!f.form->FModified);
    }

    void saveAsNextSuggestsTheNameLastChosen()
    {
        QuoranaFixture f;
        f.form->New1Click();
        QTest::keyClicks(f.form->Memo1, "hej");
        const QString chosen = f.path("vald.txt");
        f.dialogs.files.push_back(chosen);
        f.form->SaveAs1Click();
        // One file name was queued, for the first call; the second call matters for the name it
        // suggests.
        f.form->SaveAs1Click();
        QCOMPARE(f.dialogs.fileRequests.size(), size_t(2));
        // The whole path is suggested and not just the file name, as saveDialogSuggestion() has it
        // for a folder that can be written.
        QCOMPARE(f.dialogs.fileRequests[1].fileName, chosen);
        QDir::setCurrent(QDir::tempPath());
    }

    // A relative start file is read from the working directory of that
    // moment; choosing a sound elsewhere moves the working directory, and
    // Save must still write the file that was read, not a new one there.
    void saveWritesTheFileReadAfterTheFolderChanged()
    {
        QuoranaFixture f;
        QDir::setCurrent(f.dir.path());
        f.put("lektion.txt", "rad");
        f.form->LoadTextFile("lektion.txt");
        QCOMPARE(f.form->windowTitle(), "lektion.txt - Quorana");
        QTemporaryDir soundFolder;
        QFile wav(soundFolder.filePath("ljud.wav"));
        QVERIFY(wav.open(QIODevice::WriteOnly));
        wav.close();
        // The sound lies outside the fixture's folder, so its file and length are set up by hand
        // instead of with soundFile().
        f.sound.lengths[soundFolder.filePath("ljud.wav")] = 5000;
        f.dialogs.files.push_back(soundFolder.filePath("ljud.wav"));
        f.form->cmdSelectPlayFileClick();
        QVERIFY(f.dialogs.shown.empty());
        f.form->Save1Click();
        QVERIFY(f.dialogs.shown.empty());
        // Choosing a sound puts a link line in front of a text that had none. That edit is also
        // what makes the saved bytes differ from the file read.
        QCOMPARE(f.bytesOf("lektion.txt"), QByteArray("LJUDFIL=" + soundFolder.filePath("ljud.wav").toLocal8Bit() + "\r\nrad"));
        QVERIFY(!QFile::exists(soundFolder.filePath("lektion.txt")));
        QCOMPARE(f.form->windowTitle(), "lektion.txt - Quorana");
        QDir::setCurrent(QDir::tempPath());
    }

    void openAsksWhenModifiedAndRunsTheDialog()
    {
        QuoranaFixture f;
        QTest::keyClicks(f.form->Memo1, "osparat");
        f.dialogs.answers.push_back(Answer::No);
        f.form->Open1Click();
        QCOMPARE(f.dialogs.texts(), QStringList{"Ej sparad - vill du läsa in en ny fil i alla fall?"});
        // The answer No has to stop the command before the file dialog, not after it.
        QVERIFY(f.dialogs.fileRequests.empty());

        f.dialogs.files.push_back(f.put("b.txt", "B"));
        f.form->Open1Click();
        QCOMPARE(f.dialogs.fileRequests.size(), size_t(1));
        // This filter is worded in English, unlike the Swedish one of the save dialog in
        // saveAfterNewSuggestsNoname(); each is checked as it stands.
        QCOMPARE(f.dialogs.fileRequests[0].filter, "Text files|*.txt|All files|*.*");
        QCOMPARE(f.form->Memo1->text(), "B");
        QVERIFY(!f.form->FModified);
        QDir::setCurrent(QDir::tempPath());
    }

    void altAOpensTheArchiveMenuNotThePlayButton()
    {
        QuoranaFixture f;
        f.form->show();
        f.form->activateWindow();
        // Keyboard shortcuts go to the active window, so the key must wait until the window system
        // has activated this one.
        QVERIFY(QTest::qWaitForWindowActive(f.form.get(), 30000));
        QTest::keyClick(f.form.get(), Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget() != nullptr, 30000);
        QCOMPARE(f.form->menuBar()->activeAction()->text(), "&Arkiv");
        QVERIFY(f.dialogs.shown.empty()); // the play button would report no sound
        // An open popup takes mouse and keyboard input, so it is closed before the test ends.
        QApplication::activePopupWidget()->close();
    }

    void closingAsksOnlyWhenModified()
    {
        QuoranaFixture f;
        f.form->show();
        QTest::keyClicks(f.form->Memo1, "text");
        f.dialogs.answers.push_back(Answer::No);
        f.form->Exit1Click();
        QCOMPARE(f.dialogs.texts(), QStringList{"Ej sparad - vill du avsluta i alla fall?"});
        // Refusing must leave the window open with its text and flag, so that the second Exit asks
        // about the same unsaved text.
        QVERIFY(f.form->isVisible());
        QCOMPARE(f.form->Memo1->text(), "text");
        QVERIFY(f.form->FModified);

        f.dialogs.answers.push_back(Answer::Yes);
        f.form->Exit1Click();
        QVERIFY(!f.form->isVisible());

        // A second fixture gives a window whose text has not been touched; the first one's was
        // changed.
        QuoranaFixture clean;
        clean.form->show();
        clean.form->Exit1Click();
        QVERIFY(clean.dialogs.shown.empty());
        QVERIFY(!clean.form->isVisible());
    }
};

// QTEST_MAIN creates a QApplication, which the form's widgets need. The moc file is included
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(DocumentTest)
#include "document_test.moc"
