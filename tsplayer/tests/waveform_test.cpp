// " &Visa" → "&Vågform": the strip between the button bar and the notes, its
// loudness from the recording's summary, its marks at the stamps, its line at
// the played position, a click that plays from the point under it, and what
// a screen reader reads of it.
#include "quorana_fixture.h"
#include "waveform_strip.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QPushButton>

using Op = platform::RecordingMediaBackend::Op;

namespace {
const QString Player = QStringLiteral("MediaPlayer1");

// Ten seconds at 1 kHz: loud (0.8) in the first half, quiet (0.1) after.
platform::RecordingMediaBackend::Samples halfLoud()
{
    // One frame per millisecond, so the 10000 frames last as long as the 10000 ms sound file made
    // in loadLesson. The sign flips on each sample, so any two neighbours hold both the positive
    // and the negative peak.
    platform::RecordingMediaBackend::Samples s;
    s.rate = 1000;
    s.channels = 1;
    for (int i = 0; i < 10000; ++i)
        s.interleaved.push_back((i % 2 ? -1.0f : 1.0f) * (i < 5000 ? 0.8f : 0.1f));
    return s;
}

// How many pixels of the column at `x` (device pixels of the image) have
// the colour `c`.
int pixelsOf(const QImage& image, int x, QColor c)
{
    // Only exact matches count; a pixel blended with another colour is left out. `x` must lie
    // inside the image.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        n += image.pixelColor(x, y) == c;
    return n;
}
} // namespace

// Each test builds its own fixture, so no notes, position or recorded calls carry over from one to
// the next.
class WaveformTest : public QObject {
    Q_OBJECT

    static void loadLesson(QuoranaFixture& f, const QString& notes)
    {
        // The samples are filed under the full path and must be there before the notes are loaded,
        // since the LJUDFIL line makes the form open that recording.
        const QString wav = f.soundFile("lektion.wav", 10000);
        f.sound.samples[wav] = halfLoud();
        f.form->LoadTextFile(f.put("lektion.txt", ("LJUDFIL=" + wav + "\n" + notes).toUtf8()));
        // A failed check here returns from this helper only; the calling test is marked failed but
        // runs on.
        QVERIFY(f.dialogs.shown.empty());
    }

private slots:
    void initTestCase()
    {
        QApplication::setApplicationName("Quorana");
        QDir::setCurrent(QDir::tempPath());
    }

    void hiddenAtStartTheWindowLooksAsAlways()
    {
        QuoranaFixture f;
        f.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.form.get(), 30000));
        QVERIFY(!f.form->WaveformItem->checked());
        // Checked after the window is exposed, because a child of a hidden window is never visible
        // and the check would then prove nothing.
        QVERIFY(!f.form->waveformStrip->isVisible());
        // QRect's bottom() is the last row inside the rectangle, so + 1 means the two touch
        // without a gap.
        QCOMPARE(f.form->Memo1->geometry().top(), f.form->Panel1->geometry().bottom() + 1);
        loadLesson(f, "00:02 a");
        // Nothing is read for a strip no one sees.
        QCOMPARE(f.form->summary.steps(), 0);
        QVERIFY(!f.form->WaveformTimer.enabled());
    }

    void shownItLiesBetweenTheButtonsAndTheNotes()
    {
        QuoranaFixture f;
        f.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.form.get(), 30000));
        const QRect notesBefore = f.form->Memo1->geometry();
        f.form->WaveformClick();
        QVERIFY(f.form->WaveformItem->checked());
        QVERIFY(f.form->waveformStrip->isVisible());
        const QRect strip = f.form->waveformStrip->geometry();
        QCOMPARE(strip.top(), f.form->Panel1->geometry().bottom() + 1);
        QCOMPARE(strip.width(), f.form->Panel1->width());
        QCOMPARE(f.form->Memo1->geometry().top(), strip.bottom() + 1);
        // The strip takes its height from the top of the notes; their lower edge stays put.
        QCOMPARE(f.form->Memo1->geometry().bottom(), notesBefore.bottom());
        // The same call toggles: this second one hides the strip and must give back the exact
        // geometry.
        f.form->WaveformClick();
        QVERIFY(!f.form->waveformStrip->isVisible());
        QCOMPARE(f.form->Memo1->geometry(), notesBefore);
    }

    void drawsLoudnessStampsAndThePlayedPosition()
    {
        QuoranaFixture f;
        f.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.form.get(), 30000));
        f.form->WaveformClick();
        // Three stamps: a plain one, one in brackets, and one at 30 s, past the end of the
        // ten-second recording.
        loadLesson(f, "00:02 Jag heter Erik.\n(00:07) Hej då!\n00:30 utanför\n");
        QTRY_VERIFY_WITH_TIMEOUT(f.form->summary.finished(), 30000);
        // 10000 ms in 1000 steps is one step for every 10 ms.
        QCOMPARE(f.form->summary.steps(), 1000);
        WaveformStrip& strip = *f.form->waveformStrip;
        QCOMPARE(strip.length(), 10000);

        const QImage image = strip.grab().toImage();
        const qreal dpr = image.devicePixelRatio();
        const QColor loudness = strip.palette().color(QPalette::Highlight);
        const QColor mark(0xd0, 0x40, 0x00);
        // The grabbed image is in device pixels, so columns scale by its own width, not the
        // strip's. In an image 800 wide, 2500 ms falls in column 2500 * 800 / 10000 = 200. Times
        // must stay below 10000, which would give the column just past the last.
        const auto column = [&](std::int32_t ms) { return int(std::int64_t(ms) * image.width() / 10000); };
        // Loud before the middle, quiet after: bars eight times as tall, near enough.
        const int loud = pixelsOf(image, column(2500), loudness);
        // 2500 and 7500 keep clear of the marks at 2000 and 7000 and of the line at 0, which could
        // cover the bars. The peaks differ by 0.8 / 0.1 = 8; asking for more than 5 leaves room
        // for rounding to whole pixels.
        const int quiet = pixelsOf(image, column(7500), loudness);
        QVERIFY2(loud > 5 * quiet && quiet > 0, qPrintable(QString("%1 against %2").arg(loud).arg(quiet)));
        // A mark at each stamp within the recording, none elsewhere.
        QVERIFY(pixelsOf(image, column(2000), mark) > 0);
        QVERIFY(pixelsOf(image, column(7000), mark) > 0);
        QCOMPARE(pixelsOf(image, column(5000), mark), 0);
        // The line of the position, at the start before anything plays.
        const QColor line = strip.palette().color(QPalette::Text);
        // The line fills its column from top to bottom, which tells it from anything else drawn in
        // the text colour.
        QCOMPARE(pixelsOf(image, 0, line), image.height());
        f.form->MediaPlayer1.setPosition(5000);
        // Fired by hand so the strip takes up the new position without waiting for the timer.
        f.form->WaveformTimer.fire();
        const QImage moved = strip.grab().toImage();
        QCOMPARE(pixelsOf(moved, column(5000), line), moved.height());
        QVERIFY(pixelsOf(moved, 0, line) < moved.height());
        (void)dpr;
    }

    void theMarksFollowTheNotesAfterTyping()
    {
        QuoranaFixture f;
        f.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.form.get(), 30000));
        f.form->WaveformClick();
        loadLesson(f, "00:02 a\n");
        QTRY_VERIFY_WITH_TIMEOUT(f.form->summary.finished(), 30000);
        const QColor mark(0xd0, 0x40, 0x00);
        // Grabs the strip anew on each call, so the retrying check below sees later repaints.
        const auto marked = [&](std::int32_t ms) {
            const QImage image = f.form->waveformStrip->grab().toImage();
            return pixelsOf(image, int(std::int64_t(ms) * image.width() / 10000), mark) > 0;
        };
        QVERIFY(!marked(6000));
        // The loaded notes end in a line break, so the typed stamp starts a line of its own.
        f.form->Memo1->moveCursor(QTextCursor::End);
        QTest::keyClicks(f.form->Memo1, "00:06 b");
        // Not on the keystroke: a little after it.
        QVERIFY(f.form->StampMarksTimer.enabled());
        QTRY_VERIFY_WITH_TIMEOUT(marked(6000), 30000);
    }

    void aClickPlaysFromThePointUnderIt()
    {
        QuoranaFixture f;
        f.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.form.get(), 30000));
        f.form->WaveformClick();
        loadLesson(f, "00:02 a\n");
        // Drops the calls recorded while loading, leaving only what the click causes.
        f.sound.clear();
        WaveformStrip& strip = *f.form->waveformStrip;
        const int x = strip.width() * 3 / 4;
        QTest::mouseClick(&strip, Qt::LeftButton, {}, QPoint(x, strip.height() / 2));
        QCOMPARE(f.sound.played(Player), QStringList{f.path("lektion.wav")});
        QCOMPARE(f.lastSeek(), strip.timeAt(x));
        // Checks the place without relying on timeAt: three quarters of 10000 ms is 7500. One
        // pixel spans 10000 / width ms, 12 for a strip 800 wide, and 1 more allows for the integer
        // division.
        QVERIFY(std::abs(f.lastSeek() - 7500) <= 10000 / strip.width() + 1);
    }

    // " &Visa" came after "&Välj ljudfil...": Alt+V still chooses a sound.
    void altVStillChoosesASoundFile()
    {
        QuoranaFixture f;
        f.form->show();
        f.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.form.get(), 30000));
        // Pressed twice because Qt steps through the widgets sharing an ambiguous shortcut, so a
        // clash could let the first press through and show only on the second.
        for (int press = 0; press < 2; ++press) {
            QTest::keyClick(f.form.get(), Qt::Key_V, Qt::AltModifier);
            QTRY_COMPARE_WITH_TIMEOUT(f.dialogs.fileRequests.size(), size_t(press + 1), 30000);
            QCOMPARE(f.dialogs.fileRequests.back().filter, "Wav-filer|*.wav|MP3-filer|*.mp3|Alla filer|*.*");
            QVERIFY(!QApplication::activePopupWidget());
        }
    }

    void aScreenReaderReadsASliderWithThePosition()
    {
        QuoranaFixture f;
        f.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.form.get(), 30000));
        f.form->WaveformClick();
        loadLesson(f, "00:02 a\n");
        f.form->MediaPlayer1.setPosition(4200);
        f.form->WaveformTimer.fire();
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(f.form->waveformStrip);
        QVERIFY(a);
        QCOMPARE(a->role(), QAccessible::Slider);
        QCOMPARE(a->text(QAccessible::Name), "Vågform");
        QAccessibleValueInterface* value = a->valueInterface();
        // The pointer is null for an interface without a value, so it is checked before use.
        QVERIFY(value);
        // The value is in whole seconds: 4200 ms reads as 4, and the 10000 ms length as 10.
        QCOMPARE(value->currentValue().toInt(), 4);
        QCOMPARE(value->maximumValue().toInt(), 10);
    }
};

QTEST_MAIN(WaveformTest)
#include "waveform_test.moc"
