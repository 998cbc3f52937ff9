// Every line on screen is a line of the notes: a line break made by
// Shift+Enter, pasted, dropped or committed by an input method is a line
// break for double-clicked stamps, the sound link and the saved file.
#include "quorana_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>

using Op = platform::RecordingMediaBackend::Op;

namespace {
const QChar LineSep = QChar::LineSeparator;
const QChar ParaSep = QChar::ParagraphSeparator;
} // namespace

class SoftBreaksTest : public QObject {
    Q_OBJECT

    // Each way a break reaches the notes, at the caret.
    enum Way { ShiftReturn, ShiftKeypadEnter, InputMethod };

    static void breakLine(TMemo* memo, Way way)
    {
        switch (way) {
        case ShiftReturn: QTest::keyClick(memo, Qt::Key_Return, Qt::ShiftModifier); break;
        case ShiftKeypadEnter: QTest::keyClick(memo, Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier); break;
        case InputMethod: {
            QInputMethodEvent commit;
            commit.setCommitString(QString(LineSep));
            QApplication::sendEvent(memo, &commit);
            break;
        }
        }
    }

private slots:
    void initTestCase()
    {
        QApplication::setApplicationName("Quorana");
        QDir::setCurrent(QDir::tempPath());
    }

    void shiftEnterStartsANewLine_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("Shift+Return") << int(ShiftReturn);
        QTest::newRow("Shift+keypad Enter") << int(ShiftKeypadEnter);
    }

    // The document holds it as a line of its own, as Enter makes it.
    void shiftEnterStartsANewLine()
    {
        QFETCH(int, way);
        QuoranaFixture f;
        QTest::keyClicks(f.form->Memo1, "rad");
        breakLine(f.form->Memo1, Way(way));
        QTest::keyClicks(f.form->Memo1, "01:30");
        QCOMPARE(f.form->Memo1->document()->blockCount(), 2);
        QVERIFY(!f.form->Memo1->document()->toRawText().contains(LineSep));
        QCOMPARE(f.form->Memo1->text(), "rad\n01:30");
        QVERIFY(f.form->FModified);
    }

    void pastedAndDroppedSeparatorsBreakLines_data()
    {
        QTest::addColumn<QString>("clip");
        QTest::addColumn<QString>("text");
        QTest::newRow("line separator") << "a" + QString(LineSep) + "b" << "a\nb";
        QTest::newRow("paragraph separator") << "a" + QString(ParaSep) + "b" << "a\nb";
        QTest::newRow("cr lf") << "a\r\nb" << "a\nb";
        QTest::newRow("lone cr") << "a\rb" << "a\nb";
        QTest::newRow("lf cr, as files read") << "a\n\rb" << "a\nb";
        QTest::newRow("mixed") << "a" + QString(LineSep) + QString(LineSep) + "b\r\nc" + QString(ParaSep)
                               << "a\n\nb\nc\n";
    }

    void pastedAndDroppedSeparatorsBreakLines()
    {
        QFETCH(QString, clip);
        QFETCH(QString, text);
        for (bool drop : {false, true}) {
            QuoranaFixture f;
            TMemo* memo = f.form->Memo1;
            if (drop) {
                // A drop ends in the same insertion as a paste; send it the
                // data a drag would carry.
                QMimeData data;
                data.setText(clip);
                f.form->show();
                QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
                const QPoint at = memo->viewport()->rect().center();
                QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
                QApplication::sendEvent(memo->viewport(), &enter);
                QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
                QApplication::sendEvent(memo->viewport(), &dropped);
            } else {
                QGuiApplication::clipboard()->setText(clip);
                QTest::keySequence(memo, QKeySequence::Paste);
            }
            QCOMPARE(memo->text(), text);
            QCOMPARE(memo->document()->blockCount(), int(text.count(u'\n')) + 1);
            QVERIFY(!memo->document()->toRawText().contains(LineSep));
        }
    }

    void softBreaksSurviveTheLinkTheStampsAndTheSave_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("Shift+Return") << int(ShiftReturn);
        QTest::newRow("input method") << int(InputMethod);
    }

    // Typed as a user would: the link line, then notes on lines of their own
    // made with soft breaks. Choosing the sound rewrites the first line only,
    // a stamp on its own line plays, and the file gets CR LF between lines.
    void softBreaksSurviveTheLinkTheStampsAndTheSave()
    {
        QFETCH(int, way);
        QuoranaFixture f;
        TMemo* memo = f.form->Memo1;
        QTest::keyClicks(memo, "LJUDFIL=gammal.wav");
        breakLine(memo, Way(way));
        QTest::keyClicks(memo, "rad");
        breakLine(memo, Way(way));
        QTest::keyClicks(memo, "01:30 - Anna");

        const QString wav = f.soundFile("lektion.wav", 600000);
        f.dialogs.files.push_back(wav);
        f.form->cmdSelectPlayFileClick();
        QCOMPARE(f.dialogs.texts(), QStringList());
        QCOMPARE(memo->text(), "LJUDFIL=" + wav + "\nrad\n01:30 - Anna");

        f.doubleClick("01:30");
        QCOMPARE(memo->selectedText(), "01:30");
        QCOMPARE(f.dialogs.texts(), QStringList());
        QCOMPARE(f.lastSeek(), 90000);
        QCOMPARE(f.count(Op::Play), 1);

        f.dialogs.files.push_back(f.path("anteckningar.txt"));
        f.form->Save1Click();
        QCOMPARE(f.dialogs.texts(), QStringList());
        QCOMPARE(f.bytesOf("anteckningar.txt"), ("LJUDFIL=" + wav + "\r\nrad\r\n01:30 - Anna").toLatin1());
    }
};

QTEST_MAIN(SoftBreaksTest)
#include "soft_breaks_test.moc"
