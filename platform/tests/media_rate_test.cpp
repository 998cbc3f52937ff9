// A recording at any rate played on an output at any rate for an hour: what
// comes out lasts as long as the recording, every moment of it comes out at
// its time, and the place counted for it is the one heard. Run without a
// device, as fast as the converters go, on a made-up recording.
#include "recording_feed.h"

#include <QTest>
#include <cmath>

using namespace platform::media;

namespace {

constexpr std::int64_t kHourMs = 3600 * 1000;
constexpr std::int64_t kMarkEveryMs = 10 * 60 * 1000;
constexpr std::int64_t kMarkMs = 2;

// Mono silence with a 2 ms step up every ten minutes, starting at 1 s; an
// hour long.
class MarkedHour : public Decoder {
public:
    explicit MarkedHour(int rate)
    {
        rate_ = rate;
        channels_ = 1;
        frames_ = kHourMs * rate / 1000;
    }
    long read(float* out, long count) override
    {
        const long n = long(std::min<std::int64_t>(count, frames_ - at_));
        for (long i = 0; i < n; ++i) {
            const std::int64_t ms = (at_ + i) * 1000 / rate_ - 1000;
            out[i] = ms >= 0 && ms % kMarkEveryMs < kMarkMs ? 0.8f : 0.0f;
        }
        at_ += n;
        return n;
    }
    bool seek(std::int64_t frame) override
    {
        at_ = frame;
        return true;
    }

private:
    std::int64_t at_ = 0;
};

} // namespace

class MediaRateTest : public QObject {
    Q_OBJECT

private slots:
    void anHourStaysInStep_data()
    {
        QTest::addColumn<int>("fileRate");
        QTest::addColumn<int>("outRate");
        QTest::addColumn<int>("tempo");
        for (const int out : {44100, 48000})
            for (const int file : {8000, 11025, 22050, 32000, 44100, 48000, 96000})
                QTest::addRow("%d Hz on %d Hz", file, out) << file << out << 100;
        // The stretcher costs most: the rates desktops meet.
        for (const auto& [file, out] : {std::pair{44100, 48000}, std::pair{48000, 44100}, std::pair{48000, 48000}})
            QTest::addRow("%d Hz on %d Hz at 50 %%", file, out) << file << out << 50;
    }
    void anHourStaysInStep()
    {
        QFETCH(int, fileRate);
        QFETCH(int, outRate);
        QFETCH(int, tempo);
        MarkedHour recording(fileRate);
        RecordingFeed feed(recording, outRate);
        feed.moveTo(0, tempo);

        // Pulled in the output's buffers, as the mixer pulls.
        std::vector<float> buffer(512);
        std::int64_t delivered = 0;
        std::vector<std::int64_t> marks; // output frame of each step up
        bool high = false;
        while (const long n = feed.read(buffer.data(), long(buffer.size()))) {
            for (long i = 0; i < n; ++i) {
                const bool now = buffer[size_t(i)] > 0.4f;
                if (now && !high)
                    marks.push_back(delivered + i);
                high = now;
            }
            delivered += n;
        }
        QVERIFY(!feed.failed());

        // Played out, it lasted the recording's hour, slowed by the tempo,
        // and the place counted at its end is the recording's end.
        const double heardMs = double(delivered) * 1000 / outRate;
        const double expectedMs = double(kHourMs) * 100 / tempo;
        QVERIFY2(std::abs(heardMs - expectedMs) <= 1.0,
                 qPrintable(QStringLiteral("%1 ms heard for %2 ms").arg(heardMs, 0, 'f', 3).arg(expectedMs)));
        QVERIFY2(std::abs(feed.reachedMs(delivered) - kHourMs) <= 1,
                 qPrintable(QString::number(feed.reachedMs(delivered))));

        if (tempo != 100)
            return; // a stretch moves a short mark within its overlap: the length tells
        // Every mark comes out at its moment, and the place counted when it is
        // heard is its place in the recording.
        QCOMPARE(marks.size(), size_t(kHourMs / kMarkEveryMs));
        for (size_t k = 0; k < marks.size(); ++k) {
            const std::int64_t markMs = 1000 + std::int64_t(k) * kMarkEveryMs;
            const double outMs = double(marks[k]) * 1000 / outRate;
            QVERIFY2(std::abs(outMs - double(markMs)) <= 1.0,
                     qPrintable(QStringLiteral("mark %1 at %2 ms").arg(markMs).arg(outMs, 0, 'f', 3)));
            QVERIFY2(std::abs(feed.reachedMs(marks[k]) - markMs) <= 1,
                     qPrintable(QStringLiteral("mark %1 counted at %2").arg(markMs).arg(feed.reachedMs(marks[k]))));
        }
    }
};

QTEST_GUILESS_MAIN(MediaRateTest)
#include "media_rate_test.moc"
