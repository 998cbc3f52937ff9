// The notes document: reading, writing, the "Arkiv" menu and the modified flag.
#include "frm_main.h"

#include "notes_file.h"
#include "save_folder.h"
#include "unsaved_notes.h"

#include "platform/dialogs.h"
#include "platform/save_leftovers.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString CaptionSuffix = QStringLiteral(" - Quorana");

// The file dialogs leave the working directory at the chosen file's folder,
// which is where relative links in a text opened through them resolve.
void enterFolderOf(const QString& file)
{
    QDir::setCurrent(QFileInfo(file).absolutePath());
}
} // namespace

void TfrmMain::LoadTextFile(const QString& name)
{
    if (!QFileInfo(name).isFile()) {
        platform::showMessage(QStringLiteral("Textfil \"%1\" hittas ej!").arg(name));
        return;
    }
    // What a killed save left: its temporary files go, and a text torn by a
    // killed in-place write gets its old text back before it is read.
    const platform::SaveRepair repair = platform::repairKilledSaves(name);
    if (repair.oldText == platform::SaveRepair::OldText::Restored)
        platform::showInformation(QStringLiteral("Sparningen av \"%1\" avbröts innan den var klar. "
                                                 "Texten från före sparningen är återställd.")
                                      .arg(name));
    else if (repair.oldText == platform::SaveRepair::OldText::NotRestored)
        platform::showInformation(QStringLiteral("Sparningen av \"%1\" avbröts innan den var klar, och filen är "
                                                 "trasig. Texten från före sparningen finns kvar i \"%2\".")
                                      .arg(name, repair.copy));
    NotesFormat format;
    const auto text = readNotesFile(name, &format);
    if (!text) {
        platform::showMessage(QStringLiteral("Kan ej läsa textfil \"%1\" - fil korrupt?").arg(name));
        return;
    }
    Memo1->setText(*text);
    notesFormat_ = format;
    textFilePath_ = QFileInfo(name).absoluteFilePath();
    takeName(name);
    if (const auto sound = linkedSoundName(*text))
        LoadSoundFile(*sound);
    FModified = false;
    textSavedOrGivenUp();
}

void TfrmMain::SaveTextFile(const QString& name)
{
    // A relative name means the file it named when it was read or written,
    // whatever folder the file dialogs have moved to since.
    textFilePath_ = name == FTextFileName && !textFilePath_.isEmpty() ? textFilePath_
                                                                      : QFileInfo(name).absoluteFilePath();
    FTextFileName = name;
    if (!writeNotesFile(textFilePath_, Memo1->text(), notesFormat_)) {
        platform::showMessage(QStringLiteral("Kan ej spara fil \"%1\" - utrymme slut? Skrivskydd?").arg(name));
        return;
    }
    FModified = false;
    setWindowTitle(FTextFileName + CaptionSuffix);
    textSavedOrGivenUp();
}

void TfrmMain::New1Click()
{
    if (FModified && platform::dialogs().box(platform::BoxKind::Confirmation, platform::applicationTitle(),
                                             QStringLiteral("Ej sparad - vill du börja med en ny fil i alla fall?"),
                                             platform::Buttons::YesNo) == platform::Answer::No)
        return;
    FModified = false;
    textFilePath_.clear();
    notesFormat_ = {};
    takeName(QString());
    Memo1->setText(QString(), false);
    textSavedOrGivenUp();
}

bool TfrmMain::mayReadAnotherFile()
{
    return !FModified
        || platform::dialogs().box(platform::BoxKind::Confirmation, platform::applicationTitle(),
                                   QStringLiteral("Ej sparad - vill du läsa in en ny fil i alla fall?"),
                                   platform::Buttons::YesNo) != platform::Answer::No;
}

void TfrmMain::Open1Click()
{
    if (!mayReadAnotherFile())
        return;
    const auto file = platform::dialogs().openFile({QStringLiteral("Öppna"),
                                                    QStringLiteral("Text files|*.txt|All files|*.*"),
                                                    QString(), initialDir_, QString()});
    if (!file)
        return;
    enterFolderOf(*file);
    LoadTextFile(QFileInfo(*file).absoluteFilePath());
}

void TfrmMain::Save1Click()
{
    // The name is empty after New1Click(), so the first save asks for one.
    if (FTextFileName.isEmpty())
        SaveAs1Click();
    else
        SaveTextFile(FTextFileName);
}

void TfrmMain::SaveAs1Click()
{
    const auto file = platform::dialogs().saveFile({QStringLiteral("Spara som"),
                                                    QStringLiteral("Text filer|*.txt|Alla filer|*.*"),
                                                    QStringLiteral("txt"), saveDialogFolder(initialDir_),
                                                    saveDialogSuggestion(saveDialogFileName_)});
    if (!file)
        return;
    // The dialog keeps the name chosen in it for the next time.
    saveDialogFileName_ = QFileInfo(*file).absoluteFilePath();
    enterFolderOf(*file);
    SaveTextFile(QFileInfo(*file).absoluteFilePath());
}

void TfrmMain::Exit1Click() { close(); }

bool TfrmMain::FormClose()
{
    if (!FModified)
        return true;
    if (!platform::askYesNo(QStringLiteral("Ej sparad - vill du avsluta i alla fall?")))
        return false;
    textSavedOrGivenUp();
    return true;
}

void TfrmMain::Memo1Change()
{
    FModified = true;
    textChangedSinceCopy();
}

void TfrmMain::takeName(const QString& name)
{
    FTextFileName = name;
    saveDialogFileName_ = name.isEmpty() ? QStringLiteral("noname.txt") : name;
    setWindowTitle((name.isEmpty() ? QStringLiteral("[Namn Saknas]") : name) + CaptionSuffix);
}

void TfrmMain::restoreText(const UnsavedNotes& notes)
{
    Memo1->setText(notes.text);
    notesFormat_ = notes.format;
    textFilePath_ = notes.path;
    takeName(notes.name);
    // The recording the notes link comes back with them, as on opening the
    // file; the text stays as it was typed, link line included.
    if (const auto sound = linkedSoundName(notes.text)) {
        LoadSoundFile(*sound);
        if (Memo1->text() != notes.text)
            Memo1->setText(notes.text);
    }
    // Unsaved, so "Ej sparad" guards it.
    FModified = true;
}

