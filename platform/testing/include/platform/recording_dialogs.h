#pragma once
#include "platform/dialogs.h"
#include <deque>
#include <vector>

namespace platform {

// Test stand-in for the dialogs: records each box and file dialog and
// answers from a script. Installs itself for its lifetime.
class RecordingDialogs : public Dialogs {
public:
    struct Shown {
        BoxKind kind;
        QString title;
        QString text;
        Buttons buttons;
        bool accessLetters = false; // "&" shown as an underline
    };

    RecordingDialogs() { setDialogs(this); }
    ~RecordingDialogs() override { setDialogs(nullptr); }

    Answer box(BoxKind kind, const QString& title, const QString& text, Buttons buttons) override
    {
        shown.push_back({kind, title, text, buttons});
        if (!answers.empty()) {
            Answer a = answers.front();
            answers.pop_front();
            // A script must not depend on an answer the real box cannot give.
            if (!canGive(buttons, a))
                qFatal("scripted answer %d for a box that cannot give it: %s", int(a), qPrintable(text));
            return a;
        }
        return buttons == Buttons::Ok ? Answer::Ok : Answer::Yes;
    }
    Answer accessLetterBox(BoxKind kind, const QString& title, const QString& text, Buttons buttons) override
    {
        const Answer a = box(kind, title, text, buttons);
        shown.back().accessLetters = true;
        return a;
    }
    std::optional<QString> openFile(const FileDialogRequest& request) override
    {
        fileRequests.push_back(request);
        return takeFile();
    }
    std::optional<QString> saveFile(const FileDialogRequest& request) override
    {
        fileRequests.push_back(request);
        return takeFile();
    }

    QStringList texts() const
    {
        QStringList out;
        for (const auto& s : shown)
            out << s.text;
        return out;
    }

    std::vector<Shown> shown;
    std::deque<Answer> answers;                   // next box answers; Ja/OK when empty. Closing
                                                  // a box with X or Escape is scripted as Nej/OK,
                                                  // or Closed for YesNoOrClose.
    std::deque<std::optional<QString>> files;     // next file dialogs; cancelled when empty
    std::vector<FileDialogRequest> fileRequests;

private:
    static bool canGive(Buttons buttons, Answer a)
    {
        switch (buttons) {
        case Buttons::Ok: return a == Answer::Ok;
        case Buttons::YesNo: return a == Answer::Yes || a == Answer::No;
        case Buttons::YesNoOrClose: return a != Answer::Ok;
        }
        return false;
    }

    std::optional<QString> takeFile()
    {
        std::optional<QString> f;
        if (!files.empty()) {
            f.swap(files.front());
            files.pop_front();
        }
        return f;
    }
};

} // namespace platform
