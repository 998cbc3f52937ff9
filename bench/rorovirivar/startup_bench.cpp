// Prints how long Rorovirivar's window takes from process start to its first
// paint, and the peak memory then, beside a minimal Qt window built the same
// way (a form with a menu and one edit field). Each run is a fresh process.
//   rorovirivar_startup_bench [runs]     (under a real X server or offscreen)
#include "omvandlare.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

// Ends the process at the first paint of the watched widget, printing the
// time since `clock` started and the peak resident memory.
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget* widget, const QElapsedTimer& clock) : clock_(clock) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !done_) {
            done_ = true;
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            std::printf("%lld %ld\n", static_cast<long long>(clock_.nsecsElapsed() / 1000), usage.ru_maxrss);
            std::fflush(stdout);
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return false;
    }

private:
    const QElapsedTimer& clock_;
    bool done_ = false;
};

int child(int argc, char* argv[], bool minimal)
{
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Rorovirivar"));
    std::unique_ptr<platform::Form> form;
    if (minimal) {
        form = std::make_unique<platform::Form>();
        platform::MainMenu menu;
        menu.add(QStringLiteral("Hjälp")).add(QStringLiteral("Om..."));
        form->setMainMenu(menu);
        new QLineEdit(&form->surface());
        form->setClientSize(634, 418);
    } else {
        form = std::make_unique<TForm1>();
    }
    FirstPaint watch(&form->surface(), clock);
    form->show();
    return QApplication::exec();
}

struct Figures {
    std::vector<double> ms;     // launch to first paint, as the parent sees it
    std::vector<long> peakKb;
};

Figures measure(const QString& self, const QString& mode, int runs)
{
    Figures f;
    for (int i = 0; i < runs; ++i) {
        QProcess process;
        QElapsedTimer clock;
        clock.start();
        process.start(self, {mode});
        process.waitForReadyRead(10000);
        const double ms = clock.nsecsElapsed() / 1e6;
        const QList<QByteArray> fields = process.readLine().trimmed().split(' ');
        process.waitForFinished(10000);
        if (fields.size() == 2) {
            f.ms.push_back(ms);
            f.peakKb.push_back(fields[1].toLong());
        }
    }
    return f;
}

template <class T>
T median(std::vector<T> v)
{
    if (v.empty())
        return T();
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc > 1 && (qstrcmp(argv[1], "minimal") == 0 || qstrcmp(argv[1], "converter") == 0))
        return child(argc, argv, qstrcmp(argv[1], "minimal") == 0);

    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    QCoreApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    const Figures minimal = measure(self, QStringLiteral("minimal"), runs);
    const Figures converter = measure(self, QStringLiteral("converter"), runs);
    const double minimalMs = median(minimal.ms), converterMs = median(converter.ms);
    const long minimalKb = median(minimal.peakKb), converterKb = median(converter.peakKb);
    std::printf("first paint, median of %d launches (platform %s):\n", runs, qgetenv("QT_QPA_PLATFORM").constData());
    std::printf("  minimal window  %7.1f ms  peak %6ld kB\n", minimalMs, minimalKb);
    std::printf("  Rorovirivar     %7.1f ms  peak %6ld kB\n", converterMs, converterKb);
    if (minimalMs > 0 && minimalKb > 0)
        std::printf("  ratio           %7.2f      %7.2f\n", converterMs / minimalMs, double(converterKb) / minimalKb);
    return 0;
}
