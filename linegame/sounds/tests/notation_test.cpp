// The pieces of the tune writer where a slip would shift or garble the
// music without any error: the note notation and MIDI's number encoding.
#include "arranger.h"
#include "midi_file.h"
#include "notation.h"

#include <QTest>

#include <stdexcept>

using namespace soundgen;

// Lets Qt Test carry byte vectors in its data tables, for addColumn and QFETCH.
Q_DECLARE_METATYPE(std::vector<std::uint8_t>)

namespace {

// 480 ticks per quarter and four beats make a bar of 1920 ticks, the figure behind the start times
// expected below.
constexpr Timing fourFour{480, 4};

// Takes ints so that the tables can list plain literals; each must fit in a byte, as the
// conversion keeps only the low eight bits.
std::vector<std::uint8_t> bytes(std::initializer_list<int> list)
{
    return std::vector<std::uint8_t>(list.begin(), list.end());
}

} // namespace

class NotationTest : public QObject {
    Q_OBJECT

private slots:
    // Each byte carries seven bits of the value, highest group first, and all bytes but the last
    // have the top bit set. The rows sit on both sides of the points where another byte becomes
    // necessary.
    void variableLengthNumbers_data()
    {
        QTest::addColumn<quint32>("value");
        QTest::addColumn<std::vector<std::uint8_t>>("expected");
        QTest::newRow("zero") << 0u << bytes({0x00});
        QTest::newRow("largest one-byte") << 0x7Fu << bytes({0x7F});
        // 0x80 is 1 × 128 + 0, so the groups are 1 and 0; the first gets the continuation bit and
        // becomes 0x81.
        QTest::newRow("smallest two-byte") << 0x80u << bytes({0x81, 0x00});
        QTest::newRow("middle") << 0x2000u << bytes({0xC0, 0x00});
        QTest::newRow("largest two-byte") << 0x3FFFu << bytes({0xFF, 0x7F});
        QTest::newRow("smallest three-byte") << 0x4000u << bytes({0x81, 0x80, 0x00});
        QTest::newRow("largest") << 0x0FFFFFFFu << bytes({0xFF, 0xFF, 0xFF, 0x7F});
    }

    void variableLengthNumbers()
    {
        QFETCH(quint32, value);
        QFETCH(std::vector<std::uint8_t>, expected);
        QCOMPARE(variableLength(value), expected);
    }

    void numbersTooLargeForMidiAreRefused()
    {
        // One more than the largest row above: it needs 29 bits, while four groups of seven hold
        // 28.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, variableLength(0x10000000));
    }

    void melodyNotesGetPitchAndTime()
    {
        // The rest produces no note but moves the time on from 960 to 1440. d#4 and eb4 are both
        // pitch 63. In "bb3" the first b is the note and the second the flat, giving 58, while
        // plain "b3" is 59. The dot makes a half note 960 + 480 = 1440 ticks.
        const auto notes = parseMelody("c4q d#4e eb4e rq g4q | bb3h. b3q", fourFour);
        const std::vector<std::tuple<int, std::uint32_t, std::uint32_t>> expected = {
            {60, 0, 480}, {63, 480, 240}, {63, 720, 240}, {67, 1440, 480}, {58, 1920, 1440}, {59, 3360, 480},
        };
        // QCOMPARE leaves the test function on a mismatch, so the loop below cannot index past the
        // end of expected.
        QCOMPARE(notes.size(), expected.size());
        for (std::size_t i = 0; i < notes.size(); ++i) {
            QCOMPARE(notes[i].pitch, std::get<0>(expected[i]));
            QCOMPARE(notes[i].start, std::get<1>(expected[i]));
            QCOMPARE(notes[i].length, std::get<2>(expected[i]));
        }
    }

    void slipsInTheNotesAreRefused_data()
    {
        QTest::addColumn<QString>("melody");
        QTest::newRow("bar too short") << "c4q d4q e4q | c4w";
        QTest::newRow("bar too long") << "c4w | c4q d4q e4q f4q g4q";
        QTest::newRow("unknown note") << "h4w";
        QTest::newRow("capital note") << "C4w";
        QTest::newRow("no octave") << "cw";
        // The dotted half rest fills three beats, so the row would make a full bar if the unknown
        // length were taken for a quarter.
        QTest::newRow("unknown length") << "c4x rh.";
        QTest::newRow("empty bar") << "c4w | ";
    }

    void slipsInTheNotesAreRefused()
    {
        QFETCH(QString, melody);
        const std::string text = melody.toStdString();
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, parseMelody(text, fourFour));
    }

    void chordsShareTheirBar()
    {
        // Two chords in a bar get 960 ticks each, so G7 starts at 1920 + 960 = 2880. Roots count
        // semitones up from C and tones count up from the root, which is why Am is root 9 with
        // tones 0, 3 and 7.
        const auto chords = parseChords("C | Am G7 | F#m", fourFour);
        QCOMPARE(chords.size(), std::size_t(4));
        QCOMPARE(chords[0].root, 0);
        QCOMPARE(chords[0].tones, std::vector<int>({0, 4, 7}));
        QCOMPARE(chords[0].length, 1920u);
        QCOMPARE(chords[1].root, 9);
        QCOMPARE(chords[1].tones, std::vector<int>({0, 3, 7}));
        QCOMPARE(chords[1].start, 1920u);
        QCOMPARE(chords[1].length, 960u);
        QCOMPARE(chords[2].root, 7);
        QCOMPARE(chords[2].tones, std::vector<int>({0, 4, 7, 10}));
        QCOMPARE(chords[2].start, 2880u);
        QCOMPARE(chords[3].root, 6);
        QCOMPARE(chords[3].start, 3840u);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, parseChords("C | Cx", fourFour));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, parseChords("C D E | C", fourFour));
    }

    void stepsHoldAndRest()
    {
        // A dash lengthens the symbol before it and a dot is silence: R covers steps 0 to 2, O
        // step 4 alone, and F steps 6 and 7.
        const auto steps = parseSteps("R--.O.F-", 8);
        QCOMPARE(steps.size(), std::size_t(3));
        QCOMPARE(steps[0].symbol, 'R');
        QCOMPARE(steps[0].first, 0);
        QCOMPARE(steps[0].length, 3);
        QCOMPARE(steps[1].symbol, 'O');
        QCOMPARE(steps[1].first, 4);
        QCOMPARE(steps[1].length, 1);
        QCOMPARE(steps[2].first, 6);
        QCOMPARE(steps[2].length, 2);
        // A dash straight after a rest has no note to hold. The next pattern fails for another
        // reason: it has seven steps where eight are asked for.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, parseSteps("R.-.....", 8));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, parseSteps("R.R.R.R", 8));
    }

    void aRepeatedNoteIsReleasedBeforeItIsStruckAgain()
    {
        MidiTrack track("t");
        // The first note ends at tick 480, exactly where the second begins, so a note-off and a
        // note-on for the same pitch fall on one tick.
        track.note(0, 480, 0, 60, 100);
        track.note(480, 480, 0, 60, 90);
        const auto chunk = track.chunk();
        // After the name: note-on 60 at 0, then at 480 the note-off comes
        // before the second note-on, or the second note would be cut dead.
        const std::vector<std::uint8_t> body(chunk.begin() + 8 + 4 + 1, chunk.end());
        // The skipped bytes are the chunk's tag and length (8), the start of the name event (4)
        // and the one-letter name. 0x83 0x60 is a delta of 3 × 128 + 96 = 480 ticks, and the last
        // four bytes are End of Track.
        QCOMPARE(body, bytes({0x00, 0x90, 60, 100, 0x83, 0x60, 0x80, 60, 64, 0x00, 0x90, 60, 90, 0x83, 0x60, 0x80, 60,
                              64, 0x00, 0xFF, 0x2F, 0x00}));
    }

    void sectionPartsMustAgreeInLength()
    {
        // Two bars of chords stand against one bar of melody. Each text is valid by itself, so the
        // refusal has to come from comparing the parts.
        const Section shortMelody{
            .name = "test",
            .chords = "C | G",
            .melody = "c5w",
            .counter = nullptr,
            .bass = {"ROROROFO"},
            .harmony = {".x.x.x.x"},
            .groove = {},
            .lastBarDrums = {},
            .crashOnFirstBeat = false,
        };
        const Arrangement a{"t", 140, fourFour, {"m", 0, 80, 100, 64}, {"b", 1, 38, 100, 64},
                            {"h", 2, 4, 100, 64}, {"c", 3, 11, 100, 64}, {"d", 9, 0, 100, 64}};
        const Section* form[] = {&shortMelody};
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, arrange(a, form));
    }
};

QTEST_GUILESS_MAIN(NotationTest)
#include "notation_test.moc"
