#pragma once
#include "side_window.h"

#include "platform/graphic_controls.h"
#include "platform/media_player.h"
#include "platform/timer.h"

#include <QStringList>

class QTextEdit;

// The about box: the game's name and edition, the credits and a turning
// globe. Opens beside the game without blocking it.
class TAboutme : public SideWindow {
    Q_OBJECT
public:
    explicit TAboutme(QWidget* parent = nullptr);

    platform::Surface* Panel1;
    platform::Picture* Image1; // the game's icon
    platform::Label* ProductName;
    platform::Label* Version;
    platform::Label* Copyright;
    platform::Label* Label1;
    platform::Picture* ProgramIcon; // the globe from one side
    platform::Picture* Image2;      // ... and from the other
    QTextEdit* Memo1;
    platform::Picture* okbutt;
    platform::Picture* okbuttakt; // OK held down
    platform::MediaPlayer aboutljud;
    platform::Timer Timer1{600};

    void bytbild(); // turns the globe
    void OKButtonClick();
    void aktivera();
    void avaktivera();
    void serienummer(); // click on the icon

    static const QStringList& credits();
    static const QString edition;
    static const QString serialNumber;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The globe turns from creation, shown or not. Hidden, it need not wake
    // the program: its timer rests, and on showing the globe takes the side
    // it would have reached by then.
    std::uint32_t created_;
    std::int64_t turns_ = 0;
};
