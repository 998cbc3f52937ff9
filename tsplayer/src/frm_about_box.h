#pragma once
#include <QDialog>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The about box: a fixed modal dialog with the version line, the maker and
// the update page address.
class TfrmAboutBox : public QDialog {
    Q_OBJECT
public:
    TfrmAboutBox();

    // Fills the texts and shows the box until OK, Enter or the close box.
    void showFor(const QString& versionLine, const QString& updatePage);
    void FormActivate();

    QFrame* Panel1 = nullptr;
    QLabel* ProgramIcon = nullptr;
    QLabel* lblProductName = nullptr;
    QLabel* lblAuthor = nullptr;
    QLabel* lblNotice = nullptr;
    QPlainTextEdit* memComments = nullptr;
    QPushButton* OKButton = nullptr;

    // Sets the texts without showing the box.
    void fill(const QString& versionLine, const QString& updatePage);

protected:
    bool event(QEvent* event) override;
};
