#pragma once
#include <QPlainTextEdit>
#include <functional>

// The multi-line text control of the windows: no wrapping, both scroll bars,
// and the text read back character for character (a no-break space stays a
// no-break space). Lines are separated by LF. Every line on screen is a line
// of the text: Shift+Enter breaks the line as Enter does, and a pasted or
// dropped text's line and paragraph separators become line breaks. Tab types
// a tab; Ctrl+Tab and Ctrl+Shift+Tab move the focus on and back.
class TMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TMemo(QWidget* parent = nullptr);

    QString text() const;
    // Replaces the text; `notify` false keeps the change event quiet.
    void setText(const QString& text, bool notify = true);
    QString selectedText() const;

    // A double-click first selects the run of characters under the pointer
    // between white space (blanks, tabs, line breaks); then this runs, guarded.
    std::function<void()> onDblClick;
    // Every change of the text: typing, pasting, reading, program edits.
    std::function<void()> onChange;

    void selectRunAt(const QTextCursor& at);

protected:
    bool event(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
};
