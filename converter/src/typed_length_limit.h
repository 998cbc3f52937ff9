#pragma once
#include <QObject>

class QLineEdit;

// Limits what the user types or pastes into a line edit to `maximum`
// characters, while the program may still set a longer text (QLineEdit's own
// limit, and a validator, would also cut or block the program's text). A
// text that is already longer may only get shorter.
class TypedLengthLimit : public QObject {
public:
    TypedLengthLimit(QLineEdit* field, int maximum);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* field_;
    int maximum_;
};
