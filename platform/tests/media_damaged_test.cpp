// Damaged sound files through the real media layer on the silent driver: a
// few hundred WAV, FLAC, Ogg Vorbis, MP3 and MIDI files made here from sound
// ones (cut short, bits flipped, headers that lie, absurd channel counts and
// rates), and names that are no file at all. Each one either opens and
// plays, or is refused with a message; none crashes or hangs the program.
#include "platform/media_player.h"
#include "support/sound_files.h"
#include "support/test_signal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <random>
#include <sys/stat.h>

using namespace platform;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Sound files of each kind and encoding the layer reads, to be damaged.
struct Original {
    const char* name;
    QByteArray bytes;
};

std::vector<Original> originals(const QString& dir)
{
    std::vector<Original> out;
    const auto viaSndfile = [&](const char* name, int format) {
        const QString path = dir + "/" + name;
        SF_INFO info{};
        info.samplerate = 22050;
        info.channels = 2;
        info.format = format;
        SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
        if (!f)
            return;
        std::vector<float> tone(2 * 2205);
        for (size_t i = 0; i < tone.size(); ++i)
            tone[i] = float(0.5 * std::sin(double(i / 2) * 0.125));
        sf_writef_float(f, tone.data(), 2205);
        sf_close(f);
        out.push_back({name, readAll(path)});
    };
    viaSndfile("pcm16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    viaSndfile("u8.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8);
    viaSndfile("pcm24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24);
    viaSndfile("float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    viaSndfile("alaw.wav", SF_FORMAT_WAV | SF_FORMAT_ALAW);
    viaSndfile("ima.wav", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM);
    viaSndfile("msadpcm.wav", SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM);
    viaSndfile("extensible.wav", SF_FORMAT_WAVEX | SF_FORMAT_PCM_16);
    viaSndfile("vorbis.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    viaSndfile("lossless.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
    for (const auto& [kind, name] : {std::pair{SignalKind::Mp3Constant, "cbr.mp3"},
                                     std::pair{SignalKind::Mp3Variable, "vbr.mp3"}}) {
        writeTone(dir + "/" + name, kind, 0.5);
        out.push_back({name, readAll(dir + "/" + name)});
    }
    out.push_back({"piece.mid", midiPiece()});
    return out;
}

QString suffixOf(const char* name)
{
    return QString::fromLatin1(name).section('.', -1);
}

// Writes a 32-bit field into a copy of `bytes`.
QByteArray patched(QByteArray bytes, qsizetype at, const QByteArray& field)
{
    if (at + field.size() <= bytes.size())
        bytes.replace(at, field.size(), field);
    return bytes;
}

} // namespace

class MediaDamagedTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    // Every damaged file: its name (whose extension picks the decoder) and bytes.
    void addRow(const QString& name, const QByteArray& bytes)
    {
        QTest::newRow(qPrintable(name)) << name << bytes;
    }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void damagedFileIsPlayedOrRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QDir(dir.path()).mkdir("originals");
        std::mt19937 random(20261216); // the same files every run
        for (const Original& o : originals(dir.filePath("originals"))) {
            const QString base = QString::fromLatin1(o.name).section('.', 0, 0);
            const QString ext = suffixOf(o.name);
            const qsizetype n = o.bytes.size();
            // Cut short: inside the header, at its end, inside the data.
            for (const qsizetype at : {qsizetype(1), qsizetype(4), qsizetype(11), qsizetype(12), qsizetype(20),
                                       qsizetype(36), qsizetype(44), qsizetype(45), n / 3, n / 2, n - 1})
                if (at < n)
                    addRow(QStringLiteral("%1 cut at %2.%3").arg(base).arg(at).arg(ext), o.bytes.left(at));
            // Bits flipped: a few in the header, where the parsing is, then anywhere.
            for (int i = 0; i < 16; ++i) {
                QByteArray b = o.bytes;
                const qsizetype span = i < 10 ? std::min<qsizetype>(n, 96) : n;
                const int flips = 1 + int(random() % 4);
                for (int f = 0; f < flips; ++f)
                    b[qsizetype(random() % quint32(span))] ^= char(1 << (random() % 8));
                addRow(QStringLiteral("%1 flipped %2.%3").arg(base).arg(i).arg(ext), b);
            }
            // Runs of bytes overwritten with 0xff (false MPEG frame syncs) or zeros.
            for (const char fill : {char(0xff), char(0)})
                addRow(QStringLiteral("%1 filled with %2.%3").arg(base).arg(quint8(fill)).arg(ext),
                       QByteArray(o.bytes).replace(n / 4, n / 4, QByteArray(n / 4, fill)));
            addRow(QStringLiteral("%1 zero length.%2").arg(base, ext), {});
        }

        // WAV headers that lie, field by field.
        const std::pair<const char*, WaveHeader> lies[] = {
            {"channels 0", {1, 0}},          {"channels 3", {1, 3}},
            {"channels 255", {1, 255}},      {"channels 256", {1, 256}},
            {"channels 512", {1, 512}},      {"channels 1024", {1, 1024}},
            {"channels 65535", {1, 65535}},  {"rate 0", {1, 1, 0}},
            {"rate 1", {1, 1, 1}},           {"rate 7", {1, 2, 7}},
            {"rate 4 GHz", {1, 1, -1}},      {"bits 0", {1, 1, 44100, 0}},
            {"bits 1", {1, 1, 44100, 1}},    {"bits 12", {1, 1, 44100, 12}},
            {"bits 64", {1, 1, 44100, 64}},  {"bits 65535", {1, 1, 44100, 65535}},
            {"block align 0", {1, 2, 44100, 16, 0}},
            {"block align 65535", {1, 2, 44100, 16, 65535}},
            {"data size 0", {1, 1, 44100, 16, -1, 0}},
            {"data size odd", {1, 1, 44100, 16, -1, 1001}},
            {"data size 4 GiB", {1, 1, 44100, 16, -1, 0xffffffff}},
            {"format float at 16 bits", {3, 1, 44100, 16}},
            {"format ADPCM without extension", {2, 1, 44100, 4}},
            {"format IMA without extension", {0x11, 1, 44100, 4}},
            {"format MPEG", {0x55, 2, 44100, 0}},
            {"format extensible without extension", {0xfffe, 2, 44100, 16}},
            {"format unknown", {0x1234, 2, 44100, 16}},
        };
        for (const auto& [what, header] : lies) {
            // At most 64 KiB of samples, whatever the frame size says.
            const int frameBytes = std::max(1, header.channels * header.bits / 8);
            addRow(QStringLiteral("wave %1.wav").arg(what), waveFile(header, std::min(500, 65536 / frameBytes)));
        }
        const QByteArray wave = waveFile({}, 500);
        addRow("wave fmt size 0.wav", patched(wave, 16, littleEndian(0, 4)));
        addRow("wave fmt size huge.wav", patched(wave, 16, littleEndian(0xfffffff0, 4)));
        addRow("wave RIFF size 0.wav", patched(wave, 4, littleEndian(0, 4)));
        addRow("wave without data chunk.wav", wave.left(36));

        // MP3s that lie: an ID3 tag larger than the file, a frame count of
        // none or of billions, reserved header values.
        const QByteArray mp3 = readAll(dir.filePath("originals/cbr.mp3"));
        addRow("mp3 huge ID3 tag.mp3", "ID3\x03" + QByteArray(2, '\0') + QByteArray(4, '\x7f') + mp3);
        addRow("mp3 ID3 tag alone.mp3", "ID3\x03" + QByteArray(2, '\0') + QByteArray::fromHex("00000100")
                                            + QByteArray(128, '\0'));
        const qsizetype info = mp3.indexOf("Info");
        if (info > 0) {
            addRow("mp3 frame count 0.mp3", patched(mp3, info + 8, bigEndian(0, 4)));
            addRow("mp3 frame count 4 billion.mp3", patched(mp3, info + 8, bigEndian(0xffffffff, 4)));
            addRow("mp3 byte count 4 billion.mp3", patched(mp3, info + 12, bigEndian(0xffffffff, 4)));
        }
        addRow("mp3 free bit rate.mp3", patched(mp3, 2, QByteArray(1, char(mp3.at(2) & 0x0f))));
        addRow("mp3 reserved rate.mp3", patched(mp3, 2, QByteArray(1, char(mp3.at(2) | 0x0c))));
        addRow("mp3 reserved layer.mp3", patched(mp3, 1, QByteArray(1, char(mp3.at(1) & 0xf9))));
        addRow("mp3 frame syncs only.mp3", QByteArray::fromHex("fffb9064").repeated(4000));
        addRow("mp3 zero padded.mp3", mp3 + QByteArray(256 * 1024, '\0'));

        // MIDI files that lie: sizes, counts and lengths out of all measure.
        const QByteArray midi = midiPiece();
        const QByteArray header = midi.left(14);
        const QByteArray track = midi.mid(14);
        addRow("midi header length huge.mid", patched(midi, 4, bigEndian(0xfffffff0, 4)));
        addRow("midi 65535 tracks.mid", patched(midi, 10, bigEndian(0xffff, 2)));
        addRow("midi no tracks.mid", patched(midi, 10, bigEndian(0, 2)));
        addRow("midi division 0.mid", patched(midi, 12, bigEndian(0, 2)));
        addRow("midi SMPTE division 0.mid", patched(midi, 12, bigEndian(0x8000, 2)));
        addRow("midi SMPTE division -128.mid", patched(midi, 12, bigEndian(0x8001, 2)));
        addRow("midi track length huge.mid", patched(midi, 18, bigEndian(0xffffffff, 4)));
        addRow("midi track length 0.mid", patched(midi, 18, bigEndian(0, 4)));
        const auto withTrack = [&](const QByteArray& events) {
            return header + "MTrk" + bigEndian(quint32(events.size()), 4) + events;
        };
        addRow("midi tempo 0.mid", withTrack(QByteArray::fromHex("00ff5103000000" "00903c64" "ffffff7f803c40" "00ff2f00")));
        addRow("midi longest delta.mid", withTrack(QByteArray::fromHex("ffffff7f903c64" "ffffff7f803c40" "00ff2f00")));
        addRow("midi running status first.mid", withTrack(QByteArray::fromHex("003c64" "00ff2f00")));
        addRow("midi sysex longer than file.mid", withTrack(QByteArray::fromHex("00f0ffffff7f00")));
        addRow("midi meta longer than file.mid", withTrack(QByteArray::fromHex("00ff01ffffff7f")));
        addRow("midi no end of track.mid", withTrack(QByteArray::fromHex("00903c64")));
        addRow("midi only notes on.mid", withTrack(QByteArray::fromHex("00903c64").repeated(2000)));
        addRow("midi inside RIFF cut.mid", "RIFF" + littleEndian(1000, 4) + "RMIDdata" + littleEndian(1000, 4)
                                               + header);
        addRow("midi header alone.mid", header);
        addRow("midi text.mid", QByteArray("MThd is how it starts, then nothing sound\n").repeated(10));
    }

    void damagedFileIsPlayedOrRefused()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        const QString file = dir.filePath(name);
        {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(out.write(bytes), bytes.size());
        }
        const QString ext = QFileInfo(file).suffix();
        std::vector<DeviceType> devices{DeviceType::AutoSelect};
        if (ext == "wav")
            devices.push_back(DeviceType::WaveAudio);
        if (ext == "mid")
            devices = {DeviceType::Sequencer};
        for (const DeviceType device : devices)
            playOrRefuse(device, file);
        QFile::remove(file);
    }

    // Names that are no regular file: a folder, a FIFO (nobody ever writes
    // into it: opening it to read would wait for ever), a loop of links.
    void nonFileIsRefused_data()
    {
        QTest::addColumn<QString>("file");
        QDir(dir.path()).mkdir("folder.wav");
        QTest::newRow("folder") << dir.filePath("folder.wav");
        const QString fifo = dir.filePath("fifo.wav");
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QTest::newRow("fifo") << fifo;
        for (const char* linked : {"fifo.mp3", "fifo.mid"}) {
            QVERIFY(QFile::link(fifo, dir.filePath(linked)));
            QTest::newRow(qPrintable(QStringLiteral("link to a fifo as %1").arg(linked))) << dir.filePath(linked);
        }
        QVERIFY(QFile::link(dir.filePath("loop-b.wav"), dir.filePath("loop-a.wav")));
        QVERIFY(QFile::link(dir.filePath("loop-a.wav"), dir.filePath("loop-b.wav")));
        QTest::newRow("link loop") << dir.filePath("loop-a.wav");
    }
    void nonFileIsRefused()
    {
        QFETCH(QString, file);
        for (const DeviceType device : {DeviceType::AutoSelect, DeviceType::WaveAudio, DeviceType::Sequencer}) {
            MediaPlayer p;
            p.setDeviceType(device);
            p.setFileName(file);
            QVERIFY_THROWS_EXCEPTION(MediaError, p.open());
            QCOMPARE(p.mode(), PlayerMode::NotOpen);
        }
    }

    // For an Ogg stream cut before its last page libsndfile knows no length
    // and says so with the largest count there is: the length is counted.
    void oggCutBeforeItsLastPageHasItsLength()
    {
        const QString file = dir.filePath("cut before its last page.ogg");
        SF_INFO info{};
        info.samplerate = 22050;
        info.channels = 2;
        info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
        SNDFILE* f = sf_open(QFile::encodeName(file).constData(), SFM_WRITE, &info);
        QVERIFY(f);
        // Ten seconds of noise: many pages, where a tone would fill one.
        std::mt19937 random(1);
        std::vector<float> noise(2 * 22050 * 10);
        for (float& sample : noise)
            sample = float(random() % 2001) / 2000.0f - 0.5f;
        sf_writef_float(f, noise.data(), 22050 * 10);
        sf_close(f);
        QVERIFY(QFile::resize(file, QFileInfo(file).size() - 1));
        MediaPlayer p;
        p.setFileName(file);
        p.open();
        QVERIFY2(p.length() > 5000 && p.length() <= 10000, qPrintable(QString::number(p.length())));
    }

private:
    // Opens `file` on `device`: a refusal carries a message; a file that
    // opens has a length, plays (or says why not) and keeps its position
    // within that length, also after a seek.
    static void playOrRefuse(DeviceType device, const QString& file)
    {
        const QString on = QStringLiteral(" (device %1)").arg(int(device));
        MediaPlayer p;
        p.setDeviceType(device);
        p.setFileName(file);
        try {
            p.open();
        } catch (const MediaError& e) {
            QVERIFY2(!e.message().isEmpty(), qPrintable(on));
            QCOMPARE(p.mode(), PlayerMode::NotOpen);
            return;
        }
        const int length = p.length();
        QVERIFY2(length >= 0, qPrintable(QString::number(length) + on));
        try {
            p.play();
        } catch (const MediaError& e) {
            QVERIFY2(!e.message().isEmpty(), qPrintable(on));
            return;
        }
        // Plays until the output has taken some of it, or stops by itself.
        QTRY_VERIFY2_WITH_TIMEOUT(p.mode() != PlayerMode::Playing || p.position() > 0, qPrintable(on), 10000);
        const auto withinLength = [&] {
            const int at = p.position();
            return at >= 0 && (length == 0 || at <= length);
        };
        QVERIFY2(withinLength(), qPrintable(QString::number(p.position()) + on));
        p.setPosition(length / 2);
        QVERIFY2(withinLength(), qPrintable(QString::number(p.position()) + on));
        p.stop();
        p.close();
        QCOMPARE(p.mode(), PlayerMode::NotOpen);
    }
};

QTEST_MAIN(MediaDamagedTest)
#include "media_damaged_test.moc"
