#pragma once
#include <QObject>
#include <QString>

class QLineEdit;

// Limits what the user types or pastes into a line edit to `maximum`
// characters, while the program may still set a longer text (QLineEdit's own
// limit, and a validator, would also cut or block the program's text). A
// text that is already longer may only get shorter. Keys are refused before
// they change anything; text put in by other means (the context menu's paste,
// the middle button, a drop) is cut back to what fits.
class TypedLengthLimit : public QObject {
public:
    TypedLengthLimit(QLineEdit* field, int maximum);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cutEdit(const QString& edited);

    QLineEdit* field_;
    QString before_; // the text before the user's latest edit
    int maximum_;
};
