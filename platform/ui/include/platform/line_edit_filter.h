#pragma once
#include <QObject>
#include <QString>
#include <limits>

class QLineEdit;

namespace platform {

// What the user types, pastes or drops into a one-line field: a pasted or
// dropped text's first line only (the rest would make a field that shows
// one line hold several), and at most `maximum` characters, while the program
// may still set a longer text (QLineEdit's own limit, and a validator, would
// also cut or block the program's text). A text that is already longer may
// only get shorter. Keys are refused before they change anything; text put
// in by other means (the context menu's paste, the middle button, a drop) is
// cut back to what fits.
class LineEditFilter : public QObject {
public:
    explicit LineEditFilter(QLineEdit* field, int maximum = std::numeric_limits<int>::max());

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cutEdit(const QString& edited);

    QLineEdit* field_;
    QString before_; // the text before the user's latest edit
    int maximum_;
};

} // namespace platform
