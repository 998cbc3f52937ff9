#pragma once
#include "memo.h"
#include "notes_file.h"

#include "platform/form.h"
#include "platform/media_player.h"
#include "platform/menu.h"
#include "platform/recording_summary.h"
#include "platform/timer.h"

#include <QStringList>
#include <QTimer>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class MediaKeys;
class WaveformStrip;
class QFrame;
class QLineEdit;
class QPushButton;
class RecoveryCopies;
class TfrmInfo;
class TfrmAboutBox;
struct UnsavedNotes;

// The main window: the button bar with the two time fields, the notes text
// and the one media player behind them.
class TfrmMain : public platform::Form {
    Q_OBJECT
public:
    // `arguments` are the command line without the program's own name.
    explicit TfrmMain(QStringList arguments);
    ~TfrmMain() override;

    // The side windows, created after the main window.
    TfrmInfo* frmInfo = nullptr;
    TfrmAboutBox* frmAboutBox = nullptr;

    // Start-up and the side windows.
    void FormCreate();
    void ParseCommandLine();
    void FormActivate();
    void Description1Click();
    void About1Click();

    // The notes document.
    void LoadTextFile(const QString& name);
    void SaveTextFile(const QString& name);
    void New1Click();
    void Open1Click();
    void Save1Click();
    void SaveAs1Click();
    void Exit1Click();
    // False keeps the window open.
    bool FormClose();
    void Memo1Change();

    // Playback.
    void LoadSoundFile(const QString& name);
    // Wide enough for any parsed time stamp times 1000. Any play but that of
    // a passage ends a repeat.
    void PlayFrom(std::int64_t ms, bool passage = false);
    void cmdSelectPlayFileClick();
    void cmdPlayClick();
    void cmdStopClick();
    void cmdMarkClick();
    void cmdRepeatLastSecsClick();
    void Memo1DblClick();
    void Timer1Timer();

    // Plays from a stamp: a double-clicked one, /P= or "Backa 10 s.". While
    // "Upprepa stycket" is ticked it plays the passage up to the next stamp,
    // again and again with a gap between.
    void PlayStampFrom(std::int64_t ms);
    void RepeatPassageClick();
    void PauseToRepeatClick();
    // The strip showing the recording, under " &Visa".
    void WaveformClick();

    // Tempo: percent of the recording's own speed, pitch kept.
    static constexpr std::array<int, 6> TempoPercents{50, 60, 70, 80, 90, 100};
    void TempoClick(int percent);
    // One entry down (-1) or up (+1), staying within the menu.
    void TempoStep(int step);

    // Start-up state.
    bool FHasStartFile = false;
    QString FStartFileName;
    bool FHasStartPos = false;
    std::int32_t FStartPos = 0;
    // The document.
    bool FModified = false;
    QString FTextFileName;

    // Controls.
    platform::MainMenu MainMenu1;
    platform::MenuItem* New1 = nullptr;
    platform::MenuItem* Open1 = nullptr;
    platform::MenuItem* Save1 = nullptr;
    platform::MenuItem* SaveAs1 = nullptr;
    platform::MenuItem* Exit1 = nullptr;
    platform::MenuItem* Tempo1 = nullptr;
    // The entries of TempoPercents, in the same order.
    std::array<platform::MenuItem*, TempoPercents.size()> TempoItems{};
    platform::MenuItem* RepeatPassageItem = nullptr;
    platform::MenuItem* PauseToRepeatItem = nullptr;
    platform::MenuItem* ViewMenu = nullptr;
    platform::MenuItem* WaveformItem = nullptr;
    platform::MenuItem* Description1 = nullptr;
    platform::MenuItem* About1 = nullptr;
    QFrame* Panel1 = nullptr;
    QPushButton* cmdSelectPlayFile = nullptr;
    QPushButton* cmdPlay = nullptr;
    QPushButton* cmdStop = nullptr;
    QPushButton* cmdMark = nullptr;
    QPushButton* cmdRepeatLastSecs = nullptr;
    QLineEdit* edtPlayTime = nullptr;
    QLineEdit* edtTotalTime = nullptr;
    TMemo* Memo1 = nullptr;
    WaveformStrip* waveformStrip = nullptr;
    platform::MediaPlayer MediaPlayer1;
    platform::Timer Timer1{1000};
    // The gap between two plays of a passage.
    platform::Timer RepeatGapTimer{1000};
    // The strip's position line while playing, and its stamp marks a little
    // after the notes change (never on the keystroke itself).
    platform::Timer WaveformTimer{100};
    platform::Timer StampMarksTimer{400};
    platform::RecordingSummary summary;

    // The passage being repeated: where it starts, and whether a play of it
    // is under way or its gap is running.
    std::optional<std::int64_t> passageStart() const { return passageStart_; }

    // The name Save As suggests.
    QString saveDialogFileName() const { return saveDialogFileName_; }
    // The folder the file dialogs start in.
    QString initialDir() const { return initialDir_; }
    // The player on the session bus; none before a recording has opened.
    MediaKeys* mediaKeys() const { return mediaKeys_.get(); }
    // The recovery copies: this instance's, and those that instances gone left.
    RecoveryCopies& recoveryCopies() const { return *recovery_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void createMenu();
    void createTempoMenu();
    void createRepeatEntries();
    void createViewMenu();
    void createWaveformStrip();
    // Sets the player's end for the passage from passageStart_, or clears it.
    void applyPassageEnd();
    // Repeating stops; a play under way goes on to the recording's end.
    void endRepeat();
    void passageCompleted(platform::Notify how);
    // The recording opened, failed or closed: the strip follows.
    void waveformRecordingChanged();
    void layoutControls();
    void setBusy(bool busy);
    // The file a sound link names: as written when it exists, else a relative
    // name in the notes file's own folder, else the same name spelt with "\",
    // in another case or read as UTF-8; empty when none exists.
    QString findSoundFile(const QString& name) const;
    void replaceLinkLine(const QString& name);
    // Offers the open recording to media keys, withdraws it when none is open.
    void offerMediaKeys();
    // False when the text is unsaved and the user keeps it rather than read
    // another file over it.
    bool mayReadAnotherFile();
    // The name the text goes by: caption, Save As suggestion, FTextFileName.
    void takeName(const QString& name);

    // The recovery copy of unsaved text (frm_main_recovery.cpp).
    void createRecoveryCopy();
    void textChangedSinceCopy();
    void writeRecoveryCopy();
    void textSavedOrGivenUp();
    // Asks about each copy that an instance gone left, until one is taken
    // back or a question is closed unanswered; true when one was taken back.
    bool offerRecoveredText();
    // Puts a recovered text in the notes, unsaved, under its file's name.
    void restoreText(const UnsavedNotes& notes);
    // Whether `name` is the file the text belongs to.
    bool isTextFile(const QString& name) const;

    QStringList arguments_;
    // Where FTextFileName lay when it was read or written, as an absolute path.
    QString textFilePath_;
    // How the text is written: as the file it was read from was.
    NotesFormat notesFormat_;
    QString saveDialogFileName_;
    QString initialDir_;
    std::optional<std::int64_t> passageStart_;
    std::unique_ptr<RecoveryCopies> recovery_;
    QTimer recoveryQuiet_;
    QTimer recoveryLongest_;
    bool recoveryOffered_ = false;
    // Last, so it goes before the player it drives.
    std::unique_ptr<MediaKeys> mediaKeys_;
};
