// Life of the main window: its creation, the preparation of the whole program
// when it is first shown, and what it keeps when it is destroyed. Each step
// is recorded by name in FStartupTrace, in the order it ran.
#include "config/recordtable.h"
#include "config/recordtext.h"
#include "core/services/atomicfile.h"
#include "core/services/codec.h"
#include "core/link/driverbindings.h"
#include "core/frame/gpsconfform.h"
#include "core/services/inifile.h"
#include "core/services/messagelog.h"
#include "core/services/programdir.h"
#include "lang/captioncatalogue.h"
#include "lang/qttranslations.h"
#include "server/updates.h"
#include "vcl/dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QStyle>
#include <QFileInfo>

namespace {

// A write killed before its rename leaves its temporary behind, and a file
// whose name changes (a dated backup or unlock file) is never written again
// to remove it: the folders the program writes are swept once at start-up.
void SweepStaleTemporaries(const QString& databasePath)
{
    QStringList folders;
    for (const QString& base : DeviceFileFolders(ProgramDir(), databasePath)) {
        folders << base << base + QStringLiteral("/dbf") << base + QStringLiteral("/dispatcher");
        for (const char* perDevice : {"CONF", "EECONF", "PASS"}) {
            const QDir parent(base + QLatin1Char('/') + QLatin1String(perDevice));
            if (!parent.exists())
                continue;
            folders << parent.path();
            for (const QString& name : parent.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                folders << parent.filePath(name);
        }
    }
    for (const QString& folder : folders)
        RemoveStaleTemporariesIn(folder);
}

// The maker's internal network folder, from which the program must not be
// started: named by ZD_NETWORK_FOLDER (no warning when it is not set).
QString MakerNetworkFolder()
{
    return qEnvironmentVariable("ZD_NETWORK_FOLDER");
}

// Reads the next line of at most 1,023 characters; the rest of a longer line
// is skipped, so it never becomes the next row's caption.
bool ReadCaptionLine(QFile& file, QString& line)
{
    if (file.atEnd())
        return false;
    QByteArray bytes = file.readLine();
    const bool complete = bytes.endsWith('\n');
    while (bytes.endsWith('\n') || bytes.endsWith('\r'))
        bytes.chop(1);
    if (!complete)
        while (!file.atEnd() && !file.readLine().endsWith('\n')) {
        }
    line = FromAnsi(bytes.left(1023).toStdString());
    return true;
}

// The reason a driver library did not load goes to the error stream: the log
// keeps the one line the user needs.
void NoteDriverLoadError()
{
    if (const QString reason = LastDriverLoadError(); !reason.isEmpty())
        qWarning("%s", qPrintable(reason));
}

} // namespace

void TGpsConfForm::FormCreate()
{
    Trace("create RecordTable");
    if (!RecordTable)
        RecordTable = new TRecordTable;
    Trace("create FFirmwareNumber");
    FFirmwareNumber = 9999;
    Trace("create drag-and-drop");
    setAcceptDrops(true);
    Trace("create FDeviceList");
    FDeviceList.clear();
    Trace("create FCurrentDevice");
    Trace("create InitBase64Table");
    InitBase64Table();
    // Device search runs from the window's creation, not after start-up: its
    // first pass 1 s from now, also while start-up waits in a dialog; and the
    // notice of serial devices coming and going.
    Trace("create StartDeviceWatch");
    StartDeviceWatch();
    // Keys reach the window before the focused control (key preview).
    qApp->installEventFilter(this);
}

void TGpsConfForm::FormShow()
{
    Trace("1 caption");
    LogText(1, "%s", windowTitle());

    Trace("2 network folder");
    const QString network = MakerNetworkFolder();
    if (!network.isEmpty() && ProgramDir() + '/' == network)
        Dialogs()->MessageBox(QStringLiteral("Не запускайте программу с диска N, копируйте к себе"),
                              QStringLiteral("ZD.Paramix"), MB_OK | MB_ICONWARNING);

    Trace("3 ClearLogBuffer");
    ClearLogBuffer();

    Trace("4 CANEXT.txt");
    ReadCanExtCaptions();

    Trace("5 command line");
    const QStringList args = QCoreApplication::arguments();
    if (args.size() > 1 && args.at(1) == QLatin1String("telit")) {
        LogText(1, "Telit reprogram on");
        Panel244->SetVisible(true);
    }

    Trace("6 CANCAR");
    ShowCanCarFolder();

    Trace("7 RecordTable");
    RecordTable->Count = 0;

    Trace("8 Language");
    TIniFile ini(FIniPath);
    // A first start has no file, which is no news; one that is there but
    // cannot be read is.
    if (!ini.Loaded() && QFileInfo::exists(FIniPath))
        LogBilingual("Файл настроек %s не удаётся прочитать, используются значения по умолчанию",
                     "Settings file %s cannot be read, defaults are used", FIniPath);
    QStringList malformed;
    NoteMalformedSettings(&malformed);
    ReadSettingsLanguage(ini, FSettings);
    SetStoredItemIndex(LanguageBox, FSettings.Language);
    FLanguage = LanguageBox->ItemIndex();
    UseQtTranslations(FLanguage.load());
    NoteMalformedSettings(nullptr);

    Trace("9 FTDI driver");
    if (!FtdiDriver.Usable())
        SetFtdiModule(LoadFtdiDriver());
    if (!FtdiDriver.Usable()) {
        LogText(1, "%s", TranslateText(QStringLiteral("Ошибка загрузки драйвера FTDI.")));
        NoteDriverLoadError();
    }

    Trace("10 ZDUSB driver");
    if (!ZdusbDriver.Usable())
        SetZdusbModule(LoadZdusbDriver());
    if (!ZdusbDriver.Usable()) {
        LogText(1, "%s", TranslateText(QStringLiteral("Ошибка загрузки драйвера Морвейн.")));
        NoteDriverLoadError();
    }

    Trace("11 no driver");
    if (!FtdiDriver.Usable() && !ZdusbDriver.Usable())
        Dialogs()->MessageBox(
            TranslateText(QStringLiteral("Перед первым запуском программы подключите\r\nустройство к USB и установите драйвер.")),
            QStringLiteral("Paramix"), MB_OK | MB_ICONERROR);

    Trace("12 OperatorReadClick");
    OperatorReadClick(this);

    Trace("13 RestoreConfigClick");
    RestoreConfigClick(this);

    Trace("14 MISC");
    NoteMalformedSettings(&malformed);
    ApplyMiscSettings(ini);

    Trace("15 WriteMethodChange");
    WriteMethodChange(nullptr);
    Trace("15 OperatorListChange");
    OperatorListChange(nullptr);

    Trace("16 OpenLastClick");
    ReadSettingsFile(ini, FSettings); // a name without a dot gets ".zdb"
    DatabasePath = FSettings.LastVornDB;
    SweepStaleTemporaries(DatabasePath);
    OpenLastClick(nullptr);

    Trace("17 ListClick");
    List->SetItemIndex(FSettings.ItemIndex);
    ListClick(this);

    Trace("18 SECURE");
    ApplySecureSettings(ini);
    if (const QStringList keys = UnopenedSecrets(FSettings); !keys.isEmpty())
        LogBilingual("Защищённые значения [SECURE] %s не открываются ключом этого пользователя: в файле настроек "
                     "они остаются как есть, используются значения по умолчанию",
                     "Protected values [SECURE] %s cannot be opened with this user's key: they stay in the "
                     "settings file as they are, the defaults are used",
                     keys.join(QStringLiteral(", ")));

    Trace("19 FORM geometry");
    ApplyGeometrySettings(ini);

    Trace("20 ActivePage");
    ReadSettingsActivePage(ini, FSettings);
    const QString activePage = FSettings.ActivePage;
    NoteMalformedSettings(nullptr);
    for (const QString& entry : malformed)
        LogBilingual("Неверное значение в файле настроек: %s, взято значение по умолчанию",
                     "Invalid value in the settings file: %s, the default is used", entry);

    Trace("21 temper1chClick");
    temper1chClick(this);
    Trace("21 iButton1chClick");
    iButton1chClick(this);
    Trace("21 LLS1Click");
    LLS1Click(this);
    Trace("21 RoamApnBoxClick");
    RoamApnBoxClick(this);
    Trace("21 OnlyTempClick");
    OnlyTempClick(this);
    Trace("21 INNERGPSClick");
    INNERGPSClick(this);

    Trace("22 grid headers");
    FillGridHeaders();

    Trace("23 UnReadBoxClick");
    UnReadBoxClick(this);
    Trace("23 ButtonSwitchingClick");
    ButtonSwitchingClick(this);
    Trace("23 UpdateOperatorsClick");
    UpdateOperatorsClick(this);
    Trace("23 LanguageBoxChange");
    LanguageBoxChange(this);

    Trace("24 last page");
    for (int i = 0; i < PageControl1->PageCount(); ++i)
        if (PageControl1->Pages(i)->Caption() == activePage) {
            PageControl1->SetActivePage(PageControl1->Pages(i));
            PageControl1Change(this);
            break;
        }

    Trace("25 DisablePanel");
    DisablePanel(QStringLiteral("Сложные события"));

    Trace("26 N16");
    N16->SetChecked(AutoSecure->Checked());

    Trace("27 PanelCANIRMA");
    PanelCANIRMA->SetParent(TabSheet33);

    Trace("28 CheckListBoxCam1Click");
    CheckListBoxCam1Click(this);
    Trace("28 DRVACCELPOROGChange");
    DRVACCELPOROGChange(this);
    Trace("28 CanTuneCheckClick");
    CanTuneCheckClick(nullptr);
    Trace("28 Splitter3Moved");
    Splitter3Moved(this);

    Trace("29 update check");
    if (CheckUpdate->Checked()) {
        Trace("29 CheckConfVersion");
        StartCheckConfVersion(this);
    }
}

void TGpsConfForm::FormDestroy()
{
    if (FDestroyed)
        return;
    FDestroyed = true;
    StopDeviceSearch();
    // A window that was never shown read no settings: it must not overwrite
    // the file or the saved configuration with its defaults.
    if (FShown) {
        Trace("destroy RecordTable");
        if (RecordTable) {
            ClearRecordTable(*RecordTable);
            delete RecordTable;
            RecordTable = nullptr;
        }
        Trace("destroy SaveConfigClick");
        SaveConfigClick(this);

        Trace("destroy settings file");
        CollectSettingsFromControls();
        TIniFile ini(FIniPath);
        if (const QStringList kept = WriteAllSettings(ini, FSettings); !kept.isEmpty())
            LogBilingual("Не удалось защитить [SECURE] %s: в файле настроек остаётся прежнее значение",
                         "[SECURE] %s could not be protected: the settings file keeps its previous value",
                         kept.join(QStringLiteral(", ")));
        QString error;
        if (!ini.UpdateFile(&error, /*ownerOnly=*/true)) {
            qWarning("%s", qPrintable(error));
            Dialogs()->MessageBox(QStringLiteral("Unable to write to %1").arg(FIniPath), QStringLiteral("ZD.Paramix"),
                                  MB_OK | MB_ICONERROR);
        }

        Trace("destroy FRecordLines");
        FRecordLines.clear();
    }
    Trace("destroy FlushLog");
    FlushLog();
}

void TGpsConfForm::ReadCanExtCaptions()
{
    QFile file(QStringLiteral("CANEXT.txt")); // the current folder, as the file always was
    const bool open = file.open(QIODevice::ReadOnly);
    for (int row = 1; row < CANEXTGRID->RowCount(); ++row) {
        QString line;
        if (!open || !ReadCaptionLine(file, line))
            line = QString::number(row);
        CANEXTGRID->SetCells(0, row, line);
    }
}

void TGpsConfForm::ShowCanCarFolder()
{
    const QString folder = ProgramPath(QStringLiteral("CANCAR"));
    if (!QDir(folder).exists() && !QDir().mkpath(folder))
        return;
    // Profiles only, their extension in any case.
    FileListBoxCANCAR->Items().Assign(QDir(folder).entryList({QStringLiteral("*.zqc")}, QDir::Files, QDir::Name));
}

void TGpsConfForm::FillGridHeaders()
{
    for (TStringGrid* g : {TRKADDR, MVAMADDR, MVKZADDR})
        for (int c = 0; c < 16; ++c)
            g->SetCells(c, 0, QString::number(c + 1));
    PriorityGrid->SetCells(0, 0, QStringLiteral("Приоритет"));
    PriorityGrid->SetCells(1, 0, QStringLiteral("SIM1"));
    PriorityGrid->SetCells(2, 0, QStringLiteral("SIM2"));
    for (int r = 1; r <= 16; ++r)
        PriorityGrid->SetCells(0, r, QString::number(r));
    FuelGrid->SetCells(0, 0, QStringLiteral("ID"));
    FuelGrid->SetCells(1, 0, QStringLiteral("% бака"));
    FuelGrid->SetCells(2, 0, QStringLiteral("АЦП"));
    CANGrid->SetCells(0, 0, QStringLiteral("ID"));
    CANGrid->SetCells(1, 0, QStringLiteral("Data A"));
    CANGrid->SetCells(2, 0, QStringLiteral("Data B"));
    CANSCAN->SetCells(0, 0, QStringLiteral("ID"));
    CANSCAN->SetCells(1, 0, QStringLiteral("(0..31b)"));
    CANSCAN->SetCells(2, 0, QStringLiteral("(32..63b)"));
    for (TStringGrid* g : {CANCOMMON, CANDISCR, CANOTHER, CANCGRID})
        for (int c = 0; c < 3; ++c)
            g->SetCells(c, 0, CANSCAN->Cells(c, 0));
    const char* bits[] = {"0..15", "16..31", "32..47", "48..63"};
    for (int c = 0; c < 4; ++c)
        CANCGRID->SetCells(3 + c, 0, QString::fromLatin1(bits[c]));
    for (TStringGrid* g : {WeightGrid, TYREPRESSGrid})
        for (int n = 1; n <= 15; ++n) {
            g->SetCells(0, n, QStringLiteral("T%1").arg(n));
            g->SetCells(n, 0, QStringLiteral("A%1").arg(n));
        }

    const auto widen = [](TStringGrid* g, std::initializer_list<int> cols) {
        for (int c : cols)
            g->SetColWidths(c, 2 * g->DefaultColWidth());
    };
    for (TStringGrid* g : {GTEMPS, GMODBUSLSS, GMODBUSSENS18, GMODBUSSENS916, CAN_PARAMS, NEW_CAN_PARAMS})
        widen(g, {0});
    // The row names of the MODBUS sensor tables, in either language, are
    // longer than twice the default width: their column takes what they need.
    for (TStringGrid* g : {GMODBUSSENS18, GMODBUSSENS916}) {
        const QFontMetrics metrics(g->font());
        const int margins = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1) + 1;
        for (const CaptionSection& section : CaptionCatalogue::Captions().Sections())
            for (const CaptionRow& row : section.rows)
                if (row.controls.contains(g->objectName()) && row.prop.kind == CaptionProp::Cells && row.prop.first == 0)
                    for (int language : {0, 1})
                        g->SetColWidths(0, qMax(g->ColWidths(0),
                                                metrics.horizontalAdvance(row.Value(language).text) + margins));
    }
    widen(GPPFLOW, {1, 2, 5});
    widen(CANCGRID, {3, 4, 5, 6});
}
