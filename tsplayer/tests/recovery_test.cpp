// The recovery copy of unsaved notes: written a little after typing, gone
// when the text is saved or given up, and offered back at the next start
// after a process killed with SIGKILL, one copy for each running window.
//
// The killed instances are this test program run again as a child (see
// main()): it types into a real main window, waits for its copy and is
// killed.
#include "quorana_fixture.h"
#include "recovery_copies.h"
#include "unsaved_notes.h"

#include "platform/file_write.h"
#include "platform/guard.h"
#include "platform/windows1252.h"
#include "support/write_faults.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <functional>

using platform::Answer;

namespace {
// The child's orders, in its environment.
constexpr const char* ChildState = "RECOVERY_TEST_CHILD_STATE";
constexpr const char* ChildNotes = "RECOVERY_TEST_CHILD_NOTES";
constexpr const char* ChildText = "RECOVERY_TEST_CHILD_TEXT";

const QString Typed = QStringLiteral("Hej på dig, Åsa!\nÄlgen åt ömt ärtor, é.");

QString questionFor(const QString& name)
{
    return name.isEmpty()
        ? QStringLiteral("Quorana avslutades utan att en namnlös text hade sparats. Vill du få tillbaka den osparade texten?")
        : "Quorana avslutades utan att ändringarna i \"" + name
            + "\" hade sparats. Vill du få tillbaka den osparade texten?";
}

std::optional<UnsavedNotes> copyAt(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return decodeUnsavedNotes(file.readAll());
}

QString copyTextAt(const QString& path)
{
    const auto notes = copyAt(path);
    return notes ? notes->text : QStringLiteral("<no copy>");
}

// The files in the program's state folder under `stateHome`.
QStringList stateFiles(const QString& stateHome)
{
    return QDir(stateHome + "/quorana").entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QStringList copiesIn(const QString& stateHome)
{
    return stateFiles(stateHome).filter(QRegularExpression("\\.notes$"));
}

// A copy that an instance gone left, its lock gone too.
void leaveCopy(const QString& stateHome, const UnsavedNotes& notes, const QString& id = "4000000-left")
{
    QDir().mkpath(stateHome + "/quorana");
    QVERIFY(platform::writeWholeFile(stateHome + "/quorana/" + id + ".notes", encodeUnsavedNotes(notes)));
}

// Sets the file's time `seconds` from now.
void touch(const QString& path, int seconds)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(seconds), QFileDevice::FileModificationTime));
}

// As the window system activates the window: guarded, errors in the error box.
void activate(QuoranaFixture& f)
{
    f.form->show();
    platform::guarded(f.form->onActivate);
}

// Puts the real question away unanswered, once it shows, as a user does
// who only wants it gone: `how` is "Escape" or "title bar X" (the window
// manager's close). `whileShown` runs first, with the question on screen.
// The recorder stands aside meanwhile.
class QuestionPutAway {
public:
    QuestionPutAway(platform::RecordingDialogs& recorder, const QString& how, std::function<void()> whileShown)
        : recorder_(recorder)
    {
        platform::setDialogs(nullptr);
        QObject::connect(&poll_, &QTimer::timeout, [this, how, whileShown] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || shown_)
                return;
            shown_ = true;
            text_ = box->text();
            for (QAbstractButton* button : box->buttons())
                buttons_ << button->text();
            whileShown();
            if (how == "Escape")
                QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Escape);
            else
                box->close();
        });
        poll_.start(10);
    }
    ~QuestionPutAway() { platform::setDialogs(&recorder_); }

    bool shown() const { return shown_; }
    QString text() const { return text_; }
    QStringList buttons() const { return buttons_; }

private:
    platform::RecordingDialogs& recorder_;
    QTimer poll_;
    bool shown_ = false;
    QString text_;
    QStringList buttons_;
};

// This program run as a child that types `text` into a main window (after
// opening `notes` when given) and waits, its copy written, to be killed.
class TypingChild {
public:
    TypingChild(const QString& stateHome, const QString& text, const QString& notes = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(ChildState, stateHome);
        env.insert(ChildText, text);
        env.insert(ChildNotes, notes);
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QCoreApplication::applicationFilePath(), {});
    }
    ~TypingChild()
    {
        if (process_.state() != QProcess::NotRunning)
            killHard();
    }

    // Whether the child said its copy is on disk.
    bool copied()
    {
        while (!output_.contains("copied\n")) {
            if (!process_.waitForReadyRead(60000))
                return false;
            output_ += process_.readAllStandardOutput();
        }
        return true;
    }
    // As by `kill -9`; whether it died so (and has been reaped).
    bool killHard()
    {
        process_.kill();
        return process_.waitForFinished(60000) && process_.exitStatus() == QProcess::CrashExit;
    }
    qint64 pid() const { return process_.processId(); }

private:
    QProcess process_;
    QByteArray output_;
};

int runTypingChild()
{
    const QString stateHome = qEnvironmentVariable(ChildState);
    QuoranaFixture f({}, stateHome);
    if (const QString notes = qEnvironmentVariable(ChildNotes); !notes.isEmpty())
        f.form->LoadTextFile(notes);
    f.form->show();
    f.form->Memo1->moveCursor(QTextCursor::End);
    typeText(f.form->Memo1, qEnvironmentVariable(ChildText));
    const QString copy = f.form->recoveryCopies().ownCopyPath();
    for (int waited = 0; copyTextAt(copy) != f.form->Memo1->text(); waited += 20) {
        if (waited > 120000) {
            std::fprintf(stderr, "the child's copy never came\n");
            return 1;
        }
        QTest::qWait(20);
    }
    std::printf("copied\n");
    std::fflush(stdout);
    return QApplication::exec();
}
} // namespace

class RecoveryTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QApplication::setApplicationName("Quorana");
        QDir::setCurrent(QDir::tempPath());
    }

    // In the program's own folder of the user's state folder, never beside
    // the notes; ~/.local/state where XDG_STATE_HOME names none.
    void theCopiesLiveInTheStateFolder_data()
    {
        QTest::addColumn<QByteArray>("stateHome");
        QTest::addColumn<QString>("folder");
        QTest::newRow("XDG_STATE_HOME") << QByteArray("/srv/state") << "/srv/state/quorana";
        QTest::newRow("unset") << QByteArray() << "/home/asa/.local/state/quorana";
        QTest::newRow("relative, so not used") << QByteArray("state") << "/home/asa/.local/state/quorana";
    }
    void theCopiesLiveInTheStateFolder()
    {
        QFETCH(QByteArray, stateHome);
        QFETCH(QString, folder);
        const QByteArray home = qgetenv("HOME");
        const QByteArray state = qgetenv("XDG_STATE_HOME");
        const auto restore = qScopeGuard([&] {
            qputenv("HOME", home);
            qputenv("XDG_STATE_HOME", state);
        });
        qputenv("HOME", "/home/asa");
        if (stateHome.isNull())
            qunsetenv("XDG_STATE_HOME");
        else
            qputenv("XDG_STATE_HOME", stateHome);
        QCOMPARE(RecoveryCopies::folder(), folder);
    }

    void aChangeIsCopiedAfterAPauseNotOnTheKeystroke()
    {
        QuoranaFixture f;
        const QString notes = f.put("lektion.txt", "Rad ett\r\n");
        f.form->LoadTextFile(notes);
        f.form->show();
        const QString copy = f.form->recoveryCopies().ownCopyPath();
        QCOMPARE(QFileInfo(copy).absolutePath(), f.path("state/quorana"));

        typeText(f.form->Memo1, "Hej på dig");
        QVERIFY2(!QFile::exists(copy), "written on the keystroke");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(copy), 60000);
        f.form->recoveryCopies().finishPending();
        const auto kept = copyAt(copy);
        QVERIFY(kept);
        QCOMPARE(kept->text, "Hej på digRad ett\n");
        QCOMPARE(kept->name, notes);
        QCOMPARE(kept->path, notes);
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"lektion.txt"});

        typeText(f.form->Memo1, "!");
        QTRY_COMPARE_WITH_TIMEOUT(copyTextAt(copy), "Hej på dig!Rad ett\n", 60000);
    }

    // A pause never comes: the copy is written all the same.
    void steadyTypingIsCopiedWhileItGoesOn()
    {
        QuoranaFixture f;
        f.form->show();
        const QString copy = f.form->recoveryCopies().ownCopyPath();
        int keys = 0;
        for (; keys < 60 && !QFile::exists(copy); ++keys) {
            QTest::keyClick(f.form->Memo1, 'a');
            QTest::qWait(500);
        }
        QVERIFY2(QFile::exists(copy), "no copy after 30 seconds of typing");
    }

    void theCopyGoesOnlyWithTheText_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("named");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("stays");
        QTest::newRow("saved") << "save" << true << Answer::Ok << false;
        QTest::newRow("saved under a name") << "save" << false << Answer::Ok << false;
        QTest::newRow("save failed") << "failed save" << true << Answer::Ok << true;
        QTest::newRow("new, Ja") << "new" << true << Answer::Yes << false;
        QTest::newRow("new, Nej") << "new" << true << Answer::No << true;
        QTest::newRow("open, Ja") << "open" << false << Answer::Yes << false;
        QTest::newRow("open, Nej") << "open" << false << Answer::No << true;
        QTest::newRow("open, Ja, dialog cancelled") << "cancelled open" << false << Answer::Yes << true;
        QTest::newRow("exit, Ja") << "exit" << true << Answer::Yes << false;
        QTest::newRow("exit, Nej") << "exit" << true << Answer::No << true;
    }
    void theCopyGoesOnlyWithTheText()
    {
        QFETCH(QString, action);
        QFETCH(bool, named);
        QFETCH(Answer, answer);
        QFETCH(bool, stays);
        QuoranaFixture f;
        const QString notes = f.put("lektion.txt", "Rad ett\r\n");
        const QString other = f.put("annan.txt", "Annan\r\n");
        if (named)
            f.form->LoadTextFile(notes);
        f.form->show();
        const QString copy = f.form->recoveryCopies().ownCopyPath();
        typeText(f.form->Memo1, "ändrad ");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(copy), 60000);
        f.form->recoveryCopies().finishPending();

        if (answer != Answer::Ok)
            f.dialogs.answers.push_back(answer);
        if (action == "save") {
            f.dialogs.files.push_back(f.path("ny.txt"));
            f.form->Save1Click();
        } else if (action == "failed save") {
            testsupport::InjectedWriteFault full(platform::WriteStep::Write, ENOSPC);
            f.form->Save1Click();
            QCOMPARE(f.dialogs.texts().size(), 1);
        } else if (action == "new") {
            f.form->New1Click();
        } else if (action == "open" || action == "cancelled open") {
            if (action == "open")
                f.dialogs.files.push_back(other);
            f.form->Open1Click();
        } else if (action == "exit") {
            f.form->Exit1Click();
            QCOMPARE(f.form->isVisible(), stays);
        }
        f.form->recoveryCopies().finishPending();
        QCOMPARE(QFile::exists(copy), stays);
        // Leaving gives the text up unsaved.
        QCOMPARE(f.form->FModified, stays || action == "exit");
        // An orderly end with the text still unsaved keeps the copy for the
        // next start; one that saved or gave it up leaves nothing.
        f.form.reset();
        QCOMPARE(copiesIn(f.path("state")).size(), stays ? 1 : 0);
        QCOMPARE(stateFiles(f.path("state")).size(), stays ? 1 : 0);
    }

    // Taken back with Ja, dropped with Nej; put away unanswered with Escape
    // or the title bar's X (the real box), kept for the next start.
    void aKilledInstanceIsOfferedBack_data()
    {
        QTest::addColumn<bool>("named");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("putAway");
        QTest::newRow("named, Ja") << true << Answer::Yes << "";
        QTest::newRow("named, Nej") << true << Answer::No << "";
        QTest::newRow("unnamed, Ja") << false << Answer::Yes << "";
        QTest::newRow("unnamed, Nej") << false << Answer::No << "";
        QTest::newRow("named, Escape") << true << Answer::Closed << "Escape";
        QTest::newRow("unnamed, title bar X") << false << Answer::Closed << "title bar X";
    }
    void aKilledInstanceIsOfferedBack()
    {
        QFETCH(bool, named);
        QFETCH(Answer, answer);
        QFETCH(QString, putAway);
        QTemporaryDir dir;
        const QString state = dir.filePath("state");
        const QString notes = dir.filePath("lektion.txt");
        QByteArray onDisk = platform::toWindows1252(QStringLiteral("Första raden\r\n"));
        if (named) {
            QFile file(notes);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(onDisk) == onDisk.size());
        }
        const QString before = named ? "Första raden\n" : "";

        TypingChild child(state, Typed, named ? notes : QString());
        QVERIFY(child.copied());
        const QString childsCopy = copiesIn(state).value(0);
        QVERIFY(childsCopy.startsWith(QString::number(child.pid()) + "-"));
        QVERIFY(child.killHard());

        QuoranaFixture f({}, state);
        if (putAway.isEmpty()) {
            f.dialogs.answers.push_back(answer);
            activate(f);
            QCOMPARE(f.dialogs.texts(), QStringList{questionFor(named ? notes : QString())});
            QCOMPARE(f.dialogs.shown.front().buttons, platform::Buttons::YesNoOrClose);
        } else {
            // A second window started while the question is open is not
            // offered the same copy.
            QStringList askedMeanwhile{"<no second window>"};
            QuestionPutAway question(f.dialogs, putAway, [&] {
                QuoranaFixture second({}, state);
                activate(second);
                askedMeanwhile = second.dialogs.texts();
            });
            activate(f);
            QVERIFY(question.shown());
            QCOMPARE(question.text(), questionFor(named ? notes : QString()));
            QCOMPARE(question.buttons(), (QStringList{"&Ja", "&Nej"}));
            QCOMPARE(askedMeanwhile, QStringList());
        }
        if (answer == Answer::Yes) {
            QCOMPARE(f.form->Memo1->text(), before + Typed);
            QVERIFY(f.form->FModified);
            QCOMPARE(f.form->FTextFileName, named ? notes : QString());
            QCOMPARE(f.form->windowTitle(), (named ? notes : "[Namn Saknas]") + " - Quorana");
            QCOMPARE(f.form->saveDialogFileName(), named ? notes : "noname.txt");
            // Now this window's own copy, in the way of no other start.
            QCOMPARE(copiesIn(state).size(), 1);
            QCOMPARE(state + "/quorana/" + copiesIn(state).front(), f.form->recoveryCopies().ownCopyPath());
            // Saved as its file is written, every letter as typed.
            if (!named)
                f.dialogs.files.push_back(notes);
            f.form->Save1Click();
            QFile saved(notes);
            QVERIFY(saved.open(QIODevice::ReadOnly));
            QCOMPARE(saved.readAll(), platform::toWindows1252(QString(before + Typed).replace("\n", "\r\n")));
            f.form->recoveryCopies().finishPending();
            QVERIFY(copiesIn(state).isEmpty());
        } else {
            QCOMPARE(f.form->Memo1->text(), QString());
            QVERIFY(!f.form->FModified);
            // Nej drops the copy; a question put away keeps it whole.
            if (answer == Answer::No) {
                QVERIFY(copiesIn(state).isEmpty());
            } else {
                QCOMPARE(copiesIn(state), QStringList{childsCopy});
                QCOMPARE(copyTextAt(state + "/quorana/" + childsCopy), before + Typed);
            }
        }
        // Answered, offered once: the next start asks nothing. Put away, it
        // is asked again (this window still running), and Ja takes it back.
        QuoranaFixture next({}, state);
        activate(next);
        if (answer == Answer::Closed) {
            QCOMPARE(next.dialogs.texts(), QStringList{questionFor(named ? notes : QString())});
            QCOMPARE(next.form->Memo1->text(), before + Typed);
            QCOMPARE(next.form->FTextFileName, named ? notes : QString());
        } else {
            QVERIFY(next.dialogs.shown.empty());
        }
        // The killed instance's lock went with its copy; a text taken back
        // and still unsaved keeps its copy for the next start.
        f.form.reset();
        next.form.reset();
        QCOMPARE(stateFiles(state), copiesIn(state));
        QCOMPARE(copiesIn(state).size(), answer == Answer::Closed ? 1 : 0);
    }

    // Each window keeps its own copy; a running window's copy is offered to
    // no other, a killed one's to the next start only.
    void twoInstancesKeepTheirOwnCopies()
    {
        QTemporaryDir dir;
        const QString state = dir.filePath("state");
        TypingChild first(state, "första fönstret");
        TypingChild second(state, "andra fönstret");
        QVERIFY(first.copied());
        QVERIFY(second.copied());
        QStringList copies = copiesIn(state);
        QCOMPARE(copies.size(), 2);
        QStringList texts;
        for (const QString& copy : copies)
            texts << copyTextAt(state + "/quorana/" + copy);
        texts.sort();
        QCOMPARE(texts, (QStringList{"andra fönstret", "första fönstret"}));

        QuoranaFixture whileBothRun({}, state);
        activate(whileBothRun);
        QVERIFY(whileBothRun.dialogs.shown.empty());

        QVERIFY(first.killHard());
        QuoranaFixture afterFirst({}, state);
        activate(afterFirst);
        QCOMPARE(afterFirst.dialogs.texts(), QStringList{questionFor({})});
        QCOMPARE(afterFirst.form->Memo1->text(), "första fönstret");

        QVERIFY(second.killHard());
        QuoranaFixture afterSecond({}, state);
        activate(afterSecond);
        QCOMPARE(afterSecond.dialogs.texts(), QStringList{questionFor({})});
        QCOMPARE(afterSecond.form->Memo1->text(), "andra fönstret");
    }

    // Several copies left (a session that ended with two windows open): each
    // is asked about, the newest first, until one is taken back; the rest
    // wait for the next start. A question put away asks no more at this
    // start: every copy waits, whole, for the next, which starts again with
    // the newest.
    void leftCopiesAreOfferedInTurn_data()
    {
        QTest::addColumn<QStringList>("left"); // oldest first, a minute apart
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<QString>("taken");
        QTest::addColumn<QStringList>("copiesAfter"); // their texts, sorted
        QTest::addColumn<QList<Answer>>("nextAnswers");
        QTest::addColumn<QString>("takenNext");
        QTest::newRow("Nej, then Ja") << QStringList{"äldre", "nyare", "nyast"}
                                      << QList<Answer>{Answer::No, Answer::Yes} << "nyare"
                                      << QStringList{"nyare", "äldre"} << QList<Answer>{Answer::Yes} << "äldre";
        QTest::newRow("put away") << QStringList{"äldre", "nyast"} << QList<Answer>{Answer::Closed} << ""
                                  << QStringList{"nyast", "äldre"} << QList<Answer>{Answer::No, Answer::Yes}
                                  << "äldre";
    }
    void leftCopiesAreOfferedInTurn()
    {
        QFETCH(QStringList, left);
        QFETCH(QList<Answer>, answers);
        QFETCH(QString, taken);
        QFETCH(QStringList, copiesAfter);
        QFETCH(QList<Answer>, nextAnswers);
        QFETCH(QString, takenNext);
        QTemporaryDir dir;
        const QString state = dir.filePath("state");
        QStringList paths;
        for (int i = 0; i < left.size(); ++i) {
            const QString id = QString("400000%1-%2").arg(i + 1).arg(QChar('a' + i));
            leaveCopy(state, {"", "", {}, left[i]}, id);
            paths << state + "/quorana/" + id + ".notes";
            touch(paths[i], 60 * (i - 1));
        }

        QuoranaFixture f({}, state);
        f.dialogs.answers.assign(answers.begin(), answers.end());
        activate(f);
        QCOMPARE(f.dialogs.texts().size(), answers.size());
        QCOMPARE(f.form->Memo1->text(), taken);
        QStringList texts;
        for (const QString& copy : copiesIn(state))
            texts << copyTextAt(state + "/quorana/" + copy);
        texts.sort();
        QCOMPARE(texts, copiesAfter);
        // What waits for the next start waits whole, where it was left.
        for (int i = 0; i < left.size(); ++i) {
            if (copiesAfter.contains(left[i]) && left[i] != taken)
                QCOMPARE(copyTextAt(paths[i]), left[i]);
        }

        QuoranaFixture next({}, state);
        next.dialogs.answers.assign(nextAnswers.begin(), nextAnswers.end());
        activate(next);
        QCOMPARE(next.dialogs.texts().size(), nextAnswers.size());
        QCOMPARE(next.form->Memo1->text(), takenNext);
    }

    // The text comes back as its file is written when saved.
    void aRecoveredTextKeepsItsFilesFormat_data()
    {
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QString>("lineBreak");
        QTest::addColumn<QByteArray>("saved");
        const QString text = "Å ä ö é €\nsista";
        QTest::newRow("Windows-1252, CR LF") << int(NotesFormat::Encoding::Windows1252) << "\r\n"
                                             << platform::toWindows1252(QStringLiteral("Å ä ö é €\r\nsista"));
        QTest::newRow("UTF-8, LF") << int(NotesFormat::Encoding::Utf8) << "\n" << QByteArray("Å ä ö é €\nsista");
        QTest::newRow("UTF-8 with its mark") << int(NotesFormat::Encoding::Utf8WithBom) << "\r\n"
                                             << QByteArray("\xEF\xBB\xBFÅ ä ö é €\r\nsista");
    }
    void aRecoveredTextKeepsItsFilesFormat()
    {
        QFETCH(int, encoding);
        QFETCH(QString, lineBreak);
        QFETCH(QByteArray, saved);
        QTemporaryDir dir;
        const QString state = dir.filePath("state");
        const QString notes = dir.filePath("anteckningar.txt");
        NotesFormat format;
        format.encoding = NotesFormat::Encoding(encoding);
        format.lineBreak = lineBreak;
        leaveCopy(state, {notes, notes, format, "Å ä ö é €\nsista"});
        QuoranaFixture f({}, state);
        activate(f);
        QCOMPARE(f.form->Memo1->text(), "Å ä ö é €\nsista");
        f.form->Save1Click();
        QFile file(notes);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), saved);
    }

    // Asked before the command line's file opens: taken back, the text
    // stands in for that file when it is the same one, and is guarded as
    // any unsaved text when it is another.
    void theOfferComesBeforeTheStartFile_data()
    {
        QTest::addColumn<bool>("sameFile");
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("recovered");
        QTest::newRow("same file, Ja") << true << QList<Answer>{Answer::Yes} << 1 << true;
        QTest::newRow("same file, Nej") << true << QList<Answer>{Answer::No} << 1 << false;
        QTest::newRow("other file, Ja, keep it") << false << QList<Answer>{Answer::Yes, Answer::No} << 2 << true;
        QTest::newRow("other file, Ja, read the file") << false << QList<Answer>{Answer::Yes, Answer::Yes} << 2 << false;
        QTest::newRow("other file, Nej") << false << QList<Answer>{Answer::No} << 1 << false;
        QTest::newRow("same file, put away") << true << QList<Answer>{Answer::Closed} << 1 << false;
        QTest::newRow("other file, put away") << false << QList<Answer>{Answer::Closed} << 1 << false;
    }
    void theOfferComesBeforeTheStartFile()
    {
        QFETCH(bool, sameFile);
        QFETCH(QList<Answer>, answers);
        QFETCH(int, questions);
        QFETCH(bool, recovered);
        QTemporaryDir dir;
        const QString state = dir.filePath("state");
        const QString startFile = dir.filePath("lektion.txt");
        const QString recoveredFile = sameFile ? startFile : dir.filePath("annan.txt");
        const QString sound = dir.filePath("lektion.wav");
        QFile file(startFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(("LJUDFIL=" + sound + "\r\n00:10 från filen").toUtf8());
        file.close();
        const QString recoveredText = "LJUDFIL=" + sound + "\n00:10 osparad";
        leaveCopy(state, {recoveredFile, recoveredFile, {}, recoveredText});

        QuoranaFixture f({"/F=" + startFile, "/P=00:10"}, state);
        f.sound.lengths[sound] = 60000;
        QFile(sound).open(QIODevice::WriteOnly);
        for (Answer a : answers)
            f.dialogs.answers.push_back(a);
        activate(f);
        QCOMPARE(f.dialogs.texts().size(), questions);
        QCOMPARE(f.dialogs.texts().front(), questionFor(recoveredFile));
        if (questions > 1)
            QCOMPARE(f.dialogs.texts().at(1), "Ej sparad - vill du läsa in en ny fil i alla fall?");
        QCOMPARE(f.form->Memo1->text(), recovered ? recoveredText : "LJUDFIL=" + sound + "\n00:10 från filen");
        QCOMPARE(f.form->FModified, recovered);
        QCOMPARE(f.form->FTextFileName, recovered ? recoveredFile : startFile);
        // The position plays wherever the text that stays is that file's.
        const bool plays = !recovered || sameFile;
        QCOMPARE(f.lastSeek(), plays ? 10000 : -1);
        f.form->recoveryCopies().finishPending();
        // A question put away keeps the copy for the next start.
        QCOMPARE(copiesIn(state).size(), recovered || answers.contains(Answer::Closed) ? 1 : 0);
    }
};

// The test, or with the child's orders in the environment, the child.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quorana");
    if (qEnvironmentVariableIsSet(ChildState))
        return runTypingChild();
    RecoveryTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "recovery_test.moc"
