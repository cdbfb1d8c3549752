#include "pages/families_form.h"

#include "core/frame/gpsconfform.h"
#include "vcl/extctrls.h"
#include "vcl/grids.h"
#include "vcl/stdctrls.h"

#include <QBoxLayout>
#include <QGridLayout>

namespace {

using families::Make;
using families::NamedEdit;
using families::NamedLabel;

// Value panels show their frame, as the stored window draws them sunken.
TPanel* ValuePanel(QWidget* parent, const QString& name)
{
    auto* p = Make<TPanel>(parent, name);
    p->setFrameShape(QFrame::Panel);
    p->setFrameShadow(QFrame::Sunken);
    return p;
}

QWidget* Widget(TGpsConfForm& form, const char* name) { return form.FindControl<QWidget>(QString::fromLatin1(name)); }

template <class L>
L* Layout(TGpsConfForm& form, const char* name)
{
    return form.FindControl<L>(QString::fromLatin1(name));
}

// Inputs 1 to 8 of the input and output test: the frame of each input (with
// its caption) comes with the page; the state tile, its digit and the
// "reads 0" picture are added here.
void BuildInputRows(TGpsConfForm& form)
{
    static const char* const frames[8] = {"Panel216", "Panel214", "Panel211", "Panel209",
                                          "Panel218", "Panel220", "Panel221", "Panel223"};
    for (int n = 1; n <= 8; ++n) {
        QWidget* frame = Widget(form, frames[n - 1]);
        auto* row = frame ? qobject_cast<QBoxLayout*>(frame->layout()) : nullptr;
        if (!row)
            continue;
        auto* tile = ValuePanel(frame, QStringLiteral("Panelv%1").arg(n));
        tile->setMinimumSize(40, 24);
        auto* tileLayout = new QHBoxLayout(tile);
        tileLayout->setContentsMargins(2, 2, 2, 2);
        tileLayout->addWidget(Make<TLabel>(tile, QStringLiteral("in%1").arg(n)));
        auto* zero = Make<TImage>(tile, QStringLiteral("Image%1z").arg(n));
        zero->setMinimumSize(16, 16);
        zero->setVisible(false);
        tileLayout->addWidget(zero);
        row->addWidget(tile);
        row->addStretch(1);
    }
}

// The eight pulse counters with their frequencies; the captions keep the
// stored window's label names, which do not follow the counter numbers.
void BuildCounterRows(TGpsConfForm& form)
{
    auto* grid = Layout<QGridLayout>(form, "TabSheet39CounterGrid");
    if (!grid)
        return;
    QWidget* parent = grid->parentWidget();
    static const char* const labels[8] = {"Label414", "Label413", "Label415", "Label416",
                                          "Label417", "Label420", "Label418", "Label419"};
    for (int n = 1; n <= 8; ++n) {
        const int row = (n - 1) % 4;
        const int col = (n - 1) / 4 * 3;
        auto* caption = Make<TLabel>(parent, QString::fromLatin1(labels[n - 1]));
        caption->SetCaption(QStringLiteral("Сч. %1").arg(n));
        auto* count = ValuePanel(parent, QStringLiteral("Count%1").arg(n));
        count->SetCaption(QStringLiteral("0"));
        count->setMinimumSize(90, 22);
        auto* freq = ValuePanel(parent, QStringLiteral("freq_%1").arg(n));
        freq->SetCaption(QStringLiteral("wait..."));
        freq->setMinimumSize(90, 22);
        grid->addWidget(caption, row, col);
        grid->addWidget(count, row, col + 1);
        grid->addWidget(freq, row, col + 2);
    }
}

// Lamps of the GSM check wizard, each level with its step button (the
// numbering skips 9; Mode8 serves both server steps, Mode11 the console).
void BuildGsmLamps(TGpsConfForm& form)
{
    auto* grid = Layout<QGridLayout>(form, "TabSheet40LampGrid");
    if (!grid)
        return;
    QWidget* parent = grid->parentWidget();
    struct Lamp { int number; int row; };
    static const Lamp lamps[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {10, 10}, {11, 11}};
    for (int r = 0; r <= 11; ++r)
        grid->setRowMinimumHeight(r, 26);
    for (const Lamp& l : lamps) {
        auto* s = Make<TShape>(parent, QStringLiteral("Mode%1").arg(l.number));
        s->setFixedSize(25, 25);
        s->SetShape(stCircle);
        s->SetBrushColor(QColor(255, 0, 0));
        s->SetBrushStyle(Qt::SolidPattern);
        grid->addWidget(s, l.row, 0, Qt::AlignCenter);
    }
    grid->setRowStretch(12, 1);
    // The step buttons start where the lamps do, below the group's title.
    if (QWidget* steps = Widget(form, "Panel234"); steps && steps->layout())
        steps->layout()->setContentsMargins(4, parent->fontMetrics().height() + 10, 4, 4);
}

// The stage ladders of the GSM ONLINE and Wi-Fi checks: one label per stage
// number, then the error label, beside the two track bars.
void BuildStageLadder(TGpsConfForm& form, const char* gridName, const char* prefix,
                      const char16_t* const (&captions)[12])
{
    auto* grid = Layout<QGridLayout>(form, gridName);
    if (!grid)
        return;
    QWidget* parent = grid->parentWidget();
    for (int i = 0; i < 12; ++i) {
        const QString name = i < 11 ? QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i, 2, 10, QLatin1Char('0'))
                                    : QStringLiteral("%1ERR").arg(QLatin1String(prefix));
        auto* l = Make<TLabel>(parent, name);
        l->SetCaption(QString::fromUtf16(captions[i]));
        grid->addWidget(l, 2 + i, 0);
    }
}

const char16_t* const GsmStages[12] = {
    u"модем отключен", u"питание на модем подано", u"модем работает и отвечает", u"введен PIN код",
    u"настройки введены.", u"зарегистрирован в сети", u"наличие GPRS в сети", u"подключен по GPRS",
    u"подключен к серверу", u"получение ответа...", u"ответ получен", u"Ошибка!"};

const char16_t* const WifiStages[12] = {
    u"Отключено", u"Подано питание", u"Модуль включен", u"Установка настроек",
    u"Подключение к сети...", u"Сеть подключена", u"Подключение к серверу...", u"Подключено к серверу",
    u"Данные отправлены", u"Получение ответа...", u"Ответ получен", u"Ошибка!"};

// Stored looks that a .ui file cannot carry.
void SetStoredLooks(TGpsConfForm& form)
{
    for (const char* name : {"VoltagePanel", "AinPanel1", "AinPanel2", "AkkPanel", "PanelRec1", "PanelRec2", "PanelRec3",
                             "PanelRec4", "PanelVO", "Panel251", "Panel237", "GSMSignalPanel", "SD_CurrenPanel"})
        if (auto* p = form.FindControl<TPanel>(QString::fromLatin1(name)))
            p->SetBevelOuter(bvLowered);
    for (const char* name : {"OutShape", "OutShape2"})
        if (auto* s = form.FindControl<TShape>(QString::fromLatin1(name))) {
            s->SetShape(stCircle);
            s->SetBrushColor(Qt::white);
        }
    if (auto* s = form.FindControl<TShape>(QStringLiteral("Shape24"))) {
        s->SetShape(stCircle);
        s->SetBrushColor(QColor(255, 251, 240)); // clCream
    }
    if (auto* g = form.FindControl<TStringGrid>(QStringLiteral("SD_View"))) {
        g->SetCells(0, 0, QStringLiteral("Name"));
        g->SetCells(1, 0, QStringLiteral("Size"));
        g->setColumnWidth(0, 420);
        g->setColumnWidth(1, 120);
    }
}

// The modem reprogramming tool belongs on the reprogramming panel, which
// start-up shows only in that mode; its controls follow the panel wherever
// the panel is placed.
void JoinReprogrammingPanel(TGpsConfForm& form)
{
    QWidget* panel = Widget(form, "Panel244");
    QWidget* box = Widget(form, "TabSheet40TelitBox");
    if (!panel || !box || !panel->layout())
        return;
    for (const char* name : {"FirmwarePath", "Button52", "TelitInit", "ProgressBar1", "Button78", "Button106"}) {
        QWidget* w = Widget(form, name);
        if (!w)
            continue;
        const bool hidden = w->isHidden();
        panel->layout()->addWidget(w);
        w->setHidden(hidden);
    }
}

} // namespace

void BuildCheckFamilies(TGpsConfForm& form)
{
    BuildInputRows(form);
    BuildCounterRows(form);
    BuildGsmLamps(form);
    BuildStageLadder(form, "TabSheet45LadderGrid", "GSMSt", GsmStages);
    BuildStageLadder(form, "TabSheet43LadderGrid", "WiFiSt", WifiStages);
    SetStoredLooks(form);
    JoinReprogrammingPanel(form);
}
