// Loaded into a program with LD_PRELOAD by startup_bench. At the first paint
// of any widget it lets that widget paint, prints one line
//   <peak RSS kB> <threads> <child processes running>
// and ends the process at once, so nothing the program does afterwards
// (further windows, writing settings at exit) counts or happens.
#include "child_processes.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

long statusField(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::atol(line.c_str() + prefix.size());
    return -1;
}

class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        // The painting itself belongs to the time before the first paint.
        static_cast<QObject*>(watched)->event(event);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("%ld %ld %d\n", usage.ru_maxrss, statusField("Threads"), childProcesses(getpid()));
        std::fflush(stdout);
        std::_Exit(0);
    }
};

void watchFirstPaint() { QCoreApplication::instance()->installEventFilter(new FirstPaint); }

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchFirstPaint)
