#pragma once
#include "side_window.h"
#include "window_looks.h"

#include "platform/graphic_controls.h"
#include "platform/media_player.h"

#include <QStringList>

class QTextEdit;
class QToolButton;

// The help window: two pages of instructions, a demonstration of red's
// steering keys and click sounds. Shown modally; keeps its page when closed
// with the close box, goes back to page 1 when closed with OK.
class THelpme : public SideWindow {
    Q_OBJECT
public:
    explicit THelpme(QWidget* parent = nullptr);

    QTextEdit* Memo1; // page 1, lies over Memo2
    QTextEdit* Memo2; // page 2
    QToolButton* sp1; // "<"
    QToolButton* sp2; // ">"
    platform::Picture* okbutt;
    platform::Picture* okbuttakt; // OK held down
    ClickPanel* Panel1;
    QToolButton* b1; // E
    QToolButton* b4; // S
    QToolButton* b3; // D
    QToolButton* b2; // F
    platform::MediaPlayer mph;

    void sp1Click();
    void sp2Click();
    void bakrod();   // mouse down on sp1
    void baksv();    // mouse up on sp1
    void framgron(); // mouse down on sp2
    void framsv();   // mouse up on sp2
    void b1Click();
    void b2Click();
    void b3Click();
    void b4Click();
    void Panel1Click();
    void button1Click(); // OK
    void aktivera();     // mouse down on OK
    void avaktivera();   // mouse up on OK
    // 1: page buttons, 3: OK, anything else: the key demonstration.
    void klickljud(int kind);

    static QString pageCaption(int page);
    static const QStringList& page1Lines();
    static const QStringList& page2Lines();

private:
    void showPage1();
    QToolButton* keyButton(char key, const QString& hint, QPoint place, void (THelpme::*onClick)());
};
