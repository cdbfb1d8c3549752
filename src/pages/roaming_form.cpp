// "Приоритеты в роуминге": the list of known operators kept in "roaming.txt"
// beside the program, and the buttons that turn a chosen line into a network
// code and place it.
#include "core/frame/gpsconfform.h"
#include "core/services/atomicfile.h"
#include "core/services/codec.h"
#include "core/services/programdir.h"
#include "core/services/textformat.h"
#include "pages/bindings_form.h"
#include "vcl/grids.h"
#include "vcl/stdctrls.h"

#include <QFile>
#include <algorithm>
#include <optional>

// The resources must be registered from outside any namespace.
static void InitPageResources()
{
    Q_INIT_RESOURCE(pages);
}

namespace {

// Lines longer than this are read as pieces of this length.
constexpr int MaxListLine = 255;

QStringList BuiltInRoamingList()
{
    InitPageResources();
    QFile file(QStringLiteral(":/pages/defaults/roaming.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

// The list file's lines: each piece of at most 255 characters up to its line
// end; CR and LF end the text, empty pieces are left out.
QStringList ReadListLines(const QByteArray& bytes)
{
    QStringList lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        end = end < 0 ? bytes.size() : end + 1;
        for (qsizetype p = start; p < end; p += MaxListLine) {
            QByteArray piece = bytes.mid(p, std::min<qsizetype>(MaxListLine, end - p));
            for (qsizetype i = 0; i < piece.size(); ++i)
                if (piece[i] == '\r' || piece[i] == '\n') {
                    piece.truncate(i);
                    break;
                }
            if (!piece.isEmpty())
                lines.append(FromAnsi(std::string_view(piece.constData(), size_t(piece.size()))));
        }
        start = end;
    }
    return lines;
}

// The chosen line's country and network codes as one code ("%d%02d"), or
// nothing when the line does not start with two numbers.
std::optional<QString> ChosenCode(TGpsConfForm& form)
{
    const std::string text = ToAnsi(form.OperatorsComboBox->Text());
    int country = 0;
    int network = 0;
    if (ScanC(text.c_str(), "%d %d", &country, &network) < 2)
        return std::nullopt;
    form.LogText(1, "Codes: %d %d", country, network);
    return QString::fromStdString(FormatPrintf("%d%02d", country, network));
}

}   // namespace

void TGpsConfForm::UpdateOperatorsClick(TObject*)
{
    // The design-time list, unless the file replaced it already.
    if (OperatorsComboBox->Items().Count() == 0)
        OperatorsComboBox->Items().Assign(BuiltInRoamingList());
    const QString path = ProgramPath(QStringLiteral("roaming.txt"));
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        OperatorsComboBox->Items().Assign(ReadListLines(file.readAll()));
        return;
    }
    // A list that is there but cannot be read is the engineer's: keep it.
    if (QFile::exists(path)) {
        LogBilingual("Не удалось прочитать файл %s", "Cannot read file %s", path);
        return;
    }
    // No list yet: the file gets the current one, for the engineer to edit.
    QByteArray bytes;
    for (const QString& line : OperatorsComboBox->Items().ToStringList())
        bytes += QByteArray::fromStdString(ToAnsi(line)) + "\r\n";
    QString error;
    if (!WriteFileAtomic(path, bytes, false, &error))
        LogBilingual("Не удалось записать %s: %s", "Cannot write %s: %s", path, error);
}

void TGpsConfForm::Operator1LeftClick(TObject*)
{
    if (const auto code = ChosenCode(*this))
        SIM1Operators->Lines().Add(*code);
}

void TGpsConfForm::Operator2LeftClick(TObject*)
{
    if (const auto code = ChosenCode(*this))
        SIM2Operators->Lines().Add(*code);
}

void TGpsConfForm::Operator1RightClick(TObject*)
{
    if (const auto code = ChosenCode(*this))
        PriorityGrid->SetCells(PriorityGrid->Col(), PriorityGrid->Row(), *code);
}

// For diagnosis only: the home codes of SIM 1 as the writer would send them.
void TGpsConfForm::Button12Click(TObject*)
{
    int codes[8] = {};
    const QStringList lines = SIM1Operators->Lines().ToStringList();
    for (int i = 0; i < lines.size(); ++i) {
        const std::string line = ToAnsi(lines[i]);
        int value = 0;
        if (ScanC(line.c_str(), "%d", &value) != 1)
            value = 0;
        LogText(1, "%s", line);
        LogText(1, "%d", value);
        if (i < 8)
            codes[i] = value;
    }
    LogText(1, "SIM1HOME=%d,%d,%d,%d,%d,%d,%d,%d;$", codes[0], codes[1], codes[2], codes[3], codes[4], codes[5],
            codes[6], codes[7]);
}

constexpr TEventBinding RoamingRows[] = {
    {"UpdateOperators", TEventKind::Click, &TGpsConfForm::UpdateOperatorsClick},
    {"Operator1Left",   TEventKind::Click, &TGpsConfForm::Operator1LeftClick},
    {"Operator2Left",   TEventKind::Click, &TGpsConfForm::Operator2LeftClick},
    {"Operator1Right",  TEventKind::Click, &TGpsConfForm::Operator1RightClick},
    {"Button12",        TEventKind::Click, &TGpsConfForm::Button12Click},
};
extern const TEventTable RoamingEvents = RoamingRows;
