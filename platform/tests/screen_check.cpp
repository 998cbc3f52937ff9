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
    std::vector<char> trailMask(std::size_t(shot.width()) * shot.height());
    for (int y = fromRow; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            trailMask[std::size_t(y) * shot.width() + x] = isTrailColour(shot.pixel(x, y)) && onBlack(x, y);
    auto isTrail = [&](int x, int y) { return trailMask[std::size_t(y) * shot.width() + x] != 0; };

    int trail = 0, broken = 0;
    for (int y = fromRow; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            if (!isTrail(x, y))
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
    // How far each trail pixel's colour reaches along its row and along its
    // column.
    const auto index = [&](QPoint p) { return std::size_t(p.y()) * shot.width() + p.x(); };
    std::vector<int> rowReach(trailMask.size()), columnReach(trailMask.size());
    auto measure = [&](int length, auto at, std::vector<int>& reach) {
        int run = 0;
        QRgb colour = 0;
        for (int i = 0; i <= length; ++i) {
            const bool trail = i < length && isTrail(at(i).x(), at(i).y());
            const QRgb c = trail ? shot.pixel(at(i)) : 0;
            if (trail && c == colour && run > 0) {
                ++run;
                continue;
            }
            for (int j = i - run; j < i; ++j)
                reach[index(at(j))] = run;
            run = trail ? 1 : 0;
            colour = c;
        }
    };
    for (int y = fromRow; y < shot.height(); ++y)
        measure(shot.width(), [y](int x) { return QPoint(x, y); }, rowReach);
    for (int x = 0; x < shot.width(); ++x)
        measure(shot.height() - fromRow, [x, fromRow](int i) { return QPoint(x, fromRow + i); }, columnReach);

    // Across a trail: runs of its colour along rows and along columns. Runs
    // along the trail are long; every short one is its width. A run counts only
    // with black on both ends: one that ends at text, a picture or another
    // trail was cut short by what lies beside it, not drawn narrow. And only
    // where the trail goes on at right angles from every pixel of the run: the
    // stub of a head that turned and stopped a pixel later is no cross-section.
    std::map<int, int> widths;
    const QRgb black = qRgb(0, 0, 0);
    auto scan = [&](int length, auto at, const std::vector<int>& onwards) {
        int run = 0;
        QRgb colour = 0;
        for (int i = 0; i <= length; ++i) {
            const bool trail = i < length && isTrail(at(i).x(), at(i).y());
            const QRgb c = trail ? shot.pixel(at(i)) : 0;
            if (trail && c == colour) {
                ++run;
                continue;
            }
            const int start = i - run;
            const bool openBefore = start > 0 && shot.pixel(at(start - 1)) == black;
            const bool openAfter = i < length && shot.pixel(at(i)) == black;
            bool crossSection = true;
            for (int j = start; crossSection && j < i; ++j)
                crossSection = onwards[index(at(j))] >= 3 * k;
            if (run > 0 && run < 3 * k && openBefore && openAfter && crossSection)
                ++widths[run];
            run = trail ? 1 : 0;
            colour = c;
        }
    };
    for (int y = fromRow; y < shot.height(); ++y)
        scan(shot.width(), [y](int x) { return QPoint(x, y); }, columnReach);
    for (int x = 0; x < shot.width(); ++x)
        scan(shot.height() - fromRow, [x, fromRow](int i) { return QPoint(x, fromRow + i); }, rowReach);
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
