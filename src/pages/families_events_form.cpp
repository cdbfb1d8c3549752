/*
 * Fills grids the form already holds with the repeated controls for events, control points, 1-Wire
 * keys, thermometers and level sensors. BuildEventFamilies calls one builder per group, and each
 * takes its grids from form members and parents new controls on the widget that owns the grid.
 * Small helpers create and preset a single control, while both control point builders describe
 * their action block in a TActionNames and pass it to BuildActions. The grid members must be set,
 * and their grids attached to a widget, before the call.
 */
#include "pages/families_form.h"

#include "core/frame/gpsconfform.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

// The numbered rows of the event, control point, 1-Wire and RS-485 pages.
// Each family is laid out from one definition; the forms give the boxes and
// grids they go into (the pages are not yet on the window when this runs, so
// the grids are taken from the form's members), and the stored names are
// formed from the row number.

namespace {

using families::Make;
using families::NamedEdit;
using families::NamedLabel;

// The number replaces the %1 marker, so "LLSAddr%1" with 3 gives "LLSAddr3".
QString Numbered(const char* pattern, int n) { return QString::fromLatin1(pattern).arg(n); }

// With the defaults the box is unticked and has no caption; BuildActions relies on this, as its
// row labels and header say what each box means.
TCheckBox* Check(QWidget* parent, const QString& name, const QString& caption = QString(), bool checked = false)
{
    auto* box = Make<TCheckBox>(parent, name);
    box->SetCaption(caption);
    box->SetChecked(checked);
    return box;
}


// The width is an upper limit in pixels, not a fixed size; 0 sets no limit and leaves the width to
// the layout.
TEdit* Edit(QWidget* parent, const QString& name, const QString& text, int maxLength, int width = 0)
{
    auto* edit = Make<TEdit>(parent, name);
    edit->SetMaxLength(maxLength);
    edit->SetText(text);
    if (width > 0)
        edit->setMaximumWidth(width);
    return edit;
}


// The first item becomes the initial choice, so the order of the list also sets the default. The
// items must go in before the index, or there would be nothing to select.
TComboBox* Combo(QWidget* parent, const QString& name, const QStringList& items, int width = 0)
{
    auto* box = Make<TComboBox>(parent, name);
    box->Items().Assign(items);
    box->SetItemIndex(0);
    if (width > 0)
        box->setMaximumWidth(width);
    return box;
}

// --- events 1 to 4 -----------------------------------------------------------------

struct TEventRow {
    const char16_t* plus;
    const char16_t* minus;
    // Starting text of the alias field, which is limited to 8 characters; the longest entries,
    // "Roaming" and "Acceler", have 7.
    const char* alias;
};

// Entry n - 1 belongs to event n and to the grid at the same index in BuildEventRows. Its loop
// runs to 4, so both tables need four entries in the same order.
const TEventRow EventRows[] = {
    {u"Есть обороты", u"Нет оборотов", "CANRpm"},
    {u"Родная сеть", u"Роуминг", "Roaming"},
    {u"Больше", u"Меньше", "Speed"},
    {u"Больше", u"Меньше", "Acceler"},
};

void BuildEventRows(TGpsConfForm& form)
{
    QGridLayout* const grids[] = {form.EventsRow1Grid, form.EventsRow2Grid, form.EventsRow3Grid, form.EventsRow4Grid};
    for (int n = 1; n <= 4; ++n) {
        const TEventRow& row = EventRows[n - 1];
        QGridLayout* grid = grids[n - 1];
        // A layout can only manage children of the widget it is installed on, so the controls are
        // parented there and not on the form.
        QWidget* p = grid->parentWidget();
        auto* plus = Check(p, Numbered("EVENT_PLUS%1", n), QString::fromUtf16(row.plus));
        auto* minus = Check(p, Numbered("EVENT_MINUS%1", n), QString::fromUtf16(row.minus));
        // Every event has a grid of its own, so column widths are not shared between them. The
        // common minimum evens out captions of different length, and the fields to the right start
        // at about the same place.
        plus->setMinimumWidth(150);
        grid->addWidget(plus, 0, 1);
        grid->addWidget(minus, 1, 1);
        grid->addWidget(Edit(p, Numbered("EVENT_TELNUM%1", n), QString(), 20, 150), 0, 2);
        grid->addWidget(Edit(p, Numbered("EVENT_ALIAS%1", n), QString::fromLatin1(row.alias), 8, 100), 0, 3);
        auto* flags = new QHBoxLayout;
        flags->addWidget(Check(p, Numbered("SEND_GPRS%1", n), QStringLiteral("Данные")));
        flags->addWidget(Check(p, Numbered("SEND_SMS%1", n), QStringLiteral("SMS")));
        flags->addWidget(Check(p, Numbered("SEND_GOLOS%1", n), QStringLiteral("Голос")));
        flags->addWidget(Check(p, Numbered("WRITE_POINT%1", n), QStringLiteral("Запись")));
        flags->addStretch();
        // The four flags sit in one cell area under the phone number and alias, spanning columns 2
        // and 3, so their widths do not affect those columns one by one.
        grid->addLayout(flags, 1, 2, 1, 2);
        // Column 4 holds no control and takes the spare width, which keeps the row packed to the
        // left.
        grid->setColumnStretch(4, 1);
    }
}

// --- control points ----------------------------------------------------------------

const char16_t* const ActionHeader = u"Действие              Вход Выход";
// The order is tied to TActionNames: text r goes with labels[r + 1] and with boxes[2r] and
// boxes[2r + 1].
const char16_t* const ActionRows[] = {u"Импульс на выход 1", u"Импульс на выход 2", u"Отсылка данных", u"Отсылка SMS"};

// The list is built on the first call and then shared. An item's index equals the input number it
// shows, with "-" at 0 for no input, so a new entry belongs at the end.
const QStringList& VirtualInputs()
{
    static const QStringList items = {QStringLiteral("-"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                      QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")};
    return items;
}

// The labels of one point's action block: header, the four action rows and
// the virtual input row, in that order.
struct TActionNames {
    // Only pointers are held, so the names must outlive the struct; the tables below supply string
    // literals, which do.
    const char* labels[6];
    // Entry and exit boxes of the four rows, then the two virtual-input lists.
    QString boxes[8];
    QString virtIn, virtOut;
};

// Builds the block in a nested grid: the header in row 0, the actions in rows 1 to 4 and the
// virtual input in row 5. Entry controls go in column 1 and exit controls in column 2. The caller
// must leave rows 0 to 2 of the given column free.
void BuildActions(QGridLayout* grid, const TActionNames& names, int column)
{
    QWidget* p = grid->parentWidget();
    auto* actions = new QGridLayout;
    actions->setHorizontalSpacing(8);
    // One text carries the headings of all three columns, so the label spans them; its inner
    // spaces place the words roughly over the tick boxes.
    actions->addWidget(NamedLabel(p, QLatin1String(names.labels[0]), QString::fromUtf16(ActionHeader)), 0, 0, 1, 3);
    for (int r = 0; r < 4; ++r) {
        // The header uses labels[0], which shifts the rest by one. For r = 2 the label is
        // labels[3], the boxes are boxes[4] and boxes[5], and all three go in row 3, the data
        // sending action.
        actions->addWidget(NamedLabel(p, QLatin1String(names.labels[r + 1]), QString::fromUtf16(ActionRows[r])), r + 1, 0);
        actions->addWidget(Check(p, names.boxes[2 * r]), r + 1, 1);
        actions->addWidget(Check(p, names.boxes[2 * r + 1]), r + 1, 2);
    }
    actions->addWidget(NamedLabel(p, QLatin1String(names.labels[5]), QStringLiteral("Замыкание входа")), 5, 0);
    actions->addWidget(Combo(p, names.virtIn, VirtualInputs(), 50), 5, 1);
    actions->addWidget(Combo(p, names.virtOut, VirtualInputs(), 50), 5, 2);
    // Spanning three rows sets the whole block beside the point's own fields, which both callers
    // keep in rows 0 to 2.
    grid->addLayout(actions, 0, column, 3, 1);
}

struct TStaticPoint {
    const char* labels[6];
};

// The label numbers follow no formula, so they are listed by position: header, four actions,
// virtual input. For point 1 the second pulse row is Label87 and the data row Label55; sorting the
// numbers would put names on the wrong rows.
const TStaticPoint StaticPoints[] = {
    {{"Label52", "Label53", "Label87", "Label55", "Label54", "Label393"}},
    {{"Label112", "Label113", "Label114", "Label115", "Label116", "Label394"}},
    {{"Label76", "Label67", "Label66", "Label65", "Label64", "Label395"}},
};

void BuildStaticPoints(TGpsConfForm& form)
{
    QGridLayout* const grids[] = {form.TabSheet8Point1Grid, form.TabSheet8Point2Grid, form.TabSheet8Point3Grid};
    for (int n = 1; n <= 3; ++n) {
        const TStaticPoint& def = StaticPoints[n - 1];
        QGridLayout* grid = grids[n - 1];
        QWidget* p = grid->parentWidget();
        // Most names here carry the number in the middle: "Point%1NS" becomes "Point2NS" for point
        // 2.
        const auto name = [n](const char* pattern) { return QString::fromLatin1(pattern).arg(n); };
        auto* position = new QHBoxLayout;
        position->addWidget(Combo(p, name("Point%1NS"), {QStringLiteral("N"), QStringLiteral("S")}, 45));
        position->addWidget(Edit(p, name("Point%1Latd"), QString(), 2, 32));
        position->addWidget(Edit(p, name("Point%1Latm"), QString(), 2, 32));
        position->addWidget(Edit(p, name("Point%1Latmm"), QString(), 5, 56));
        position->addSpacing(12);
        position->addWidget(Combo(p, name("Point%1EW"), {QStringLiteral("E"), QStringLiteral("W")}, 45));
        // Longitude degrees run to 180 and need three characters, where latitude stops at 90 and
        // needs two.
        position->addWidget(Edit(p, name("Point%1Lond"), QString(), 3, 40));
        position->addWidget(Edit(p, name("Point%1Lonm"), QString(), 2, 32));
        position->addWidget(Edit(p, name("Point%1Lonmm"), QString(), 5, 56));
        position->addStretch();
        grid->addLayout(position, 0, 0, 1, 2);
        grid->addWidget(NamedEdit(p, name("Point%1Name"), QStringLiteral("Имя"), name("Point %1"), 9), 1, 0);
        grid->addWidget(NamedEdit(p, name("Point%1Rad"), QStringLiteral("Рад"), QStringLiteral("50")), 1, 1);
        grid->addWidget(NamedEdit(p, name("Point%1Tel"), QStringLiteral("Тел"), QString(), 15), 2, 0);
        grid->addWidget(NamedEdit(p, name("PointTime%1"), QStringLiteral("Задержка сработки, сек"), QStringLiteral("0"), 4),
                        2, 1);
        // The values fill TActionNames strictly by position: labels, then entry and exit box for
        // each action, then the two lists. The box names are all strings, so a swapped pair would
        // still compile and put a name on the wrong box.
        TActionNames actions{{def.labels[0], def.labels[1], def.labels[2], def.labels[3], def.labels[4], def.labels[5]},
                             {name("Point%1InOut"), name("Point%1OutOut"), name("Point%1InOut2"), name("Point%1OutOut2"),
                              name("Point%1InGPRS"), name("Point%1OutGPRS"), name("Point%1InSMS"), name("Point%1OutSMS")},
                             name("VirtInInCP%1"),
                             name("VirtInOutCP%1")};
        BuildActions(grid, actions, 2);
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
    }
}

// The number at the start of each text equals the item's index, 0 to 12, so items cannot be
// reordered or inserted without breaking that match. Both trigger lists of a dynamic point use
// these items and start at index 0.
const QStringList& TriggerItems()
{
    static const QStringList items = {
        QStringLiteral("0 - Только SMS"),      QStringLiteral("1 - Вход 1"),
        QStringLiteral("2 - Вход 2"),          QStringLiteral("3 - Вход 3"),
        QStringLiteral("4 - Вход 4"),          QStringLiteral("5 - Вход 5"),
        QStringLiteral("6 - Вход 6"),          QStringLiteral("7 - Вход 7"),
        QStringLiteral("8 - Вход 8"),          QStringLiteral("9 - Обороты CAN"),
        QStringLiteral("10 - Режим роуминга"), QStringLiteral("11 - Ограничение скорости"),
        QStringLiteral("12 - Ограничение ускорения"),
    };
    return items;
}

// Adds to the six action labels the names of the two captions beside the trigger lists, which
// follow no formula either.
struct TDynamicPoint {
    const char* labels[6];
    const char* setLabel;
    const char* clearLabel;
};

const TDynamicPoint DynamicPoints[] = {
    {{"Label188", "Label189", "Label192", "Label191", "Label190", "Label390"}, "Label180", "Label183"},
    {{"Label201", "Label202", "Label203", "Label204", "Label205", "Label391"}, "Label182", "Label181"},
    {{"Label218", "Label217", "Label216", "Label215", "Label214", "Label392"}, "Label185", "Label184"},
};

// Works like BuildStaticPoints, but has trigger lists in place of coordinates, and its names end
// with the point number.
void BuildDynamicPoints(TGpsConfForm& form)
{
    QGridLayout* const grids[] = {form.TabSheet25Point1Grid, form.TabSheet25Point2Grid, form.TabSheet25Point3Grid};
    for (int n = 1; n <= 3; ++n) {
        const TDynamicPoint& def = DynamicPoints[n - 1];
        QGridLayout* grid = grids[n - 1];
        QWidget* p = grid->parentWidget();
        const auto name = [n](const char* pattern) { return QString::fromLatin1(pattern).arg(n); };
        grid->addWidget(NamedEdit(p, name("DPointName%1"), QStringLiteral("Имя"), name("DPoint %1"), 9), 0, 0);
        grid->addWidget(NamedEdit(p, name("DPointRad%1"), QStringLiteral("Рад"), QStringLiteral("50")), 0, 1);
        grid->addWidget(NamedEdit(p, name("DPointTel%1"), QStringLiteral("Тел"), QString(), 15), 1, 0);
        grid->addWidget(
            NamedEdit(p, name("DPointTime%1"), QStringLiteral("Задержка сработки, сек"), QStringLiteral("0"), 4), 1, 1);
        // A nested grid lines up the two lists under each other and gives them the spare width,
        // whatever the length of their captions.
        auto* triggers = new QGridLayout;
        triggers->addWidget(NamedLabel(p, QLatin1String(def.setLabel), QStringLiteral("Установка:")), 0, 0);
        triggers->addWidget(Combo(p, name("DPointset%1"), TriggerItems()), 0, 1);
        triggers->addWidget(NamedLabel(p, QLatin1String(def.clearLabel), QStringLiteral("Снятие:")), 1, 0);
        triggers->addWidget(Combo(p, name("DPointclr%1"), TriggerItems()), 1, 1);
        triggers->setColumnStretch(1, 1);
        grid->addLayout(triggers, 2, 0, 1, 2);
        // The 2 in "DPointInOut2%1" is part of the name and stands before the point number. Point
        // 1's second pulse box is therefore "DPointInOut21", while "DPointInOut2" is the first
        // pulse box of point 2.
        TActionNames actions{{def.labels[0], def.labels[1], def.labels[2], def.labels[3], def.labels[4], def.labels[5]},
                             {name("DPointInOut%1"), name("DPointOutOut%1"), name("DPointInOut2%1"),
                              name("DPointOutOut2%1"), name("DPointInGPRS%1"), name("DPointOutGPRS%1"),
                              name("DPointInSMS%1"), name("DPointOutSMS%1")},
                             name("VirtInInDP%1"),
                             name("VirtInOutDP%1")};
        BuildActions(grid, actions, 2);
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
    }
}

// --- 1-Wire keys and temperature sensors ----------------------------------------------

void BuildKeys(TGpsConfForm& form)
{
    QGridLayout* grid = form.TabSheet15KeysGrid;
    QWidget* p = grid->parentWidget();
    for (int n = 1; n <= 4; ++n) {
        // Key 1 waits for the firmware rule to enable it; the chain puts the others right.
        auto* box = Check(p, Numbered("iButton%1ch", n), Numbered("iButton %1", n), n > 1);
        // Tick and enabled state start out together: key 1 is unticked and disabled, keys 2 to 4
        // are ticked and enabled.
        box->SetEnabled(n > 1);
        grid->addWidget(box, n - 1, 0);
        // The word is the field's starting text, not a caption, so reading the field before it is
        // filled returns this word.
        grid->addWidget(Edit(p, Numbered("IBUTTID%1", n), QStringLiteral("Номер"), 12, 130), n - 1, 1);
        auto* read = Make<TButton>(p, Numbered("iButton%1read", n));
        read->SetCaption(QStringLiteral("Считать"));
        grid->addWidget(read, n - 1, 2);
    }
    grid->setColumnStretch(3, 1);
}

// One thermometer: body, column and bulb drawn as shapes, with a scale beside.
void BuildThermometer(QWidget* holder, int n)
{
    // The parts are placed by pixel coordinates without a layout, so the holder must have a fixed
    // size; resizing it would not move them.
    holder->setFixedSize(110, 150);
    // Later siblings are drawn over earlier ones, so the order body, column, bulb matters. All
    // three share the centre line x = 32: 18 + 28/2, 27 + 10/2 and 14 + 36/2. The bulb starts at y
    // = 112 and covers the end of the column at 114.
    auto* body = Make<TShape>(holder, Numbered("ThermoBig%1", n));
    body->SetShape(stRoundRect);
    body->SetBrushColor(Qt::white);
    body->setGeometry(18, 2, 28, 118);
    auto* column = Make<TShape>(holder, Numbered("TempOk%1", n));
    column->SetShape(stRoundRect);
    column->SetBrushStyle(Qt::DiagCrossPattern);
    column->setGeometry(27, 8, 10, 106);
    auto* bulb = Make<TShape>(holder, Numbered("Check%1", n));
    bulb->SetShape(stCircle);
    bulb->SetBrushStyle(Qt::DiagCrossPattern);
    bulb->setGeometry(14, 112, 36, 36);
    auto* track = Make<TTrackBar>(holder, Numbered("TrackBart%1", n));
    track->setOrientation(Qt::Vertical);
    // Inverting a vertical slider puts its minimum at the top. Here -110 is at the top and 55 at
    // the bottom, so positions grow downwards while the printed scale falls from 85 to -40.
    track->setInvertedAppearance(true);
    track->SetMin(-110);
    track->SetMax(55);
    track->setGeometry(54, 0, 24, 148);
    // The scale texts are fixed and do not follow the track bar's range; a change to one needs a
    // matching change to the other.
    auto* top = Make<TLabel>(holder, Numbered("TabSheet20ScaleTop%1", n));
    top->SetCaption(QStringLiteral("85"));
    top->setGeometry(80, 0, 30, 16);
    auto* bottom = Make<TLabel>(holder, Numbered("TabSheet20ScaleBottom%1", n));
    bottom->SetCaption(QStringLiteral("-40"));
    bottom->setGeometry(80, 130, 30, 16);
}

void BuildTemperatureSensors(TGpsConfForm& form)
{
    QGridLayout* grid = form.TabSheet20SensorGrid;
    QWidget* p = grid->parentWidget();
    for (int n = 1; n <= 8; ++n) {
        auto* group = Make<TGroupBox>(p, Numbered("GroupThermo%1", n));
        // Passing the group installs the layout on it, which is why the controls below take the
        // group as parent and not the page widget.
        auto* column = new QVBoxLayout(group);
        // Sensor 1 starts unticked; the chain unticks the others when it first runs.
        column->addWidget(Check(group, Numbered("temper%1ch", n), Numbered("Датчик %1", n), n > 1));
        column->addWidget(NamedEdit(group, Numbered("temper%1id", n), QStringLiteral("Адрес"), QString()));
        auto* read = Make<TButton>(group, Numbered("temper%1read", n));
        read->SetCaption(QStringLiteral("Считать"));
        column->addWidget(read);
        auto* holder = Make<QWidget>(group, Numbered("TabSheet20Thermo%1", n));
        BuildThermometer(holder, n);
        column->addWidget(holder, 0, Qt::AlignHCenter);
        column->addWidget(NamedLabel(group, Numbered("TemperLabel%1", n), QStringLiteral("0")), 0, Qt::AlignHCenter);
        // Sensors fill two rows of four: sensor 6 goes to row 5 / 4 = 1, column 5 % 4 = 1.
        grid->addWidget(group, (n - 1) / 4, (n - 1) % 4);
    }
}

// --- RS-485 fuel-level sensors ------------------------------------------------------------

void BuildFuelSensors(TGpsConfForm& form)
{
    QGridLayout* grid = form.TabSheet26SensorGrid;
    QWidget* p = grid->parentWidget();
    // Column headings of the readings: temperature (with a raised degree sign),
    // the two angles and the acceleration.
    const char16_t* heads[] = {u"Т<sup>о</sup>", u"∟ 1", u"∟ 2", u"↓g"};
    // Headings take column 0, rows 4 to 7, which lets sensor n use column n directly. Their order
    // must match the reading labels below: temperature in row 4, the angles in rows 5 and 6,
    // acceleration in row 7.
    for (int r = 0; r < 4; ++r)
        grid->addWidget(NamedLabel(p, Numbered("TabSheet26Head%1", r + 1), QString::fromUtf16(heads[r])), 4 + r, 0);
    for (int n = 1; n <= 8; ++n) {
        grid->addWidget(Check(p, Numbered("LLS%1", n), Numbered("Датчик %1", n)), 0, n);
        // Each address starts equal to the sensor's number, so the eight defaults differ from one
        // another.
        grid->addWidget(Edit(p, Numbered("LLSAddr%1", n), QString::number(n), 0, 60), 1, n);
        auto* bar = Make<TProgressBar>(p, Numbered("LLSProgressBar%1", n));
        bar->setOrientation(Qt::Vertical);
        // The bar fills at 1024 and shows no text of its own; the panel under it has room for a
        // figure and starts with dashes.
        bar->SetMax(1024);
        bar->setTextVisible(false);
        bar->setFixedHeight(80);
        grid->addWidget(bar, 2, n, Qt::AlignHCenter);
        auto* level = Make<TPanel>(p, Numbered("LLSLevel%1", n));
        level->SetCaption(QStringLiteral("---"));
        level->SetBevelOuter(bvLowered);
        level->setMinimumHeight(22);
        grid->addWidget(level, 3, n);
        grid->addWidget(NamedLabel(p, Numbered("LLSTemper%1", n), QStringLiteral("-")), 4, n, Qt::AlignHCenter);
        grid->addWidget(NamedLabel(p, Numbered("ucAzimuth%1", n), QStringLiteral("-")), 5, n, Qt::AlignHCenter);
        grid->addWidget(NamedLabel(p, Numbered("ucIncl%1", n), QStringLiteral("-")), 6, n, Qt::AlignHCenter);
        grid->addWidget(NamedLabel(p, Numbered("ucAccel%1", n), QStringLiteral("-")), 7, n, Qt::AlignHCenter);
        auto* age = NamedLabel(p, Numbered("LastValue%1", n), QStringLiteral("-"));
        // A hidden widget takes no room in a Qt layout, so row 8 stays collapsed until one of
        // these labels is shown.
        age->setVisible(false);
        grid->addWidget(age, 8, n);
    }
}

// The address rows of the RS-485 extensions hold 16 two-digit cells.
void FitAddressGrids(TGpsConfForm& form)
{
    for (TStringGrid* grid : {form.TRKADDR, form.MVAMADDR, form.MVKZADDR}) {
        grid->SetDefaultColWidth(40);
        grid->SetDefaultRowHeight(24);
        // Leaves room for two rows of 24 pixels, the frame on both sides and 2 pixels more: with a
        // frame width of 1 that is 48 + 2 + 2 = 52. The 24 repeats the row height set above, so
        // change both together.
        grid->setFixedHeight(2 * 24 + 2 * grid->frameWidth() + 2);
    }
}

}  // namespace

// Meant to run once per form: a second call would put another set of controls with the same names
// into the same cells. The builders fill separate grids and pass nothing to each other, so none
// depends on an earlier one.
void BuildEventFamilies(TGpsConfForm& form)
{
    BuildEventRows(form);
    BuildStaticPoints(form);
    BuildDynamicPoints(form);
    BuildKeys(form);
    BuildTemperatureSensors(form);
    BuildFuelSensors(form);
    FitAddressGrids(form);
}
