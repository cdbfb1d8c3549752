// Configuration command files (.zqc) of the main window: the full save under
// a chosen name and at exit, the CAN settings alone, and the loaders at
// start, through the load dialog and by dropping files on the window.
#include "config/configfiles_form.h"

#include "config/cantune.h"
#include "config/commandfile.h"
#include "config/savetable.h"
#include "config/savetable_rows.h"
#include "core/frame/gpsconfform.h"
#include "core/services/atomicfile.h"
#include "core/services/cnumbers.h"
#include "core/services/programdir.h"
#include "transfer/writeguard_form.h"
#include "vcl/dialogs.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <span>

namespace {

const QString kSaveTitle = QStringLiteral("Save config");
const QString kFilter = QStringLiteral("Zendor Config (.zqc)|*.zqc");

// What differs between the loaders: the byte limit and the log lines. EmptyNamesFile must agree
// with the empty texts, since it decides whether a path is passed for their "%s".
struct TLoaderTexts {
    qint64 Limit;
    const char* OpenedRu;
    const char* OpenedEn;
    // Formats with the path, or without any value when NamesFile is false.
    const char* EmptyRu;
    const char* EmptyEn;
    bool EmptyNamesFile;
};

const TLoaderTexts& LoaderTexts(TConfigFileLoader loader)
{
    static const TLoaderTexts program{50000, "Основной конфигурационный файл %s открыт",
                                      "Configuration file %s opened", "Конфигурационный файл пуст",
                                      "Configuration file is empty", false};
    static const TLoaderTexts commandLine{10000, "Дополнительный конфигурационный файл %s открыт",
                                          "Configuration file %s opened", "Конфигурационный файл %s пуст",
                                          "Configuration file %s is empty", true};
    static const TLoaderTexts chosen{64000, "Конфигурационный файл %s открыт", "Configuration file %s opened",
                                     "Конфигурационный файл пуст", "Configuration file is empty", false};
    // Chosen leaves the switch and shares the final return, so a value outside the enum also gets
    // a valid table. The tables are static, which keeps the returned reference good after the
    // call.
    switch (loader) {
    case TConfigFileLoader::ProgramFile: return program;
    case TConfigFileLoader::CommandLine: return commandLine;
    case TConfigFileLoader::Chosen: break;
    }
    return chosen;
}

// Asks for the name of a save; false when the user cancelled or chose no
// name. The dialog keeps the name chosen for its next showing.
bool ChooseSaveName(TGpsConfForm& form, QString& name)
{
    const QString chosen = Dialogs()->SaveFile(kSaveTitle, kFilter, QString(), form.FSaveDialog2FileName);
    if (chosen.isEmpty())
        return false;
    // The dialog remembers the name as typed, while the caller gets the one with the extension:
    // for "conf" the dialog keeps "conf" and name becomes "conf.zqc".
    form.FSaveDialog2FileName = chosen;
    name = CommandFileSaveName(chosen);
    form.LogBilingual("Сохранение конфигурационного файла %s", "Save config to %s", name);
    return true;
}

// Puts the bytes of a save in place of the file, or keeps the old file and
// says so.
bool ReplaceSavedFile(TGpsConfForm& form, const QString& path, const QByteArray& bytes, bool ownerOnly)
{
    QString error;
    // The result tells whether the new bytes are in place. On failure the user sees only the path
    // in the log, and the detailed reason goes to the Qt warning output.
    if (WriteFileAtomic(path, bytes, ownerOnly, &error))
        return true;
    form.LogBilingual("Ошибка сохранения файла %s", "Error saving file %s", path);
    qWarning("%s", qPrintable(error));
    return false;
}

// The file list of the database page shows the database's folder with the
// database selected.
void ShowDatabaseInFileList(TGpsConfForm& form, const QString& path)
{
    const QFileInfo info(path);
    // The name filter ignores case, so "A.ZDB" is listed too. The "folder" property that a double
    // click on the list relies on is not set here: a successful ReadDatabaseFile has already set
    // it.
    const QStringList names =
        info.absoluteDir().entryList({QStringLiteral("*.zdb")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    form.FileListBox1->Items().Assign(names);
    form.FileListBox1->SetItemIndex(int(names.indexOf(info.fileName())));
}

void DropDatabase(TGpsConfForm& form, const QString& path)
{
    // ReadDatabaseFile takes its file from DatabasePath, so the path is switched before the call
    // and put back when the result is not 0. Otherwise the next save would go to the dropped
    // file's path.
    const QString kept = form.DatabasePath;
    form.DatabasePath = path;
    if (form.ReadDatabaseFile() == 0) {
        form.LogBilingual("Файл %s открыт", "File %s is opened", path);
        ShowDatabaseInFileList(form, path);
        return;
    }
    form.LogBilingual("Ошибка открытия файла %s", "Failed to open file %s", path);
    form.DatabasePath = kept;
}

// ---- the CAN settings alone ----------------------------------------------------

// The texts of a group's edits joined by ",", as they stand.
std::string TuneElement(const TGpsConfForm& form, const char* group, std::span<const char* const> edits)
{
    std::string element;
    for (size_t i = 0; i < edits.size(); ++i) {
        // The comma is added before the edit is looked up, so a missing control leaves an empty
        // place and the later values keep their positions. With MASK_RPM missing, RPM could give
        // "100,,0,1,0" instead of "100,FF,0,1,0".
        if (i > 0)
            element += ',';
        if (const auto* e = form.FindControl<TLabeledEdit>(QString::fromLatin1(edits[i]) + QLatin1String(group)))
            element += ToAnsi(e->Text());
    }
    return element;
}

// The value of a tuning record: its elements joined by ":".
template <size_t N>
std::string TuneValue(const TGpsConfForm& form, const char* const (&groups)[N], std::span<const char* const> edits)
{
    std::string value;
    // N comes from the group array itself, so a group added in cantune.h lengthens the record
    // without a change here. The 16 groups of CanTuneBoolGroups give 16 elements and 15 colons,
    // even when the edits are empty.
    for (size_t k = 0; k < N; ++k) {
        if (k > 0)
            value += ':';
        value += TuneElement(form, groups[k], edits);
    }
    return value;
}

// Prefixes of the edit names, completed by a group name ("ID_" and "RPM" make "ID_RPM"). Their
// order is the order of the values inside an element, so moving one changes the saved format.
constexpr const char* MeasuredEdits[] = {"ID_", "MASK_", "START_", "COEFF_", "SHIFT_"};
constexpr const char* DiscreteEdits[] = {"ID_", "MASK_", "START_"};
constexpr const char* OtherEdits[] = {"ID_", "MASK_", "START_", "TYPE_"};

} // namespace

qint64 ConfigFileLimit(TConfigFileLoader loader)
{
    return LoaderTexts(loader).Limit;
}

bool LoadConfigFile(TGpsConfForm& form, const QString& path, TConfigFileLoader loader)
{
    const TLoaderTexts& texts = LoaderTexts(loader);
    const TCommandFileText file = ReadCommandFileText(path, texts.Limit);
    if (!file.Opened) {
        form.LogBilingual("Ошибка открытия файла %s", "Error opening file %s", path);
        return false;
    }
    form.LogBilingual(texts.OpenedRu, texts.OpenedEn, path);
    if (file.Partial)
        form.LogBilingual("Конфигурационный файл %s прочитан не полностью",
                          "Configuration file %s is read only in part", path);
    if (file.Text.empty()) {
        // A first line longer than the limit leaves no whole line to keep, so the text is empty
        // although the file is not. The partial-read message already covers that case, and the
        // "empty" one would be wrong.
        if (file.Partial)
            return false;
        if (texts.EmptyNamesFile)
            form.LogBilingual(texts.EmptyRu, texts.EmptyEn, path);
        else
            form.LogBilingual(texts.EmptyRu, texts.EmptyEn);
        return false;
    }
    // Reached only with at least some text, so a missing or empty file leaves the form's settings
    // as they are.
    form.ApplyConfigText(file.Text);
    NoteFieldsTaken(form);
    return true;
}

QString ProgramConfigFilePath()
{
    // SaveConfigClick writes to this path and RestoreConfigClick reads from it, so both must keep
    // using this function.
    return ProgramFileName() + QStringLiteral(".zqc");
}

void RestoreConfigFiles(TGpsConfForm& form, const QString& ownFile, const QStringList& arguments)
{
    // The result is ignored on purpose of order alone: a missing or empty own file is logged, and
    // the files from the command line are still loaded after it.
    LoadConfigFile(form, ownFile, TConfigFileLoader::ProgramFile);
    for (const QString& argument : arguments)
        if (HasCommandFileExtension(argument))
            LoadConfigFile(form, argument, TConfigFileLoader::CommandLine);
}

void TGpsConfForm::RestoreConfigClick(TObject*)
{
    // The first argument is the program itself, so mid(1) leaves only what the user passed.
    RestoreConfigFiles(*this, ProgramConfigFilePath(), QCoreApplication::arguments().mid(1));
}

// The whole window, owner-only since the settings hold passwords.
void TGpsConfForm::SaveConfigClick(TObject* sender)
{
    // The sender selects the target: Button27 and zqc2 save under the remembered name, while a
    // null or different sender saves to the program's own file. With no name remembered yet, the
    // path is empty and nothing is written.
    const bool chosen = sender && (sender == Button27 || sender == zqc2);
    const QString path = chosen ? FSaveDialog2FileName : ProgramConfigFilePath();
    if (path.isEmpty())
        return;
    // The save is built in memory first, so the file on disk is not touched until all records are
    // ready for ReplaceSavedFile.
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    file.write(kCommandFileHeader);
    WriteFullSaveEntries(*this, file);
    ReplaceSavedFile(*this, path, file.data(), /*ownerOnly=*/true);
}

void TGpsConfForm::Button27Click(TObject* sender)
{
    QString name;
    if (!ChooseSaveName(*this, name))
        return;
    // SaveConfigClick reads its path from this field, so the name with the extension has to
    // replace the typed one first. The sender is passed on because SaveConfigClick chooses the
    // path by it.
    FSaveDialog2FileName = name;
    SaveConfigClick(sender);
}

void TGpsConfForm::ButtonLoadCanClick(TObject*)
{
    const QString path = Dialogs()->OpenFile(QString(), kFilter, QString(), QString());
    if (!path.isEmpty())
        LoadConfigFile(*this, path, TConfigFileLoader::Chosen);
}

void TGpsConfForm::WMDropFiles(const QStringList& paths)
{
    for (const QString& path : paths) {
        LogText(1, "%s", path);
        // Only the file name is searched for a dot, so "/data.zqc/conf" has no extension. The
        // comparison is in upper case: "base.Zdb" gives ".ZDB" and is opened as a database.
        const QString name = QFileInfo(path).fileName();
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        const QString extension = dot < 0 ? QString() : name.mid(dot).toUpper();
        if (extension == QLatin1String(".ZQC"))
            LoadConfigFile(*this, path, TConfigFileLoader::Chosen);
        else if (extension == QLatin1String(".ZDB"))
            DropDatabase(*this, path);
        else
            LogBilingual("Неизвестное расширение %s", "Unknown extension %s", extension);
    }
}

void TGpsConfForm::ButtonSaveCANClick(TObject* sender)
{
    QString name;
    if (!ChooseSaveName(*this, name))
        return;
    // Holds only the CAN records, without the header line that a full save starts with.
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    // One record a line, logged without its line end; a record whose value
    // would split it on reload is left out.
    const auto write = [&](const char* key, const std::string& value) {
        if (SavedValueSplitter(value) != 0) {
            LogSplitValueNotSaved(*this, QString::fromLatin1(key));
            return;
        }
        // The closing "$" is there to be replaced by CR. "CANACTIVE=1;$" has 13 characters, so
        // Length is 13 and the log below takes the first 12, leaving the CR out.
        WriteCommandFileLine(FCommand, file, "%s=%s;$", key, value);
        LogText(1, "%s", std::string(FCommand.Text, size_t(std::max(FCommand.Length - 1, 0))));
    };
    write("CANACTIVE", ActiveCan->Checked() ? "1" : "0");
    // The record is the inverse of the check box: simple mode checked is saved as 0.
    write("TUNECAN", CanSimpleCheck->Checked() ? "0" : "1");
    // For other modes these four records are left out of the file altogether, not written empty.
    if (CANMODE->ItemIndex() == 1) {
        write("CANSPEED", Format("%s,%d", ToAnsi(CANSPEED->Text()), DecimalOr(CAN2SPEED->Text(), 250000)));
        write("CANTUNEMAIN", TuneValue(*this, CanTuneMainGroups, MeasuredEdits));
        write("CANTUNECOMMON", TuneValue(*this, CanTuneCommonGroups, MeasuredEdits));
        write("CANTUNEBOOL", TuneValue(*this, CanTuneBoolGroups, DiscreteEdits));
    }
    write("CANTUNEOTHER", TuneValue(*this, CanTuneOtherGroups, OtherEdits));
    // Runs before CANEXT is read, so that any change it makes to that text still gets into the
    // file.
    CANEXTGRIDClick(sender);
    // The text is written as it stands, with no key put before it. The "$" must be added, as the
    // last character of the line is overwritten by CR.
    WriteCommandFileLine(FCommand, file, "%s$", CANEXT->Text());
    ReplaceSavedFile(*this, name, file.data(), /*ownerOnly=*/false);
}
