#pragma once
#include "platform/form.h"
#include "platform/graphic_controls.h"
#include "platform/menu.h"
#include "platform/timer.h"

#include <QChar>
#include <QString>
#include <cstdint>
#include <memory>

#include "platform/media_player.h"

#include "computer_player.h"

// Thrown when the game window cannot be built; its error has been shown.
struct StartupFailed {};

// Zorvell's game window: the arena, the scores, the buttons and the menu.
// The play state itself lives in GameState.
class TForm1 : public platform::Form {
    Q_OBJECT
public:
    TForm1();
    ~TForm1() override;

    // Controls, bottom to top of the drawing order.
    platform::Shape* Shape1;
    platform::Label* sc_red;
    platform::Label* sc_green;
    platform::Picture* gobutton;
    platform::Picture* onbutton;
    platform::Picture* winred;
    platform::Picture* wingr;
    platform::Picture* bilL;
    platform::Picture* bilR;
    platform::Label* slide;

    platform::MainMenu MainMenu1;
    platform::MenuItem* Game1;
    platform::MenuItem* Start1;
    platform::MenuItem* Reset1;
    platform::MenuItem* SoundOn1;
    platform::MenuItem* MusicOn1;
    platform::MenuItem* MenuPopOn1;
    platform::MenuItem* Quit1;
    platform::MenuItem* Options1;
    platform::MenuItem* Rookie1;
    platform::MenuItem* Amatr1;
    platform::MenuItem* Pro1;
    platform::MenuItem* User1;
    platform::MenuItem* Options2;
    platform::MenuItem* Stuff1;
    platform::MenuItem* Teleport1;
    platform::MenuItem* Asfalt1;
    // Who steers green: one of the four is ticked.
    platform::MenuItem* TwoPlayers1;
    platform::MenuItem* ComputerEasy1;
    platform::MenuItem* ComputerMedium1;
    platform::MenuItem* ComputerHard1;
    platform::MenuItem* Om1;
    platform::MenuItem* About1;
    platform::MenuItem* Help1;
    platform::MenuItem* Om2;

    platform::Timer Timer1{25};     // movement tick
    platform::Timer Timer2{1000};   // teleport label blink
    platform::Timer biltimer{1000}; // tractor start
    platform::Timer biltimer2{40};  // tractor movement

    // Sound players: effects, music, menu pops and the intro, tractor beep.
    platform::MediaPlayer mp1;
    platform::MediaPlayer mp2;
    platform::MediaPlayer mpop;
    platform::MediaPlayer bullbeep;

    // Window events.
    void skalning();
    void storlek();
    void tangent(QChar key);
    void tangent2(int key);
    // Green's arrow-key turns, for the player's keys and pad and for the computer.
    void turnGreen(int virtualKey);
    bool quitta();

    // Arena and movement.
    void flytta();

    // Matches and scores.
    void Start1Click();
    void clbutt2();
    void crash(std::uint8_t player);
    void menyclick();
    void resetgr_red();
    void resetrod();
    void resetgr();
    void redlabelClick();
    void grlabelclick();
    void rookie();
    void ama();
    void pro();

    // Obstacles.
    void bubblor();
    void startabil();
    void bil();
    void flyttabil();
    void blinka();
    // The blink is for the eye: it rests while the window cannot be seen and
    // comes back showing the colour it would have reached.
    void blinkWhileSeen(bool seen);
    void teleportmeny();
    void stuff();
    void bilmeny();

    // The computer opponent: who steers green, and what it sees when it does.
    void chooseOpponent(ComputerPlayer::Level level);
    ComputerPlayer computer;
    ArenaSight computerSight() const;

    // Sound.
    void initljud();
    void wavljud(const QString& name);
    void soundval();
    void musicval();
    void menypop();
    void gobuttclner();

    // Other windows and the end.
    void kill();
    void visahelp();
    void visaabout();
    void userspeed();
    void skrivinifil();

    // A wait that keeps the event loop turning.
    static void delay(std::int32_t ms);

    // The smallest window, frame and caption included.
    static constexpr int minimumOuterWidth = 604;
    static constexpr int minimumOuterHeight = 315;

    // Movement tick interval for a screen of this width, in milliseconds.
    static int movementInterval(int screenWidth);

    // Where the settings file lives: the user's configuration folder.
    static QString settingsPath();
    static QString userSpeedCaption();

    // The caption at creation, with the credit; a pause gives way to normalCaption().
    static QString startCaption();
    static QString normalCaption();
    static QString pauseCaption();

private:
    void buildControls();
    void buildMenu();
    void layOut();
    // Switches the movement and tractor timers off; a start in its one-second
    // wait still begins. stopMatchTimers() also calls such a start off.
    void freezeMatchTimers();
    void stopMatchTimers();
    // One point more (99 is followed by 0), shown in the score label.
    void addPoint(platform::Label* label, std::int8_t& score);
    void chooseSpeed(platform::MenuItem* entry, const char* sound, std::int8_t value);
    void setTractorTimerRandomly();
    void playPop();
    void togglePause();
    // The pause is over: paused cleared, "TELEPORT" on the teleport zone and
    // the plain window caption back. Only resuming gives the zone its silver
    // back; a start or a reset from the pause keeps the pause's yellow.
    void leavePause();
    void musicAtStart();
    void playTractorBeep();
    void closePlayers();
    void showAboutBeside();
    void letComputerSteer();

    // Counts starts and stops: a start's one-second wait switches the
    // movement on only if nothing stopped or replaced its match meanwhile.
    std::uint64_t matchEpoch_ = 0;
    bool inLayout_ = false;
};
