// Start-up: the command line, the first activation and the side windows.
#include "frm_about_box.h"
#include "frm_info.h"
#include "memo.h"
#include "platform/data_folder.h"
#include "platform/guard.h"
#include "platform/swedish_qt_texts.h"
#include "quorana_fixture.h"
#include "support/context_menu.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

using Op = platform::RecordingMediaBackend::Op;

// Each test builds its own QuoranaFixture, so no window, dialog record or sound record carries
// over from one test to the next. The fixture takes the command-line arguments. Tests of start-up
// errors go through activate, because an error thrown by the handler then ends up as a recorded
// box; other tests call FormActivate directly, where an error would escape.
class StartupTest : public QObject {
    Q_OBJECT

    // As the window system activates it: guarded, errors in the error box.
    static void activate(QuoranaFixture& f) { platform::guarded(f.form->onActivate); }

private slots:
    // Qt Test runs this once before the first test. All three settings apply to the whole process,
    // so every fixture built later sees them.
    void initTestCase()
    {
        QApplication::setApplicationName("Quorana");
        platform::installSwedishQtTexts(); // as the program starts
        // Relative names such as saknas.txt are looked up from the current folder, so the result
        // must not depend on where the test was started.
        QDir::setCurrent(QDir::tempPath());
    }

    // Right-clicking the notes, the time fields, the description and the
    // about box's text offers Swedish entries.
    void contextMenusAreSwedish()
    {
        QuoranaFixture f;
        TfrmInfo info;
        TfrmAboutBox about;
        f.form->Memo1->setText("00:01:30 - rad", false);
        f.form->show();
        info.show();
        about.show();
        // These two boxes can be edited, so the full edit menu is expected. The three in the next
        // loop are read-only and get the shorter menu.
        for (QWidget* box : std::initializer_list<QWidget*>{f.form->Memo1, f.form->edtTotalTime})
            QCOMPARE(contextMenuEntries(box), swedishEditMenu);
        for (QWidget* box : std::initializer_list<QWidget*>{f.form->edtPlayTime, info.Memo1, about.memComments})
            QCOMPARE(contextMenuEntries(box), swedishReadOnlyMenu);
    }

    // Qt Test calls this first and then runs readsTheCommandLine once per row. The pos column is
    // compared even where hasPos is false, so it holds what FStartPos is left at, not what will be
    // used.
    void readsTheCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("hasFile");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("hasPos");
        QTest::addColumn<int>("pos");
        QTest::addColumn<QString>("message");
        // The expected box text ends with a full stop, which the message of ETimeFormat itself
        // does not have.
        const QString first = "Skall vara \"hh:mm:ss\" eller \"mm:ss\", inte \"1:2:3:4\".";
        QTest::newRow("none") << QStringList() << false << "" << false << 0 << "";
        QTest::newRow("file and position") << QStringList{"/F=lektion.txt", "/P=01:30"} << true << "lektion.txt" << true << 90 << "";
        QTest::newRow("lower-case switch keeps the name's case")
            << QStringList{"/f=Lektion.TXT", "/p=1:00:00"} << true << "Lektion.TXT" << true << 3600 << "";
        // Without a file the position flag ends up false, but the number already read stays: 01:30
        // gives 60 + 30 = 90.
        QTest::newRow("position alone does nothing") << QStringList{"/P=01:30"} << false << "" << false << 90 << "";
        QTest::newRow("the last file wins") << QStringList{"/F=a.txt", "/F=b.txt"} << true << "b.txt" << false << 0 << "";
        QTest::newRow("the last position wins") << QStringList{"/P=1:00", "/F=a.txt", "/P=2:00"} << true << "a.txt" << true << 120 << "";
        // An empty name still counts as a start file. The activation then reports it as missing
        // instead of ignoring it.
        QTest::newRow("empty name") << QStringList{"/F="} << true << "" << false << 0 << "";
        QTest::newRow("switch must begin the argument") << QStringList{"x/F=a.txt", "-F=a.txt", "F=a.txt"} << false << "" << false << 0 << "";
        QTest::newRow("blanks kept") << QStringList{"/F=/kurs/lektion 1.txt"} << true << "/kurs/lektion 1.txt" << false << 0 << "";
        QTest::newRow("name cut at 255") << QStringList{"/F=" + QString(300, 'n')} << true << QString(255, 'n') << false << 0 << "";
        // A bad position ends the reading: b.txt is never taken and a.txt stays. The position flag
        // remains set with the value 0, which makes playing start from the beginning.
        QTest::newRow("bad position after the file")
            << QStringList{"/F=a.txt", "/P=1:2:3:4", "/F=b.txt"} << true << "a.txt" << true << 0 << first;
        // Here the reading ends before the file is reached, so there is no start file. The
        // position flag still stays set, unlike in the row with a good position alone.
        QTest::newRow("bad position before the file")
            << QStringList{"/P=1:2:3:4", "/F=a.txt"} << false << "" << true << 0 << first;
    }

    void readsTheCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, hasFile);
        QFETCH(QString, fileName);
        QFETCH(bool, hasPos);
        QFETCH(int, pos);
        QFETCH(QString, message);
        // The arguments are read while the form is being created, so a complaint about the
        // position is already recorded here, before any activation.
        QuoranaFixture f(arguments);
        QCOMPARE(f.dialogs.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(f.form->FHasStartFile, hasFile);
        QCOMPARE(f.form->FStartFileName, fileName);
        QCOMPARE(f.form->FHasStartPos, hasPos);
        QCOMPARE(f.form->FStartPos, pos);
        // The window is created all the same.
        QCOMPARE(f.form->windowTitle(), "Quorana v.1.0 1999-04-29/QV");
    }

    void theFirstActivationOpensAndPlaysOnce()
    {
        QTemporaryDir dir;
        const QString notes = dir.filePath("lektion.txt");
        const QString wav = dir.filePath("lektion.wav");
        // The recording can be empty because the fake sound backend takes its length from
        // f.sound.lengths; the file only has to exist.
        QFile(wav).open(QIODevice::WriteOnly);
        QFile n(notes);
        QVERIFY(n.open(QIODevice::WriteOnly));
        n.write("LJUDFIL=lektion.wav\r\n01:30 - Erik");
        n.close();

        QuoranaFixture f({"/F=" + notes, "/P=01:30"});
        // Set before the activation that opens the recording. 600000 ms is ten minutes, so the
        // start position of 90 seconds lies well inside it.
        f.sound.lengths[wav] = 600000;
        f.form->FormActivate();
        QVERIFY(f.dialogs.shown.empty());
        QCOMPARE(f.form->windowTitle(), notes + " - Quorana");
        QCOMPARE(f.sound.openFile("MediaPlayer1"), wav);
        // 01:30 is 90 seconds, and the player counts in milliseconds.
        QCOMPARE(f.lastSeek(), 90000);
        QCOMPARE(f.count(Op::Play), 1);
        // Clearing both flags is what makes the later activation do nothing. If either survived,
        // returning to the window could start the request again.
        QVERIFY(!f.form->FHasStartFile && !f.form->FHasStartPos);

        // Coming back from the description window does not open it again.
        f.form->FormActivate();
        QCOMPARE(f.count(Op::Open), 1);
        QCOMPARE(f.count(Op::Play), 1);
    }

    void aBadPositionPlaysFromTheBeginning()
    {
        QTemporaryDir dir;
        const QString notes = dir.filePath("a.txt");
        QFile(dir.filePath("a.wav")).open(QIODevice::WriteOnly);
        QFile n(notes);
        QVERIFY(n.open(QIODevice::WriteOnly));
        n.write("LJUDFIL=a.wav");
        n.close();
        QuoranaFixture f({"/F=" + notes, "/P=1:2:3:4"});
        // The box came while the fixture was built. The same count after the activation shows that
        // the position is not complained about a second time.
        QCOMPARE(f.dialogs.shown.size(), size_t(1));
        f.form->FormActivate();
        QCOMPARE(f.dialogs.shown.size(), size_t(1));
        QCOMPARE(f.lastSeek(), 0);
        QCOMPARE(f.count(Op::Play), 1);
    }

    // The empty name gives the first message, and the attempt to play with nothing open gives the
    // second. The second activation must add neither, so a failed start request is used up just
    // like a successful one.
    void aMissingStartFileIsReportedOnce()
    {
        QuoranaFixture f({"/F=", "/P=00:10"});
        activate(f);
        activate(f);
        QCOMPARE(f.dialogs.texts(), QStringList({"Textfil \"\" hittas ej!", "No MCI device open."}));
    }

    void activationDuringTheFirstLoadDoesNotRepeatIt()
    {
        // Closing a box shown while loading hands the activation back to the
        // main window; the start-up request must not run a second time.
        struct ReactivatingDialogs : platform::RecordingDialogs {
            TfrmMain* form = nullptr;
            platform::Answer box(platform::BoxKind kind, const QString& title, const QString& text,
                                 platform::Buttons buttons) override
            {
                const auto answer = RecordingDialogs::box(kind, title, text, buttons);
                // The limit ends the nesting if the request does repeat: the test then fails on
                // surplus texts instead of recursing without end.
                if (shown.size() < 5)
                    platform::guarded(form->onActivate);
                return answer;
            }
        };
        QuoranaFixture f({"/F=saknas.txt", "/P=00:10"});
        // Made after the fixture, and the boxes are expected here rather than in f.dialogs. The
        // form pointer must be set before the activation, since box uses it as soon as the first
        // message is shown.
        ReactivatingDialogs dialogs;
        dialogs.form = f.form.get();
        activate(f);
        QCOMPARE(dialogs.texts(), QStringList({"Textfil \"saknas.txt\" hittas ej!", "No MCI device open."}));
    }

    // Both windows are sized in the same frame: 8 pixels of borders across,
    // 27 down with the title bar; the main window's menu bar comes out of
    // what is left of its 567x375.
    void theWindowsKeepTheirOuterSizes()
    {
        QuoranaFixture f;
        TfrmInfo info;
        f.form->show();
        info.show();
        // size() in Qt leaves out the window frame, so the frame is added back before comparing.
        // For the main window that means an inner size of 559x348, for the description window
        // 600x350.
        const QSize frame(8, 27);
        QCOMPARE(f.form->size() + frame, QSize(567, 375));
        QCOMPARE(f.form->clientHeight(), 375 - 27 - f.form->menuBar()->height());
        QCOMPARE(info.size() + frame, QSize(608, 377));
        QCOMPARE(f.form->pos(), QPoint(70, 91));
    }

    void theFileDialogsStartInTheProgramsOwnFolder_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::newRow("installed: the folder of the demo lesson") << true;
        QTest::newRow("not installed: the program's folder") << false;
    }

    void theFileDialogsStartInTheProgramsOwnFolder()
    {
        QFETCH(bool, installed);
        const QString dataFolder = platform::installedDataFolder(QUORANA_DATA_FROM_BIN);
        // The clean-up below deletes this folder with all its contents, so the test stops if the
        // folder was there beforehand.
        QVERIFY2(!QFileInfo::exists(dataFolder), qPrintable(dataFolder)); // the test makes it
        if (installed)
            QVERIFY(QDir().mkpath(dataFolder));
        // A failing QCOMPARE returns from the function at once; the scope guard removes the folder
        // on that path too, so the next row starts without it.
        const auto removeIt = qScopeGuard([&] { QDir(dataFolder).removeRecursively(); });
        // Built after the folder has been made, so that the form finds it when the row calls for
        // an installed program.
        QuoranaFixture f;
        QCOMPARE(f.form->initialDir(), installed ? dataFolder : QCoreApplication::applicationDirPath());
        f.form->Open1Click();
        f.form->SaveAs1Click();
        QCOMPARE(f.dialogs.fileRequests.size(), size_t(2));
        for (const platform::FileDialogRequest& request : f.dialogs.fileRequests)
            QCOMPARE(request.directory, f.form->initialDir());
    }

    void theDescriptionWindowShowsItsText()
    {
        QuoranaFixture f;
        TfrmInfo info;
        f.form->frmInfo = &info;
        f.form->Description1->click();
        QVERIFY(info.isVisible());
        QCOMPARE(info.windowTitle(), "Quorana v.1.0 1999-04-29/QV");
        // split keeps empty parts, so blank lines count towards the 50 and the indexes below start
        // from zero.
        const QStringList lines = info.Memo1->text().split('\n');
        QCOMPARE(lines.size(), 50);
        QCOMPARE(lines[1], "  Quorana.");
        QCOMPARE(lines[5], "    Vid t.ex. språkundervisning vill man kunna kontrollera ");
        QCOMPARE(lines[24], "    " SUITE_HOMEPAGE);
        QCOMPARE(lines[28], "    - Den första raden i textfilen = \"LJUDFIL=ljudfilsnamn\"");
        QCOMPARE(lines[43], "      avspelningen direkt från angiven tid.");
        QVERIFY(info.Memo1->isReadOnly());
        QVERIFY(f.dialogs.shown.empty());
    }

    void theAboutBoxShowsTheVersionAndTheAddress()
    {
        QuoranaFixture f;
        TfrmAboutBox about;
        f.form->frmAboutBox = &about;
        QString product;
        QString author;
        QString notice;
        QString comments;
        bool okHasFocus = false;
        // The click on About1 does not return until the box is closed, so the timer has to be
        // started first. It fires while the box is open, copies what is shown and presses Return.
        // The comparisons wait until afterwards: a failed one inside the lambda would leave only
        // the lambda, before the key press, and the box would stay open.
        QTimer::singleShot(50, &about, [&] {
            product = about.lblProductName->text();
            author = about.lblAuthor->text();
            notice = about.lblNotice->text();
            comments = about.memComments->toPlainText();
            okHasFocus = about.OKButton->hasFocus();
            QTest::keyClick(&about, Qt::Key_Return);
        });
        f.form->About1->click();
        QVERIFY(!about.isVisible());
        QCOMPARE(about.result(), int(QDialog::Accepted));
        QCOMPARE(product, "Quorana v.1.0 1999-04-29/QV");
        // The maker is this project and the notice its licence.
        QCOMPARE(author, "Fyra svenska program-projektet");
        QCOMPARE(notice, "Fri programvara, GPL 3+. © 2026");
        QCOMPARE(comments, "Uppdateringar - se:\n\n" SUITE_HOMEPAGE);
        QVERIFY(okHasFocus);
        QCOMPARE(about.windowTitle(), "About");
    }
};

// QTEST_MAIN creates a QApplication, which the widgets in these tests need.
QTEST_MAIN(StartupTest)
#include "startup_test.moc"
