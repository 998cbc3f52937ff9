#include "platform/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSpacerItem>
#include <QTimer>

namespace platform {
namespace {

// "Text files|*.txt|All files|*.*" -> "Text files (*.txt);;All files (*.*)"
QString qtFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << QStringLiteral("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')));
    return out.join(QStringLiteral(";;"));
}

// "&" before a letter as an underline of it, as in a menu caption; "&&" is one "&".
QString withAccessLetters(const QString& text)
{
    QString html;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;
            html += text[i] == QLatin1Char('&') ? QStringLiteral("&amp;")
                                                 : QStringLiteral("<u>") + QString(text[i]).toHtmlEscaped() + QStringLiteral("</u>");
        } else {
            html += QString(text[i]).toHtmlEscaped();
        }
    }
    return QStringLiteral("<qt>") + html.replace(QLatin1Char('\n'), QStringLiteral("<br>")) + QStringLiteral("</qt>");
}

bool staysOnTop(const QWidget* w) { return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

// A box at least as wide as its caption needs beside the window manager's
// icon and buttons: a short message must not cut the program's name.
void fitCaption(QMessageBox& box, const QString& title)
{
    constexpr int titleBarButtons = 120;
    QFont captionFont = box.font();
    captionFont.setBold(true);
    const int wanted = QFontMetrics(captionFont).horizontalAdvance(title) + titleBarButtons;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

// Qt's file dialog keeps its history and last folder in a QtProject.conf of
// the user's. The programs keep no settings of Qt's: its user settings go to
// a folder that cannot exist, so nothing is read or written.
void keepNoQtSettings()
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null/no-settings"));
}

// Shows the box above its owner, and above every window that stays on top
// when its owner does, and gives it the keyboard even when no window of the
// program is active yet (a box during start-up, under the splash).
void raiseAndActivate(QWidget& box, QWidget* owner)
{
    if (owner && staysOnTop(owner))
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    QTimer::singleShot(0, &box, [&box] {
        box.raise();
        box.activateWindow();
    });
}

// Whether a box was closed without its buttons: by Escape, the title bar's
// X or the window manager. The box itself reports those as a click of its
// escape button, so it is watched for them before it handles them.
class ClosedUnansweredWatch : public QObject {
public:
    explicit ClosedUnansweredWatch(QMessageBox& box)
        : box_(box)
    {
        box.installEventFilter(this);
    }
    bool closedUnanswered() const { return closedUnanswered_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // A button's click closes the box too; that close is its answer.
        if (box_.clickedButton())
            return false;
        if (event->type() == QEvent::Close
            || (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel)))
            closedUnanswered_ = true;
        return false;
    }

private:
    QMessageBox& box_;
    bool closedUnanswered_ = false;
};

class QtDialogs : public Dialogs {
public:
    Answer box(BoxKind kind, const QString& title, const QString& text, Buttons buttons) override
    {
        // Plain text, shown exactly: a file name with "&" or a quoted "<b>"
        // is no markup and no access letter.
        return show(kind, title, text, Qt::PlainText, buttons);
    }

    Answer accessLetterBox(BoxKind kind, const QString& title, const QString& text, Buttons buttons) override
    {
        return show(kind, title, withAccessLetters(text), Qt::RichText, buttons);
    }

    std::optional<QString> openFile(const FileDialogRequest& r) override
    {
        return fileDialog(r, QFileDialog::AcceptOpen);
    }

    std::optional<QString> saveFile(const FileDialogRequest& r) override
    {
        return fileDialog(r, QFileDialog::AcceptSave);
    }

private:
    static Answer show(BoxKind kind, const QString& title, const QString& text, Qt::TextFormat format, Buttons buttons)
    {
        QWidget* owner = ownerWindow();
        QMessageBox box(owner);
        raiseAndActivate(box, owner);
        box.setWindowTitle(title);
        box.setTextFormat(format);
        box.setText(text);
        switch (kind) {
        case BoxKind::Plain: box.setIcon(QMessageBox::NoIcon); break;
        case BoxKind::Information: box.setIcon(QMessageBox::Information); break;
        case BoxKind::Error: box.setIcon(QMessageBox::Critical); break;
        case BoxKind::Confirmation: box.setIcon(QMessageBox::Question); break;
        }
        QPushButton* yes = nullptr;
        QPushButton* no = nullptr;
        if (buttons != Buttons::Ok) {
            yes = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
            no = box.addButton(QStringLiteral("&Nej"), QMessageBox::NoRole);
            box.setDefaultButton(yes);
            box.setEscapeButton(no); // also what the title bar's X gives
        } else {
            box.setDefaultButton(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole));
        }
        // Last: setting the icon or a button lays the box out anew.
        fitCaption(box, title);
        const ClosedUnansweredWatch watch(box);
        box.exec();
        if (buttons == Buttons::Ok)
            return Answer::Ok;
        if (buttons == Buttons::YesNoOrClose && watch.closedUnanswered())
            return Answer::Closed;
        return box.clickedButton() == yes ? Answer::Yes : Answer::No;
    }

    // Opening takes an existing file; saving, any name.
    static std::optional<QString> fileDialog(const FileDialogRequest& r, QFileDialog::AcceptMode mode)
    {
        keepNoQtSettings();
        QFileDialog dlg(ownerWindow(), r.title, r.directory, qtFilter(r.filter));
        raiseAndActivate(dlg, dlg.parentWidget());
        dlg.setAcceptMode(mode);
        dlg.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (!r.defaultSuffix.isEmpty())
            dlg.setDefaultSuffix(r.defaultSuffix);
        if (!r.fileName.isEmpty())
            dlg.selectFile(r.fileName);
        dlg.setLabelText(QFileDialog::Accept, mode == QFileDialog::AcceptSave ? QStringLiteral("&Spara") : QStringLiteral("Ö&ppna"));
        dlg.setLabelText(QFileDialog::Reject, QStringLiteral("Avbryt"));
        // Qt's Swedish texts leave this one in English.
        dlg.setLabelText(QFileDialog::LookIn, QStringLiteral("Leta i:"));
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return std::nullopt;
        return dlg.selectedFiles().constFirst();
    }
};

QtDialogs& qtDialogs()
{
    static QtDialogs instance;
    return instance;
}

Dialogs* current = nullptr;

} // namespace

QWidget* ownerWindow()
{
    // A modal window in front is the topmost; then one that stays on top
    // (the splash, the about box), then the active window, then any shown.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    QWidget* shown = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)
            continue;
        if (staysOnTop(w))
            return w;
        shown = w;
    }
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return shown;
}

Dialogs& dialogs() { return current ? *current : qtDialogs(); }
void setDialogs(Dialogs* replacement) { current = replacement; }

QString applicationTitle()
{
    const QString title = QGuiApplication::applicationDisplayName();
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

void showMessage(const QString& text) { dialogs().box(BoxKind::Plain, applicationTitle(), text, Buttons::Ok); }
void showInformation(const QString& text) { dialogs().box(BoxKind::Information, applicationTitle(), text, Buttons::Ok); }
void showInformationWithAccessLetters(const QString& text)
{
    dialogs().accessLetterBox(BoxKind::Information, applicationTitle(), text, Buttons::Ok);
}
void showError(const QString& text) { dialogs().box(BoxKind::Error, applicationTitle(), text, Buttons::Ok); }
bool askYesNo(const QString& text, BoxKind kind)
{
    return dialogs().box(kind, applicationTitle(), text, Buttons::YesNo) == Answer::Yes;
}
Answer askYesNoOrClose(const QString& text)
{
    return dialogs().box(BoxKind::Confirmation, applicationTitle(), text, Buttons::YesNoOrClose);
}

} // namespace platform
