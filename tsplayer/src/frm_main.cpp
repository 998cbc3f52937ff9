#include "frm_main.h"

#include "frm_about_box.h"
#include "frm_info.h"
#include "media_keys.h"
#include "quorana_texts.h"
#include "recovery_copies.h"
#include "time_stamps.h"
#include "waveform_strip.h"

#include "platform/accessibility.h"
#include "platform/data_folder.h"
#include "platform/dialogs.h"
#include "platform/guard.h"
#include "platform/line_edit_filter.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QIcon>
#include <QLineEdit>
#include <QMenuBar>
#include <QShortcutEvent>
#include <QPushButton>

namespace {
constexpr int ButtonBarHeight = 41;

QFont windowFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setPointSize(8);
    return font;
}
} // namespace

TfrmMain::TfrmMain(QStringList arguments)
    : arguments_(std::move(arguments))
{
    setObjectName(QStringLiteral("frmMain"));
    MediaPlayer1.setObjectName(QStringLiteral("MediaPlayer1"));
    setWindowIcon(QIcon(QStringLiteral(":/quorana/quorana.svg")));
    setFont(windowFont());
    createMenu();
    createControls();
    createRecoveryCopy();
    // 567x375 with its frame (borders of 4, a title bar of 19); the menu bar
    // and the client area share what is inside.
    resize(559, 348);
    move(70, 91);

    onActivate = [this] { FormActivate(); };
    onCloseQuery = [this] { return FormClose(); };
    surface().onResize = [this] { layoutControls(); };
    Timer1.onTimer = [this] { Timer1Timer(); };
    // The tick rests while the recording stands still (Timer1Timer); anything
    // asked of the player, or anything else writing the field, wakes it.
    connect(&MediaPlayer1, &platform::MediaPlayer::changed, this, [this] { Timer1.wake(); });
    connect(edtPlayTime, &QLineEdit::textChanged, this, [this] { Timer1.wake(); });
    // The sound output went away (its sound server stopped) and did not come
    // back: the recording stopped where it was, and the user is told why.
    connect(&MediaPlayer1, &platform::MediaPlayer::outputLost, this, platform::handler([] {
        platform::showMessage(QStringLiteral("Uppspelningen avbröts - ljudutgången försvann!"));
    }));

    // A failure here is shown and the window is created all the same.
    platform::guarded([this] { FormCreate(); });
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::createMenu()
{
    auto& file = MainMenu1.add(QStringLiteral("&Arkiv"));
    New1 = &file.add(QStringLiteral("&Ny"));
    Open1 = &file.add(QStringLiteral("&Öppna..."));
    Save1 = &file.add(QStringLiteral("&Spara"));
    SaveAs1 = &file.add(QStringLiteral("Spara s&om..."));
    file.add(QStringLiteral("-"));
    Exit1 = &file.add(QStringLiteral("E&xit"));
    createTempoMenu();
    createViewMenu();
    auto& help = MainMenu1.add(QStringLiteral("&Hjälp"));
    Description1 = &help.add(QStringLiteral("&Beskrivning"));
    help.add(QStringLiteral("-"));
    About1 = &help.add(QStringLiteral("&Om..."));

    New1->onClick = [this] { New1Click(); };
    Open1->onClick = [this] { Open1Click(); };
    Save1->onClick = [this] { Save1Click(); };
    SaveAs1->onClick = [this] { SaveAs1Click(); };
    Exit1->onClick = [this] { Exit1Click(); };
    Description1->onClick = [this] { Description1Click(); };
    About1->onClick = [this] { About1Click(); };
    setMainMenu(MainMenu1);
    // Its access letters meet the buttons' (eventFilter).
    menuBar()->installEventFilter(this);
}

void TfrmMain::createControls()
{
    surface().setColor(platform::fromQRgb(palette().color(QPalette::Window).rgb()));
    // Keys go to the buttons, fields and notes: the bare background is no
    // stop on the way round with Tab or Ctrl+Tab.
    surface().setFocusPolicy(Qt::NoFocus);

    Panel1 = new QFrame(&surface());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setAutoFillBackground(true);

    auto button = [this](const char* name, const QString& caption, int left, void (TfrmMain::*click)()) {
        auto* b = new QPushButton(caption, Panel1);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(left, 8, 70, 25);
        b->setAutoDefault(false);
        b->installEventFilter(this);
        connect(b, &QPushButton::clicked, this, platform::handler([this, click](bool) { (this->*click)(); }));
        return b;
    };
    cmdSelectPlayFile = button("cmdSelectPlayFile", QStringLiteral("&Välj ljudfil..."), 8, &TfrmMain::cmdSelectPlayFileClick);
    cmdPlay = button("cmdPlay", QStringLiteral("&Avspelning"), 80, &TfrmMain::cmdPlayClick);
    cmdStop = button("cmdStop", QStringLiteral("&Stopp"), 152, &TfrmMain::cmdStopClick);
    cmdMark = button("cmdMark", QStringLiteral("&Markera Tid"), 224, &TfrmMain::cmdMarkClick);
    cmdRepeatLastSecs = button("cmdRepeatLastSecs", QStringLiteral("&Backa 10 s."), 296, &TfrmMain::cmdRepeatLastSecsClick);

    edtPlayTime = new QLineEdit(Panel1);
    edtPlayTime->setObjectName(QStringLiteral("edtPlayTime"));
    edtPlayTime->setGeometry(384, 10, 81, 21);
    edtPlayTime->setReadOnly(true);
    edtPlayTime->setToolTip(QStringLiteral("Spelad tid"));
    // The hints are the only labels the time fields have.
    platform::nameAfterLabel(*edtPlayTime, edtPlayTime->toolTip());
    edtPlayTime->setAutoFillBackground(true);

    edtTotalTime = new QLineEdit(Panel1);
    edtTotalTime->setObjectName(QStringLiteral("edtTotalTime"));
    edtTotalTime->setGeometry(472, 10, 81, 21);
    edtTotalTime->setToolTip(QStringLiteral("Total speltid"));
    new platform::LineEditFilter(edtTotalTime);
    platform::nameAfterLabel(*edtTotalTime, edtTotalTime->toolTip());

    Memo1 = new TMemo(&surface());
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // No label stands beside the notes; a screen reader says what they are.
    Memo1->setAccessibleName(QStringLiteral("Anteckningar"));
    Memo1->onChange = [this] { Memo1Change(); };
    Memo1->onDblClick = [this] { Memo1DblClick(); };
    Memo1->setFocus();
    createWaveformStrip();
    layoutControls();
}

void TfrmMain::layoutControls()
{
    const int w = surface().width();
    const int h = surface().height();
    Panel1->setGeometry(0, 0, w, ButtonBarHeight);
    // The strip, when shown, lies between the button bar and the notes.
    const int strip = waveformStrip->isVisibleTo(this) ? WaveformStrip::StripHeight : 0;
    waveformStrip->setGeometry(0, ButtonBarHeight, w, strip);
    Memo1->setGeometry(0, ButtonBarHeight + strip, w, std::max(0, h - ButtonBarHeight - strip));
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    // "&Avspelning" and "&Arkiv" share Alt+A. The menu bar takes an access
    // letter first, as the desktop the program came from does.
    if (event->type() == QEvent::Shortcut && menuBar()) {
        const auto* shortcut = static_cast<QShortcutEvent*>(event);
        if (shortcut->isAmbiguous()) {
            // Qt hands an ambiguous letter to each of its owners in turn,
            // press by press; here every press goes to the same one.
            for (QAction* top : menuBar()->actions()) {
                // " &Visa" came long after "&Välj ljudfil...", whose Alt+V it
                // leaves as it was: the menu opens with the mouse or F10.
                if (top->text() == ViewMenu->caption())
                    continue;
                if (QKeySequence::mnemonic(top->text()) == shortcut->key()) {
                    menuBar()->setActiveAction(top);
                    return true;
                }
            }
            for (auto* button : Panel1->findChildren<QAbstractButton*>())
                if (QKeySequence::mnemonic(button->text()) == shortcut->key() && button->isEnabled()) {
                    button->click();
                    return true;
                }
        }
        if (auto* button = qobject_cast<QAbstractButton*>(watched)) {
            // One click per press, at once: Qt's own delayed click drops a
            // second press that comes within its 100 ms, and two quick marks
            // must pause and then resume.
            if (button->isEnabled())
                button->click();
            return true;
        }
    }
    return platform::Form::eventFilter(watched, event);
}

void TfrmMain::FormCreate()
{
    Memo1->setText(QString(), false);
    edtPlayTime->clear();
    edtTotalTime->clear();
    setWindowTitle(VersionLine);
    // Installed, the program's folder is the one holding its own files (the
    // demo lesson), not the one holding the binaries.
    const QString installed = platform::installedDataFolder(QStringLiteral(QUORANA_DATA_FROM_BIN));
    initialDir_ = QFileInfo(installed).isDir() ? installed : QCoreApplication::applicationDirPath();
    ParseCommandLine();
}

void TfrmMain::ParseCommandLine()
{
    FHasStartFile = false;
    FStartFileName.clear();
    FHasStartPos = false;
    FStartPos = 0;
    for (const QString& argument : arguments_) {
        // Only the letters a to z compare without case.
        const QString switchPart = argument.left(3);
        QString upper;
        for (QChar c : switchPart)
            upper.append(c >= u'a' && c <= u'z' ? QChar(c.unicode() - 32) : c);
        const QString value = argument.mid(3, 255);
        if (upper == QLatin1String("/F=")) {
            FHasStartFile = true;
            FStartFileName = value;
        } else if (upper == QLatin1String("/P=")) {
            FHasStartPos = true;
            FStartPos = TimeStrToSecs(value);
        }
    }
    if (!FHasStartFile)
        FHasStartPos = false;
}

void TfrmMain::FormActivate()
{
    // Cleared before acting: the boxes that loading may show hand the
    // activation back to this window, and the request runs at most once.
    const bool openFile = FHasStartFile;
    const bool playFromStart = FHasStartPos;
    FHasStartFile = false;
    FHasStartPos = false;
    // What an earlier run lost is asked about first, once, before the start
    // file: taken back, it stands in for that file's text when it is the
    // same file, and it is guarded as any unsaved text when it is another.
    const bool firstActivation = !recoveryOffered_;
    recoveryOffered_ = true;
    const bool recovered = firstActivation && offerRecoveredText();
    if (!openFile)
        return;
    if (!recovered || !isTextFile(FStartFileName)) {
        if (!mayReadAnotherFile())
            return;
        LoadTextFile(FStartFileName);
    }
    if (playFromStart)
        PlayStampFrom(std::int64_t(FStartPos) * 1000);
}

void TfrmMain::Description1Click()
{
    frmInfo->setWindowTitle(VersionLine);
    frmInfo->show();
    frmInfo->raise();
    frmInfo->activateWindow();
}

void TfrmMain::About1Click()
{
    frmAboutBox->showFor(VersionLine, UpdatePageAddress);
}
