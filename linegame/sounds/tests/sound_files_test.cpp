// Runs the sound generator the build uses and checks what it writes: the
// files the game looks for, clean 16-bit PCM effects and a playable tune.
#include "smf_reader.h"
#include "wave_reader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <map>
#include <set>

namespace {

// What the game looks for and the build installs: the list in
// linegame/sound_files.cmake, against which the generator's own table of
// effects is checked here.
const QStringList gameFiles = QStringLiteral(ZORVELL_SOUND_FILES).split(QLatin1Char(' '));

std::vector<std::uint8_t> fileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = file.readAll();
    return std::vector<std::uint8_t>(all.begin(), all.end());
}

double dbfs(int sample)
{
    return 20.0 * std::log10(std::abs(sample) / 32768.0);
}

} // namespace

class SoundFilesTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir made_;

    // Runs the generator into `folder`; returns its exit code (-1 when it
    // could not be run or did not finish).
    static int generate(const QString& folder, QString* errors = nullptr)
    {
        QProcess process;
        process.start(ZORVELL_SOUNDS_GENERATOR, {folder});
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
            return -1;
        if (errors)
            *errors = QString::fromLocal8Bit(process.readAllStandardError());
        return process.exitCode();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(made_.isValid());
        QString errors;
        QCOMPARE(generate(made_.filePath("data"), &errors), 0);
        QVERIFY2(errors.isEmpty(), qPrintable(errors));
    }

    void writesExactlyTheFilesTheGameLooksFor()
    {
        QStringList written = QDir(made_.filePath("data")).entryList(QDir::Files, QDir::Name);
        QStringList expected = gameFiles;
        expected.sort();
        // No temporary files left behind either.
        QCOMPARE(written, expected);
    }

    void repeatedRunsWriteIdenticalFiles()
    {
        QTemporaryDir again;
        QCOMPARE(generate(again.path()), 0);
        for (const QString& name : gameFiles) {
            const auto first = fileBytes(made_.filePath("data/" + name));
            QVERIFY2(!first.empty(), qPrintable(name));
            QVERIFY2(first == fileBytes(again.filePath(name)), qPrintable(name + " differs between runs"));
        }
    }

    void aFolderThatCannotBeWrittenFailsTheRun()
    {
        // A path below a plain file can never become a folder.
        QTemporaryDir scratch;
        QFile blocker(scratch.filePath("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QString errors;
        const int code = generate(scratch.filePath("blocker/data"), &errors);
        QVERIFY(code > 0);
        QVERIFY(!errors.isEmpty());
    }

    void effectIsCleanPcm_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("longest"); // seconds
        for (const QString& name : gameFiles)
            if (name.endsWith(".wav"))
                QTest::newRow(qPrintable(name)) << name << (name == "intro.wav" ? 2.5 : 0.65);
    }

    void effectIsCleanPcm()
    {
        QFETCH(QString, name);
        QFETCH(double, longest);
        WaveData w;
        try {
            w = readWave(fileBytes(made_.filePath("data/" + name)));
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
        QCOMPARE(w.format, 1);
        QCOMPARE(w.channels, 1);
        QCOMPARE(w.bitsPerSample, 16);
        QVERIFY(w.rate == 22050 || w.rate == 44100);
        QCOMPARE(w.blockAlign, 2);
        QCOMPARE(w.byteRate, w.rate * 2);

        const double seconds = double(w.samples.size()) / w.rate;
        QVERIFY2(seconds >= 0.02 && seconds <= longest, qPrintable(QString::number(seconds) + " s"));

        int peak = 0;
        for (std::int16_t s : w.samples)
            peak = std::max(peak, std::abs(int(s)));
        // Normalised to about -1 dBFS: loud enough to be heard, never clipped.
        QVERIFY2(dbfs(peak) > -1.5 && dbfs(peak) < -0.5, qPrintable(QString::number(dbfs(peak)) + " dBFS"));

        // Starts and ends in silence, so playing it makes no click.
        QVERIFY2(dbfs(w.samples.front()) < -40, qPrintable(QString::number(w.samples.front())));
        const std::size_t tail = w.rate / 500; // 2 ms
        int tailPeak = 0;
        for (std::size_t i = w.samples.size() - tail; i < w.samples.size(); ++i)
            tailPeak = std::max(tailPeak, std::abs(int(w.samples[i])));
        QVERIFY2(dbfs(tailPeak) < -30, qPrintable(QString::number(dbfs(tailPeak)) + " dBFS at the end"));

        // Centred on zero: an offset would thump when the sound starts.
        double sum = 0;
        for (std::int16_t s : w.samples)
            sum += s;
        QVERIFY(std::abs(sum / w.samples.size()) < 0.01 * 32768);
    }

    void tuneIsAPlayableTypeOneFile()
    {
        MidiFileData midi;
        try {
            midi = readMidiFile(fileBytes(made_.filePath("data/zorvell.mid")));
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
        QCOMPARE(midi.format, 1);
        // Conductor, melody, bass, chords, counter-melody, drums.
        QCOMPARE(midi.tracks.size(), std::size_t(6));

        const auto tempos = midi.tempos();
        QCOMPARE(tempos.size(), std::size_t(1));
        QCOMPARE(tempos.front().first, 0u);
        QVERIFY(tempos.front().second >= 130 && tempos.front().second <= 150);

        const double seconds = midi.durationSeconds();
        QVERIFY2(seconds >= 60 && seconds <= 180, qPrintable(QString::number(seconds) + " s"));

        // The conductor track holds no notes.
        for (const MidiEvent& e : midi.tracks[0].events)
            QVERIFY(e.status == 0xFF);

        std::set<int> channelsUsed;
        for (std::size_t t = 1; t < midi.tracks.size(); ++t) {
            const MidiTrackData& track = midi.tracks[t];
            const QString label = QString("track %1 (%2)").arg(t).arg(QString::fromStdString(track.name));
            QVERIFY2(!track.name.empty(), qPrintable(label));
            std::set<int> channels;
            bool programSet = false;
            int notes = 0;
            std::map<int, std::uint32_t> sounding; // pitch -> since
            for (const MidiEvent& e : track.events) {
                if (e.status == 0xFF)
                    continue;
                channels.insert(e.channel());
                if (e.kind() == 0xC0)
                    programSet = true;
                if (e.isNoteOn()) {
                    // A note struck again while it still sounds would be cut
                    // short by its own first note-off.
                    QVERIFY2(!sounding.count(e.data[0]), qPrintable(label + " overlapping note"));
                    sounding[e.data[0]] = e.tick;
                    ++notes;
                } else if (e.isNoteOff()) {
                    QVERIFY2(sounding.erase(e.data[0]) == 1, qPrintable(label + " note-off with no note"));
                }
            }
            QVERIFY2(sounding.empty(), qPrintable(label + " leaves notes hanging"));
            QVERIFY2(notes > 20, qPrintable(label));
            QCOMPARE(channels.size(), std::size_t(1));
            const int channel = *channels.begin();
            QVERIFY2(!channelsUsed.count(channel), qPrintable(label + " shares a channel"));
            channelsUsed.insert(channel);
            // Channel 10 is the General MIDI drum kit and needs no program.
            QVERIFY2(channel == 9 || programSet, qPrintable(label + " has no instrument"));
        }
        QVERIFY2(channelsUsed.count(9), "no drum track on channel 10");
    }
};

QTEST_GUILESS_MAIN(SoundFilesTest)
#include "sound_files_test.moc"
