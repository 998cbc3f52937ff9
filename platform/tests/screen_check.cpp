// Reads screenshots of the programs taken at several screen scales and checks
// what a high-density screen must show. Used by hidpi_screens.sh.
//   screen_check sharp SHOT1 SHOT2 X Y W H
//       The rectangle (pixels of SHOT1) is drawn afresh at twice the size in
//       SHOT2, not blown up pixel by pixel: enough of its pixels differ from
//       a doubled SHOT1.
//   screen_check frame SHOT
//       Prints the first row holding a long run of pure white (the top of
//       Zorvell's arena frame).
//   screen_check blocks SHOT K FROM_ROW
//       Below FROM_ROW, every pure red or green pixel of a trail lies in a
//       uniform K×K block on the K grid, and every trail is K pixels across.
//       Red or green near any other colour than black is text (the teleport
//       label takes the colour of a head that crosses it), not a trail.
#include <QCoreApplication>
#include <QImage>

#include <cstdio>
#include <map>
#include <vector>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: screen_check sharp SHOT1 SHOT2 X Y W H | frame SHOT | blocks SHOT K FROM_ROW\n");
    return 2;
}

QImage load(const char* path)
{
    QImage img(QString::fromLocal8Bit(path));
    if (img.isNull())
        std::fprintf(stderr, "cannot read %s\n", path);
    return img.convertToFormat(QImage::Format_RGB32);
}

int sharp(const QImage& one, const QImage& two, const QRect& area)
{
    if (!one.rect().contains(area) || !two.rect().contains(QRect(area.topLeft() * 2, area.size() * 2))) {
        std::fprintf(stderr, "the rectangle lies outside the screenshots\n");
        return 1;
    }
    int differing = 0;
    for (int y = 0; y < area.height() * 2; ++y)
        for (int x = 0; x < area.width() * 2; ++x) {
            const QPoint at = area.topLeft() * 2 + QPoint(x, y);
            differing += two.pixel(at) != one.pixel(at.x() / 2, at.y() / 2);
        }
    const int all = area.width() * area.height() * 4;
    std::printf("%d of %d pixels differ from the doubled 1x picture\n", differing, all);
    // Edges of text and of drawn shapes: a few in a hundred at least.
    return differing * 50 >= all ? 0 : 1;
}

int frame(const QImage& shot)
{
    for (int y = 0; y < shot.height(); ++y) {
        int run = 0;
        for (int x = 0; x < shot.width(); ++x) {
            run = shot.pixel(x, y) == qRgb(255, 255, 255) ? run + 1 : 0;
            if (run >= 100) {
                std::printf("%d\n", y);
                return 0;
            }
        }
    }
    std::fprintf(stderr, "no arena frame\n");
    return 1;
}

bool isTrailColour(QRgb c) { return c == qRgb(255, 0, 0) || c == qRgb(0, 255, 0); }

int blocks(const QImage& shot, int k, int fromRow)
{
    const int r = 3 * k + 1;
    auto onBlack = [&](int x, int y) {
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                const QPoint p(x + dx, y + dy);
                if (!shot.rect().contains(p))
                    continue;
                const QRgb c = shot.pixel(p);
                if (c != qRgb(0, 0, 0) && !isTrailColour(c))
                    return false;
            }
        return true;
    };
    const auto index = [&](QPoint p) { return std::size_t(p.y()) * shot.width() + p.x(); };
    std::vector<char> trailMask(std::size_t(shot.width()) * shot.height());
    for (int y = fromRow; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            trailMask[index({x, y})] = isTrailColour(shot.pixel(x, y)) && onBlack(x, y);
    auto isTrail = [&](QPoint p) { return trailMask[index(p)] != 0; };

    int trail = 0, broken = 0;
    for (int y = fromRow; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            if (!isTrail({x, y}))
                continue;
            const QRgb c = shot.pixel(x, y);
            ++trail;
            const int bx = x - x % k, by = y - y % k;
            bool uniform = by >= fromRow && bx + k <= shot.width() && by + k <= shot.height();
            for (int dy = 0; uniform && dy < k; ++dy)
                for (int dx = 0; uniform && dx < k; ++dx)
                    uniform = shot.pixel(bx + dx, by + dy) == c;
            if (!uniform && ++broken <= 5)
                std::fprintf(stderr, "trail pixel at %d,%d is not in a whole %dx%d block\n", x, y, k, k);
        }
    // Every run of one trail colour along a line of `length` pixels at(0),
    // at(1)...: visit(start, end), end one past the run. Lines are the rows
    // and the columns below the frame's top.
    auto forEachRun = [&](int length, auto at, auto visit) {
        for (int i = 0; i < length;) {
            if (!isTrail(at(i))) {
                ++i;
                continue;
            }
            const QRgb colour = shot.pixel(at(i));
            int end = i + 1;
            while (end < length && isTrail(at(end)) && shot.pixel(at(end)) == colour)
                ++end;
            visit(i, end);
            i = end;
        }
    };
    auto alongRows = [&](auto visitLine) {
        for (int y = fromRow; y < shot.height(); ++y)
            visitLine(shot.width(), [y](int x) { return QPoint(x, y); });
    };
    auto alongColumns = [&](auto visitLine) {
        for (int x = 0; x < shot.width(); ++x)
            visitLine(shot.height() - fromRow, [x, fromRow](int i) { return QPoint(x, fromRow + i); });
    };

    // How far each trail pixel's colour reaches along its row and along its column.
    std::vector<int> rowReach(trailMask.size()), columnReach(trailMask.size());
    auto measureInto = [&](std::vector<int>& reach) {
        return [&](int length, auto at) {
            forEachRun(length, at, [&](int start, int end) {
                for (int j = start; j < end; ++j)
                    reach[index(at(j))] = end - start;
            });
        };
    };
    alongRows(measureInto(rowReach));
    alongColumns(measureInto(columnReach));

    // Across a trail: runs of its colour along rows and along columns. Runs
    // along the trail are long; every short one is its width. A run counts only
    // with black on both ends: one that ends at text, a picture or another
    // trail was cut short by what lies beside it, not drawn narrow. And only
    // where the trail goes on at right angles from every pixel of the run: the
    // stub of a head that turned and stopped a pixel later is no cross-section.
    std::map<int, int> widths;
    const QRgb black = qRgb(0, 0, 0);
    auto countWidths = [&](const std::vector<int>& onwards) {
        return [&](int length, auto at) {
            forEachRun(length, at, [&](int start, int end) {
                const int run = end - start;
                const bool openBefore = start > 0 && shot.pixel(at(start - 1)) == black;
                const bool openAfter = end < length && shot.pixel(at(end)) == black;
                bool crossSection = true;
                for (int j = start; crossSection && j < end; ++j)
                    crossSection = onwards[index(at(j))] >= 3 * k;
                if (run < 3 * k && openBefore && openAfter && crossSection)
                    ++widths[run];
            });
        };
    };
    alongRows(countWidths(columnReach));
    alongColumns(countWidths(rowReach));
    std::printf("%d trail pixels, %d outside whole blocks; trail widths:", trail, broken);
    for (const auto& [width, times] : widths)
        std::printf(" %d (%d times)", width, times);
    std::printf("\n");
    if (trail < 20 * k * k) {
        std::fprintf(stderr, "too little trail to judge\n");
        return 1;
    }
    return broken == 0 && widths.size() == 1 && widths.begin()->first == k ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : QString();
    if (mode == QLatin1String("sharp") && argc == 8) {
        const QImage one = load(argv[2]), two = load(argv[3]);
        if (one.isNull() || two.isNull())
            return 1;
        return sharp(one, two, QRect(atoi(argv[4]), atoi(argv[5]), atoi(argv[6]), atoi(argv[7])));
    }
    if (mode == QLatin1String("frame") && argc == 3) {
        const QImage shot = load(argv[2]);
        return shot.isNull() ? 1 : frame(shot);
    }
    if (mode == QLatin1String("blocks") && argc == 5) {
        const QImage shot = load(argv[2]);
        return shot.isNull() ? 1 : blocks(shot, atoi(argv[3]), atoi(argv[4]));
    }
    return usage();
}
