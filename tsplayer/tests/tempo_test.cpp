// The tempo menu and its keys: where the menu sits, which entry is ticked,
// and the tempo the player and every recording opened after it are given.
#include "quorana_fixture.h"

#include <QApplication>
#include <QMenuBar>

class TempoTest : public QObject {
    Q_OBJECT

    static QStringList captions(const std::vector<std::unique_ptr<platform::MenuItem>>& items)
    {
        QStringList out;
        for (const auto& item : items)
            out << item->caption();
        return out;
    }

    // The percent of every ticked entry.
    static QList<int> ticked(const TfrmMain& form)
    {
        QList<int> out;
        for (size_t i = 0; i < form.TempoItems.size(); ++i)
            if (form.TempoItems[i]->checked())
                out << TfrmMain::TempoPercents[i];
        return out;
    }

private slots:
    void initTestCase()
    {
        QApplication::setApplicationName("Quorana");
        QDir::setCurrent(QDir::tempPath());
    }

    void menuSitsBetweenArkivAndHjalpWith100Ticked()
    {
        QuoranaFixture f;
        QCOMPARE(captions(f.form->MainMenu1.items()), QStringList({"&Arkiv", " &Tempo", " &Visa", "&Hjälp"}));
        QCOMPARE(captions(f.form->Tempo1->items()),
                 QStringList({"50 %", "60 %", "70 %", "80 %", "90 %", "100 %", "-", "&Upprepa stycket",
                              "Paus för &eftersägning"}));
        QCOMPARE(ticked(*f.form), QList<int>{100});
        QCOMPARE(f.form->MediaPlayer1.tempo(), 100);
        // The menu bar the user sees shows it in the same place.
        QStringList shown;
        for (QAction* top : f.form->menuBar()->actions())
            shown << top->text();
        QCOMPARE(shown, QStringList({"&Arkiv", " &Tempo", " &Visa", "&Hjälp"}));
    }

    // Each row: entries clicked (a percent) or keys pressed with Ctrl (a
    // negative number: -'-' minus, -'+' plus, -'=' equals, -'0' zero,
    // -'k' keypad minus, -'K' keypad plus), then the tempo expected.
    void menuAndKeysSetTheTempo_data()
    {
        QTest::addColumn<QList<int>>("steps");
        QTest::addColumn<int>("tempo");
        QTest::newRow("entry 60 %") << QList<int>{60} << 60;
        QTest::newRow("entry 50 %, then 100 %") << QList<int>{50, 100} << 100;
        QTest::newRow("Ctrl+minus from 100 %") << QList<int>{-'-'} << 90;
        QTest::newRow("Ctrl+minus three times") << QList<int>{-'-', -'-', -'-'} << 70;
        QTest::newRow("Ctrl+minus stops at 50 %") << QList<int>{60, -'-', -'-', -'-'} << 50;
        QTest::newRow("Ctrl+plus stops at 100 %") << QList<int>{90, -'+', -'+'} << 100;
        QTest::newRow("Ctrl+plus from 50 %") << QList<int>{50, -'+'} << 60;
        QTest::newRow("Ctrl+= is plus unshifted") << QList<int>{70, -'='} << 80;
        QTest::newRow("keypad minus and plus") << QList<int>{-'k', -'k', -'K'} << 90;
        QTest::newRow("Ctrl+0 back to 100 %") << QList<int>{-'-', -'-', -'0'} << 100;
    }
    void menuAndKeysSetTheTempo()
    {
        QFETCH(QList<int>, steps);
        QFETCH(int, tempo);
        QuoranaFixture f;
        f.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
        f.form->LoadSoundFile(f.soundFile("a.wav", 60000));
        QVERIFY(f.dialogs.shown.empty());
        const QString notes = f.form->Memo1->text();
        for (int step : steps) {
            if (step > 0) {
                const auto at = std::find(TfrmMain::TempoPercents.begin(), TfrmMain::TempoPercents.end(), step);
                f.form->TempoItems[size_t(at - TfrmMain::TempoPercents.begin())]->click();
                continue;
            }
            const char key = char(-step);
            Qt::KeyboardModifiers mods = Qt::ControlModifier;
            Qt::Key k = key == '-' ? Qt::Key_Minus : key == '+' ? Qt::Key_Plus : key == '=' ? Qt::Key_Equal : Qt::Key_0;
            if (key == 'k' || key == 'K') {
                mods |= Qt::KeypadModifier;
                k = key == 'k' ? Qt::Key_Minus : Qt::Key_Plus;
            }
            // To the notes, where the keyboard is while writing.
            QTest::keyClick(f.form->Memo1, k, mods);
        }
        QCOMPARE(ticked(*f.form), QList<int>{tempo});
        QCOMPARE(f.form->MediaPlayer1.tempo(), tempo);
        QCOMPARE(f.sound.tempo("MediaPlayer1"), tempo);
        // The keys type nothing into the notes.
        QCOMPARE(f.form->Memo1->text(), notes);
    }

    // The tempo chosen holds for every recording opened in the run.
    void tempoHoldsForEveryRecordingOpened()
    {
        QuoranaFixture f;
        f.form->TempoItems[2]->click(); // 70 %
        f.form->LoadSoundFile(f.soundFile("a.wav", 60000));
        QCOMPARE(f.sound.openFile("MediaPlayer1"), f.path("a.wav"));
        QCOMPARE(f.sound.tempo("MediaPlayer1"), 70);
        f.form->LoadSoundFile(f.soundFile("b.wav", 60000));
        QCOMPARE(f.sound.openFile("MediaPlayer1"), f.path("b.wav"));
        QCOMPARE(f.sound.tempo("MediaPlayer1"), 70);
        QCOMPARE(ticked(*f.form), QList<int>{70});
    }
};

QTEST_MAIN(TempoTest)
#include "tempo_test.moc"
