#pragma once
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace platform {

// The four forms of message box the programs use.
enum class BoxKind { Plain, Information, Error, Confirmation };
// YesNoOrClose shows the same Ja and Nej as YesNo, for a question whose
// "Nej" destroys something: closing that box without its buttons is an
// answer of its own, so a box merely put away destroys nothing.
enum class Buttons { Ok, YesNo, YesNoOrClose };
// A box closed without its buttons (the title bar's X, Escape) gives the
// answer that keeps things as they are: No for YesNo, Ok for OK, Closed for
// YesNoOrClose. So a question that guards unsaved text keeps it, and no
// answer a box cannot give exists for tests to script.
enum class Answer { Ok, Yes, No, Closed };

struct FileDialogRequest {
    QString title;
    QString filter;        // "Text files|*.txt|All files|*.*"
    QString defaultSuffix; // added when the typed name has none
    QString directory;     // initial folder
    QString fileName;      // suggested name
};

// Every box and file dialog goes through here, so that tests can record
// what was shown and answer as scripted.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // The text is plain and shown exactly, "&" and "<" included.
    virtual Answer box(BoxKind kind, const QString& title, const QString& text, Buttons buttons) = 0;
    // A program's own fixed text in which "&" marks a letter shown underlined,
    // as in the menu captions it names; never for text that quotes the user's.
    virtual Answer accessLetterBox(BoxKind kind, const QString& title, const QString& text, Buttons buttons)
    {
        return box(kind, title, text, buttons);
    }
    virtual std::optional<QString> openFile(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> saveFile(const FileDialogRequest& request) = 0;
};

// The dialogs in force: the Qt ones unless a test installed its own.
Dialogs& dialogs();
// Installs a replacement (nullptr restores the Qt dialogs); the caller keeps ownership.
void setDialogs(Dialogs* replacement);

// The window a box belongs to: the program's topmost visible one, so that a
// box rises above a window that stays on top (Zorvell's splash) and shows
// even before any window is active. Null when none is shown.
QWidget* ownerWindow();

// The application's title, the caption of every box.
QString applicationTitle();

void showMessage(const QString& text);
void showInformation(const QString& text);
// The information box for a fixed text whose "&" marks underlined letters.
void showInformationWithAccessLetters(const QString& text);
void showError(const QString& text);
// Confirmation box with Ja and Nej; true only for Ja.
bool askYesNo(const QString& text, BoxKind kind = BoxKind::Confirmation);
// Confirmation box with Ja and Nej that tells a box closed without them
// (Answer::Closed) from "Nej".
Answer askYesNoOrClose(const QString& text);

} // namespace platform
