#pragma once
// The lesson both Quorana benchmarks open: notes whose first line links a
// long recording, with three stamps in them, and a stamp double-clicked as a
// user does it.
#include "frm_main.h"

#include <QFile>
#include <QTextBlock>
#include <QTextCursor>

#include <SDL.h>

#include <array>

inline QString stamp(int secs)
{
    return QString::asprintf("%02d:%02d:%02d", secs / 3600, secs / 60 % 60, secs % 60);
}

// Near the start, the middle and the end of a recording of `seconds`, each 1 s
// before a silence (the test signal falls silent at 5 s past each ten), so the
// tone heard from a stamp lasts 1000 ms when playback starts exactly there.
inline std::array<int, 3> lessonStamps(int seconds)
{
    return {64, (seconds / 2) / 10 * 10 + 4, (seconds - 10) / 10 * 10 + 4};
}

// Writes the notes to `notesFile`: the link to `sound`, then one line a stamp.
inline void writeLesson(const QString& notesFile, const QString& sound, const std::array<int, 3>& stamps)
{
    QString notes = "LJUDFIL=" + sound + "\r\n";
    for (int s : stamps)
        notes += stamp(s) + " - avsnitt\r\n";
    QFile f(notesFile);
    if (!f.open(QIODevice::WriteOnly) || f.write(notes.toLatin1()) != notes.size())
        qFatal("cannot write the lesson %s", qPrintable(notesFile));
}

// Double-clicks the stamp of `secs` in the notes; gives the performance
// counter at the click.
inline Uint64 doubleClickStamp(TfrmMain& form, int secs)
{
    const QTextBlock line = form.Memo1->document()->findBlock(form.Memo1->text().indexOf(stamp(secs)));
    QTextCursor at(line);
    at.setPosition(line.position() + 1);
    form.Memo1->selectRunAt(at);
    const Uint64 clicked = SDL_GetPerformanceCounter();
    form.Memo1DblClick();
    return clicked;
}
