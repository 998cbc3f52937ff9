#pragma once
// The strip that shows a recording: its loudness from start to end, the
// played position as a line and a mark at each stamp of the notes. A click
// asks to play from the time under it. A screen reader reads it as a slider
// whose value is the played position in seconds.
#include <QAbstractSlider>
#include <cstdint>
#include <functional>
#include <vector>

namespace platform {
class RecordingSummary;
}

class WaveformStrip : public QAbstractSlider {
    Q_OBJECT
public:
    static constexpr int StripHeight = 48;

    explicit WaveformStrip(const platform::RecordingSummary& summary, QWidget* parent = nullptr);

    // The recording's length; 0 when none is open (the strip stands empty).
    void setLength(std::int32_t ms);
    std::int32_t length() const { return lengthMs_; }
    void setPosition(std::int32_t ms);
    std::int32_t position() const { return positionMs_; }
    // The stamps' times in seconds, in any order.
    void setStamps(std::vector<std::int32_t> secs);
    // More of the summary is ready: paints the part that is new.
    void summaryGrown();

    // The time in milliseconds under a point of the strip.
    std::int32_t timeAt(int x) const;
    // Runs, guarded, when the strip is clicked, with timeAt() of the click.
    std::function<void(std::int32_t ms)> onPlayFrom;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Device-pixel column of a time, and the logical rectangle that holds it.
    int columnOf(std::int64_t ms) const;
    QRect columnRect(int column, int widthInColumns) const;
    int columns() const;

    const platform::RecordingSummary& summary_;
    std::int32_t lengthMs_ = 0;
    std::int32_t positionMs_ = 0;
    std::vector<std::int32_t> stamps_;
    std::int64_t paintedSteps_ = 0; // steps of the summary asked to be painted
};
