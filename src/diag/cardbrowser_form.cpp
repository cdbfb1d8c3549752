// The memory-card browser: the terminal lists a folder one entry per command
// and hands out files 512 bytes a command; copies go to "SD/<serial>/<path>".
// Names from the card become local path parts only after UsableName.
#include "core/frame/gpsconfform.h"
#include "core/services/clock.h"
#include "core/services/codec.h"
#include "core/services/programdir.h"
#include "diag/flashstore.h"
#include "pages/bindings_form.h"
#include "vcl/comctrls.h"
#include "vcl/dialogs.h"
#include "vcl/extctrls.h"
#include "vcl/grids.h"
#include "vcl/stdctrls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstring>

namespace {

// Stands in place of the size in a folder's row. It cannot be mistaken for a file, because
// Button54Click refuses entries with a negative size.
constexpr int kFolderWord = -1;
constexpr int kLastIndex = 99999; // the widest "%05d" index
// The answer buffer in ReadSdFileBlock is sized for this: 18 bytes of header, 512 of data and a
// closing zero make 531. A larger block needs a larger buffer there.
constexpr int kBlock = 512;
constexpr int kOkImage = 6;
constexpr int kFailImage = 5;

// Entry n - 1 holds the text of result n, so the order and the count of 19 must stay in step with
// the range check in CardResultText.
const char* const kFatResults[19] = {
    "(1) A hard error occured in the low level disk I/O layer",
    "(2) Assertion failed",
    "(3) The physical drive cannot work",
    "(4) Could not find the file",
    "(5) Could not find the path",
    "(6) The path name format is invalid",
    "(7) Acces denied due to prohibited access or directory full",
    "(8) Acces denied due to prohibited access",
    "(9) The file/directory object is invalid",
    "(10) The physical drive is write protected",
    "(11) The logical drive number is invalid",
    "(12) The volume has no work area",
    "(13) There is no valid FAT volume",
    "(14) The f_mkfs() aborted due to any parameter error",
    "(15) Could not get a grant to access the volume within defined period",
    "(16) The operation is rejected according to the file shareing policy",
    "(17) LFN working buffer could not be allocated",
    "(18) Number of open files > _FS_SHARE",
    "(19) Given parameter is invalid",
};

// Replaces the whole answer when it reports SEM ERR 10 and otherwise returns it unchanged.
// Button54Click relies on the latter when it compares the result with its input.
std::string BusyText(const std::string& text)
{
    return text.find("SEM ERR 10") != std::string::npos ? std::string("Card busy") : text;
}

// The text of a card test or format answer: the result's meaning, "Card busy", or the answer.
std::string CardResultText(const std::string& answer, const char* key)
{
    int code = 0;
    // The key must open the answer. "TESTSD=3,..." gives code 3 and the text at index 2; code 0, a
    // code above 19 or an answer without a number falls through to BusyText.
    if (std::sscanf(answer.c_str(), (std::string(key) + "=%d").c_str(), &code) == 1 && code >= 1 && code <= 19)
        return kFatResults[code - 1];
    return BusyText(answer);
}

QString CardPath(const TGpsConfForm& form)
{
    // The panel caption is the only store of the current folder. The root is an empty string, and
    // deeper paths start with a backslash, such as "\LOG\A".
    return form.SD_CurrenPanel->Caption();
}

// The local copy folder of a card path, or empty when a part of it cannot be a
// local name; every part was checked, so the folder stays below SD/<serial>.
QString LocalFolder(TGpsConfForm& form, const QString& cardPath)
{
    const QString serial = form.SerNum->Caption();
    if (!UsableName(serial))
        return {};
    QString folder = ProgramPath(QStringLiteral("SD")) + QLatin1Char('/') + serial;
    // Skipping empty parts drops the one before the leading backslash, so "\LOG\A" becomes
    // SD/<serial>/LOG/A, and the root gives SD/<serial> itself.
    for (const QString& part : cardPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
        if (!UsableName(part))
            return {};
        folder += QLatin1Char('/') + part;
    }
    return folder;
}

// A name that may be listed: one that can be saved, and that holds no "$",
// which would end the terminal's "READFILE=...;" command inside the path.
bool ListableName(const std::string& name)
{
    return UsableName(std::string_view(name)) && name.find('$') == std::string::npos;
}

void AddLine(TStringGrid& view, const QString& name, const QString& size, int64_t word)
{
    // One row added, not the whole grid restyled: a folder may hold many entries.
    const int row = view.RowCount();
    view.insertRow(row);
    view.SetCells(0, row, name);
    view.SetCells(1, row, size);
    // The number is kept behind the name cell, so that the size or the folder mark never has to be
    // read back from the displayed text.
    view.item(row, 0)->setData(Qt::UserRole, qlonglong(word));
}

int64_t LineWord(const TStringGrid& view, int row)
{
    const QTableWidgetItem* item = view.item(row, 0);
    return item ? item->data(Qt::UserRole).toLongLong() : 0;
}

// One short answer of the terminal: send, wait, read with budget k.
std::string AskCard(TGpsConfForm& form, const char* command, int waitMs, int k)
{
    // The device must already be open, and closing it is left to the caller. Reading at most 128
    // bytes into a zeroed buffer of 129 keeps the answer terminated.
    form.SendTextCommand(command);
    char answer[129] = {};
    Clock().SleepMs(waitMs);
    form.ReadAnswer(k, answer, 128);
    return answer;
}

} // namespace

// Lists the folder named in the panel caption by asking for entry 1, 2, 3 and so on until the
// terminal answers NO FILE. A failed answer repeats the same index and spends one unit of the
// retry budget; the device is closed again however the loop ends.
void TGpsConfForm::Button54Click(TObject*)
{
    if (!OpenCurrentDevice()) {
        LogBilingual("Устройство не подключено", "Device is not connected");
        return;
    }
    const QString path = CardPath(*this);
    const std::string wirePath = ToAnsi(path);
    // Row 0 is the heading, so one row is an empty list. The ".." row is added only below the
    // root.
    SD_View->SetRowCount(1);
    if (!path.isEmpty())
        AddLine(*SD_View, QStringLiteral(".."), QString(), 0);
    int index = 1;
    int budget = 10;
    const auto fail = [this](const std::string& text) {
        LogBilingual("Ошибка карты памяти: %s", "Memory card error: %s", FromAnsi(BusyText(text)));
    };
    for (;;) {
        // Checked before sending, since a sixth digit would widen the index field of the command.
        if (index > kLastIndex) {
            LogBilingual("Каталог %s прочитан не полностью: больше %d объектов",
                         "Folder %s is read in part: more than %d items", path, kLastIndex);
            break;
        }
        std::string command = Format("READDIR=%05d,%s", index, wirePath);
        if (command.size() > 511)
            command.resize(511);
        SendTextCommand(command);
        char raw[513] = {};
        ReadAnswer(10, raw, 512);
        // Cuts the answer at its first semicolon, so the terminator and whatever follows it cannot
        // become part of a name.
        for (int i = 0; i < 512; ++i)
            if (raw[i] == ';')
                raw[i] = '\0';
        const std::string text(raw);
        // NO FILE and the two error answers also contain "READDIR=", so they must be recognised
        // before the general entry test further down. The index is one past the last entry here,
        // hence the total of index - 1, which includes skipped names.
        if (text.find("READDIR=NO FILE") != std::string::npos) {
            LogBilingual("Каталог %s прочитан, всего объектов: %d", "Folder %s is read, total %d items", path,
                         index - 1);
            break;
        }
        if (text.find("READDIR=OPEN ERR") != std::string::npos) {
            if (budget == 0) {
                // BusyText returning its input unchanged means the answer holds no SEM ERR 10;
                // only then is error 12 reported as a card that is not ready.
                if (BusyText(text) == text && text.find("READDIR=OPEN ERR 12") != std::string::npos)
                    LogBilingual("Карта памяти не готова, повторите попытку попозже",
                                 "Memory card is not ready, please try later");
                else
                    fail(text);
                break;
            }
            --budget;
            continue;
        }
        if (text.find("READDIR=SEM ERR") != std::string::npos) {
            if (budget == 0) {
                fail(text);
                break;
            }
            --budget;
            LogText(1, "File %d, card busy, wait... (%s)", index, FromAnsi(text));
            Clock().SleepMs(500);
            continue;
        }
        const size_t at = text.find("READDIR=");
        if (at != std::string::npos) {
            int size = 0;
            std::string name;
            bool folder = false;
            bool entry = true;
            // "READDIR=D," is ten characters long, so the folder name starts at 10. It has to be
            // tried before the number, which a "D" would not match.
            if (text.starts_with("READDIR=D,")) {
                folder = true;
                name = text.substr(10);
            } else if (std::sscanf(text.c_str(), "READDIR=%d,", &size) == 1) {
                // A file name starts at the fixed position 18: 8 characters of "READDIR=", 9 of
                // size and a comma, as in "READDIR=000001234,A.TXT".
                name = text.size() > 18 ? text.substr(18) : std::string();
            } else {
                entry = false;
            }
            if (entry) {
                // Each entry that is read restores the budget, so failures spread over a long
                // folder do not add up; only a run of them at one place ends the listing.
                budget = 5;
                if (!ListableName(name) || size < 0)
                    LogBilingual("Объект карты памяти с именем \"%s\" пропущен: такое имя нельзя сохранить",
                                 "Card entry \"%s\" skipped: its name cannot be saved", FromAnsi(name));
                else if (folder)
                    AddLine(*SD_View, FromAnsi(name), QStringLiteral("DIR"), kFolderWord);
                else
                    AddLine(*SD_View, FromAnsi(name), QString::number(size), size);
            }
            // Moves on for skipped names too, otherwise an entry that cannot be saved would be
            // asked for again without end.
            ++index;
            continue;
        }
        if (budget == 0) {
            fail(text);
            break;
        }
        --budget;
        // Silence leads to closing and reopening the device before the next try. An answer that
        // arrived but was not understood only has the command repeated.
        if (FTransferCount == 0) {
            CloseDevice(FCurrentDevice);
            Clock().SleepMs(500);
            OpenCurrentDevice();
        }
    }
    CloseDevice(FCurrentDevice);
    if (SD_View->RowCount() > 1) {
        SD_View->SetRow(1);
        SD_View->SetFocus();
    }
}

void TGpsConfForm::SD_ViewDblClick(TObject*)
{
    const int row = SD_View->Row();
    if (row < 1 || row >= SD_View->RowCount())
        return;
    const QString caption = SD_View->Cells(0, row);
    const QString path = CardPath(*this);
    if (caption == QLatin1String("..")) {
        // Cuts off the last part: "\LOG\A" becomes "\LOG", and "\LOG", with its only backslash at
        // 0, becomes the empty root.
        const int cut = path.lastIndexOf(QLatin1Char('\\'));
        SD_CurrenPanel->SetCaption(cut < 0 ? QString() : path.left(cut));
        Button54Click(SD_View);
    } else if (LineWord(*SD_View, row) != kFolderWord) {
        ReadSdFile(caption, LineWord(*SD_View, row));
    } else {
        // The caption must be changed before Button54Click, which takes the folder to list from
        // it.
        SD_CurrenPanel->SetCaption(path + QLatin1Char('\\') + caption);
        Button54Click(SD_View);
    }
}

void TGpsConfForm::SD_ViewKeyPress(TObject* sender, QChar& key)
{
    if (key == QChar(13))
        SD_ViewDblClick(sender);
}

// Fetches one block from an open device, in up to ten attempts with the same command. The buffer
// is filled only from an answer that is long enough and repeats the requested offset.
bool TGpsConfForm::ReadSdFileBlock(const std::string& cardPath, uint8_t* buffer, int length, uint32_t offset)
{
    FormatCommand(FCommand, "READFILE=%08X,%04X,%s;", offset, unsigned(length), cardPath);
    std::memset(buffer, 0, size_t(length));
    // The header takes 18 bytes: 9 of "READFILE=", 8 hex digits of offset and one separator. A
    // full block therefore needs 530 bytes, and a last piece of 276 needs 294.
    const uint32_t want = uint32_t(18 + length);
    for (int attempt = 0; attempt < 10; ++attempt) {
        // Bytes left from an earlier attempt are thrown away first, or a late answer would be
        // taken for the start of this one.
        PurgeCurrentDevice();
        SendCommand();
        // Zeroed on every attempt, so that a short answer is still a terminated string for the
        // searches and messages below.
        char answer[531] = {};
        ReceiveOnce(answer, want);
        if (FTransferCount >= int32_t(want)) {
            unsigned got = 0;
            // The repeated offset proves which block this is. An answer with 00000200 to a request
            // for 00000400 is dropped, as it would put the wrong data into the file.
            if (std::sscanf(answer, "READFILE=%08X", &got) == 1 && got == offset) {
                std::memcpy(buffer, answer + 18, size_t(length));
                return true;
            }
            LogTextPlain("Wait... (%d,%d)", int(got), int(offset));
            continue;
        }
        Clock().SleepMs(500);
        if (std::strstr(answer, "READFILE=SEM ERR 10")) {
            Clock().SleepMs(1000);
            LogTextPlain("Card busy, wait...");
        } else if (FTransferCount > 0) {
            LogTextPlain("Break: %d,%s", int(FTransferCount), FromAnsi(answer));
        } else {
            char dropped[531];
            ReceiveOnce(dropped, want);
            LogTextPlain("Wait...");
            CloseDevice(FCurrentDevice);
            // The pause grows with the attempt: nothing extra at first, 500 ms at the second, up
            // to 4.5 s at the tenth.
            Clock().SleepMs(500 * attempt);
            OpenDevice(FCurrentDevice);
            Clock().SleepMs(100);
        }
        if (attempt == 9) {
            LogBilingual("Ошибка отправки данных устройству", "Error sending data to the device");
            return false;
        }
    }
    // Reached when the tenth answer was long enough but carried another offset, since its continue
    // passes over the message above.
    return false;
}

// Copies the selected file into the local folder. The result steers Button60Click: NotCreated
// costs only this file, while Stopped ends the whole run.
TGpsConfForm::TSdCopy TGpsConfForm::ReadSdFile(const QString& name, int64_t size)
{
    const QString path = CardPath(*this);
    LogBilingual("Чтение файла %s/%s (%d байт)", "Read file %s/%s (%d bytes)", path, name, int(size));
    if (!OpenDevice(FCurrentDevice)) {
        LogBilingual("Устройство не подключено", "Device is not connected");
        return TSdCopy::Stopped;
    }
    // The file name and length come from the selected row, while the parameters serve only the log
    // line. A caller must therefore select the row before calling.
    const int row = SD_View->Row();
    const QString caption = SD_View->Cells(0, row);
    const int64_t length = LineWord(*SD_View, row);
    const QString folder = LocalFolder(*this, path);
    const QString local = folder + QLatin1Char('/') + caption;
    TLocalCopy file(local);
    // The order matters: an empty folder, which LocalFolder returns for an unusable path, ends the
    // test before mkpath or Open can touch the disk.
    if (folder.isEmpty() || !UsableName(caption) || !QDir().mkpath(folder) || !file.Open()) {
        LogTextPlain("Unable to open file %s\r\n", QDir::toNativeSeparators(local));
        CloseDevice(FCurrentDevice);
        return TSdCopy::NotCreated;
    }
    const std::string cardFile = ToAnsi(path + QLatin1Char('\\') + caption);
    bool whole = true;
    // The last piece is cut to what remains: 1300 bytes are read as 512, 512 and 276 at offsets 0,
    // 512 and 1024. An empty file skips the loop and is committed as it is.
    for (int64_t offset = 0; offset < length && whole; offset += kBlock) {
        const int count = int(std::min<int64_t>(kBlock, length - offset));
        uint8_t block[kBlock];
        whole = ReadSdFileBlock(cardFile, block, count, uint32_t(offset));
        // A local disk that takes no more is not the terminal's fault: said apart.
        if (whole && !file.Write(reinterpret_cast<const char*>(block), count)) {
            LogTextPlain("Unable to write file %s\r\n", QDir::toNativeSeparators(local));
            whole = false;
        }
    }
    // Commit comes only after all blocks are written; a failure there counts as an incomplete copy
    // and goes to KeepPartial like the others.
    if (whole && !file.Commit()) {
        LogTextPlain("Unable to write file %s\r\n", QDir::toNativeSeparators(local));
        whole = false;
    }
    if (!whole)
        file.KeepPartial(*this);
    CloseDevice(FCurrentDevice);
    return whole ? TSdCopy::Done : TSdCopy::Stopped;
}

void TGpsConfForm::Button60Click(TObject*)
{
    const int64_t started = Clock().NowMs() / 1000;
    int files = 0;
    long long total = 0;
    for (int row = 1; row < SD_View->RowCount(); ++row) {
        // ReadSdFile takes its file from the selected row, so without this each pass would copy
        // the same one.
        SD_View->SetRow(row);
        const QString caption = SD_View->Cells(0, row);
        const int64_t word = LineWord(*SD_View, row);
        if (caption == QLatin1String("..") || word == kFolderWord)
            continue;
        const TSdCopy copy = ReadSdFile(caption, word);
        // The device or the local disk has failed at this point, and the remaining files would
        // probably meet the same trouble. The summary below is still logged, for the files
        // finished so far.
        if (copy == TSdCopy::Stopped)
            break;
        if (copy == TSdCopy::Done) {
            ++files;
            total += word;
        }
    }
    LogBilingual("Прочитано файлов: %d, общий объём %lld байт, %d секунд", "Readed %d files, %lld bytes, %d s", files,
                 total, int(Clock().NowMs() / 1000 - started));
}

void TGpsConfForm::SD_CurrenPanelClick(TObject*)
{
    const QString folder = LocalFolder(*this, CardPath(*this));
    if (folder.isEmpty()) {
        LogBilingual("Папка копий карты памяти не может быть открыта", "The card copy folder cannot be opened");
        return;
    }
    OpenFolder(QDir::toNativeSeparators(folder));
}

void TGpsConfForm::Button63Click(TObject*)
{
    SwitchToPanel(QStringLiteral("Фотокамеры"));
}

void TGpsConfForm::Button42Click(TObject* sender)
{
    auto* fromCamera = FindControl<TButton>(QStringLiteral("Button42"));
    auto* fromCard = FindControl<TButton>(QStringLiteral("Button61"));
    // Any sender but Button61 is sent to the sheet when that is visible, and no test is run.
    // Otherwise both buttons test the card.
    if (sender != fromCard && TabSheet46->TabVisible()) {
        SwitchToPanel(TabSheet46->Caption());
        return;
    }
    // Takes away the picture of the previous test, so that it does not stand as the result when
    // the device cannot be opened.
    for (TButton* b : {fromCamera, fromCard})
        if (b)
            b->SetImageIndex(-1);
    if (!OpenCurrentDevice()) {
        LogBilingual("Устройство не подключено", "Device is not connected");
        return;
    }
    const std::string answer = AskCard(*this, "TESTSD;$", 500, 10);
    CloseDevice(FCurrentDevice);
    const bool ok = answer.find("TESTSD=0,13,Hello world!") != std::string::npos;
    if (ok)
        LogBilingual("Карта памяти успешно прошла проверку", "The memory card has been tested successfully");
    else
        LogBilingual("Ошибка карты памяти: %s", "Memory card error: %s", FromAnsi(CardResultText(answer, "TESTSD")));
    for (TButton* b : {fromCamera, fromCard})
        if (b) {
            b->SetImages(ImageList1);
            b->SetImageIndex(ok ? kOkImage : kFailImage);
        }
    // Only Button61 goes on to the listing, and it starts from the root, whatever folder was shown
    // before.
    if (ok && sender == fromCard) {
        SD_CurrenPanel->SetCaption(QString());
        Button54Click(sender);
    }
}

void TGpsConfForm::Button62Click(TObject*)
{
    const QString question =
        TranslateText(QStringLiteral("Форматирование карты памяти приведет к полной потере всех данных!\r\nПосле "
                                     "форматирования файлы невозможно будет восстановить!\r\nВы точно хотите "
                                     "продолжить?"));
    // Anything but a clear Yes leaves before the device is opened or a command is sent.
    if (Dialogs()->MessageBox(question, QStringLiteral("ZD.Paramix"), MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    if (!OpenCurrentDevice()) {
        LogBilingual("Устройство не подключено", "Device is not connected");
        return;
    }
    // Waits the same 500 ms as the card test, but reads with a budget of 500 instead of 10.
    const std::string answer = AskCard(*this, "FORMATSD;$", 500, 500);
    CloseDevice(FCurrentDevice);
    if (answer.find("FORMATSD=0") != std::string::npos) {
        LogBilingual("Карта памяти успешно отформатирована", "The memory card has been formatted successfully");
        // The folder shown before went with the old contents, so the new listing has to begin at
        // the root.
        SD_CurrenPanel->SetCaption(QString());
        Clock().SleepMs(1000);
        Button54Click(nullptr);
    } else {
        LogBilingual("Ошибка карты памяти: %s", "Memory card error: %s", FromAnsi(CardResultText(answer, "FORMATSD")));
    }
}

void PrepareCardBrowser(TGpsConfForm& form)
{
    // ReadSdFile works from one current row, hence single selection by whole rows. Editing is off
    // because the cell text is used as the card path and as the local file name.
    form.SD_View->setSelectionBehavior(QAbstractItemView::SelectRows);
    form.SD_View->setSelectionMode(QAbstractItemView::SingleSelection);
    form.SD_View->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The handler outlives this function, so it keeps a pointer to the form; the form must exist
    // for as long as the grid can send key presses.
    TGpsConfForm* self = &form;
    form.SD_View->OnKeyPress = [self](TObject* sender, QChar& key) { self->SD_ViewKeyPress(sender, key); };
}
