#pragma once
// What the Quorana benchmarks over long recordings set up first: the
// application, the recordings' length from the first argument (minutes, 120
// when not given), a folder for them, and boxes answered by themselves.
#include "platform/recording_dialogs.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

// Named before anything else is made: a temporary folder takes its name.
class QuoranaApplication : public QApplication {
public:
    QuoranaApplication(int& argc, char** argv) : QApplication(argc, argv) { setApplicationName("Quorana"); }
};

struct LongRecordingRun {
    LongRecordingRun(int& argc, char** argv)
        : app(argc, argv), minutes(argc > 1 ? std::atof(argv[1]) : 120.0), seconds(int(minutes * 60))
    {
    }

    // Prints each box shown so far, and forgets them.
    void printBoxes()
    {
        for (const QString& text : dialogs.texts())
            std::printf("  box: %s\n", qPrintable(text));
        dialogs.shown.clear();
    }

    QuoranaApplication app; // first: the rest reads its arguments
    const double minutes;
    const int seconds;
    QTemporaryDir dir;
    platform::RecordingDialogs dialogs; // a box would block a headless run
};
