/*
 * Draws a recording's loudness by device-pixel columns, with the stamps and the played position on
 * top, and turns a left click into a time. columnOf() makes a column of a time, and columnRect()
 * makes a column the logical area to repaint. Everything scales with the length: at 0 just the
 * background is painted and clicks are ignored. The summary is held by reference and must outlive
 * the strip.
 */
#include "waveform_strip.h"

#include "platform/guard.h"
#include "platform/recording_summary.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {
// The marks and the line are a whole number of device pixels wide, at least
// one, so they stay sharp at every scale.
int lineWidth(qreal dpr) { return std::max(1, int(std::lround(dpr))); }
} // namespace

WaveformStrip::WaveformStrip(const platform::RecordingSummary& summary, QWidget* parent)
    : QAbstractSlider(parent), summary_(summary)
{
    setObjectName(QStringLiteral("WaveformStrip"));
    setAccessibleName(QStringLiteral("Vågform"));
    setOrientation(Qt::Horizontal);
    // It adds nothing to the keyboard's way through the window.
    setFocusPolicy(Qt::NoFocus);
    setRange(0, 0);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::PointingHandCursor);
}

int WaveformStrip::columns() const { return int(std::lround(width() * devicePixelRatioF())); }

int WaveformStrip::columnOf(std::int64_t ms) const
{
    // Guards the division below. With 1000 columns and 60000 ms, 30000 ms gives column 500; 60000
    // ms would give 1000 and is clamped to 999, the last one.
    if (lengthMs_ <= 0)
        return 0;
    return int(std::clamp<std::int64_t>(ms * columns() / lengthMs_, 0, std::max(0, columns() - 1)));
}

QRect WaveformStrip::columnRect(int column, int widthInColumns) const
{
    // Rounding outwards plus a pixel on each side covers fractional scales: at 1.5, column 100
    // with width 2 gives 65 to 69.
    const qreal dpr = devicePixelRatioF();
    const int left = int(std::floor(column / dpr)) - 1;
    const int right = int(std::ceil((column + widthInColumns) / dpr)) + 1;
    return QRect(left, 0, right - left, height());
}

void WaveformStrip::setLength(std::int32_t ms)
{
    lengthMs_ = std::max<std::int32_t>(ms, 0);
    setRange(0, lengthMs_ / 1000);
    paintedSteps_ = 0;
    update();
}

void WaveformStrip::setPosition(std::int32_t ms)
{
    // Taken before the position changes: the old column must be repainted too, or its line would
    // stay behind.
    const int before = columnOf(positionMs_);
    positionMs_ = std::clamp<std::int32_t>(ms, 0, lengthMs_);
    setValue(positionMs_ / 1000);
    const int after = columnOf(positionMs_);
    if (after == before)
        return;
    const int w = lineWidth(devicePixelRatioF());
    update(columnRect(before, w));
    update(columnRect(after, w));
}

void WaveformStrip::setStamps(std::vector<std::int32_t> secs)
{
    std::sort(secs.begin(), secs.end());
    secs.erase(std::unique(secs.begin(), secs.end()), secs.end());
    if (secs == stamps_)
        return;
    stamps_ = std::move(secs);
    update();
}

void WaveformStrip::summaryGrown()
{
    const std::int64_t steps = summary_.steps();
    const std::int64_t ready = summary_.ready();
    if (steps <= 0 || lengthMs_ <= 0 || ready == paintedSteps_)
        return;
    // The start rounds down and the end up, so partly covered columns count. With 1000 steps on
    // 300 columns, growing from 10 to 15 gives 3 and 5: columns 3 and 4.
    const int from = int(paintedSteps_ * columns() / steps);
    const int to = int((ready * columns() + steps - 1) / steps);
    paintedSteps_ = ready;
    update(columnRect(from, std::max(1, to - from)));
}

std::int32_t WaveformStrip::timeAt(int x) const
{
    if (width() <= 0)
        return 0;
    return std::int32_t(std::clamp<std::int64_t>(std::int64_t(x) * lengthMs_ / width(), 0, lengthMs_));
}

void WaveformStrip::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    const QColor ground = palette().color(QPalette::Base);
    const QColor loudness = palette().color(QPalette::Highlight);
    const QColor line = palette().color(QPalette::Text);
    const QColor mark(0xd0, 0x40, 0x00);
    p.fillRect(event->rect(), ground);
    if (lengthMs_ <= 0)
        return;

    // Drawn in device pixels: one column of loudness for each.
    const qreal dpr = devicePixelRatioF();
    p.scale(1 / dpr, 1 / dpr);
    const int all = columns();
    const int h = int(std::lround(height() * dpr));
    const int first = std::max(0, int(std::floor(event->rect().left() * dpr)));
    // QRect::right() is the last pixel inside, hence the added one.
    const int last = std::min(all, int(std::ceil((event->rect().right() + 1) * dpr)));
    const std::int64_t steps = summary_.steps();
    const int middle = h / 2;
    const int reach = std::max(1, middle - 2);
    if (steps > 0) {
        for (int x = first; x < last; ++x) {
            const std::int64_t from = std::int64_t(x) * steps / all;
            // With fewer steps than columns the range could be empty, so it holds at least one
            // step: 100 steps on 300 columns give step 0 to columns 0, 1 and 2.
            const std::int64_t to = std::max(from + 1, std::int64_t(x + 1) * steps / all);
            // Later columns start at the same step or further on, so none of them is ready either.
            if (from >= summary_.ready())
                break;
            const int half = summary_.peakOf(from, to) * reach / 255;
            p.fillRect(x, middle - half, 1, 2 * half + 1, loudness);
        }
    }
    const int w = lineWidth(dpr);
    const int tick = std::max(w * 3, h / 5);
    for (const std::int32_t secs : stamps_) {
        const std::int64_t ms = std::int64_t(secs) * 1000;
        if (ms < 0 || ms > lengthMs_)
            continue;
        const int x = columnOf(ms);
        if (x + w < first || x > last)
            continue;
        p.fillRect(x, 0, w, tick, mark);
        p.fillRect(x, h - tick, w, tick, mark);
    }
    // Drawn last, so that loudness and marks do not cover the line.
    const int at = columnOf(positionMs_);
    p.fillRect(at, 0, w, h, line);
}

void WaveformStrip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || lengthMs_ <= 0) {
        event->ignore();
        return;
    }
    event->accept();
    const std::int32_t ms = timeAt(int(event->position().x()));
    if (onPlayFrom)
        platform::guarded([this, ms] { onPlayFrom(ms); });
}
