/*
 * Creates the repeated controls of the CAN and door pages in code. BuildCanFamilies drives it:
 * constant tables, or rows generated for the free parameters, go through BuildTuneRows, which lays
 * out one grid row per entry, and the other builders make the state cells, additional records and
 * door rows from plain loops. Each builder finds its container by name and leaves its part out
 * when the container is missing. The controls get stored names made of a prefix and a parameter or
 * number, so a changed name breaks the lookups by name.
 */
#include "pages/families_form.h"

#include "core/frame/gpsconfform.h"
#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "vcl/imglist.h"
#include "vcl/spin.h"
#include "vcl/stdctrls.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>

#include <iterator>
#include <string>
#include <vector>

namespace {

using families::Make;
using families::NamedEdit;
using families::NamedLabel;

// The fixed size keeps a grid cell from stretching the circle.
TShape* Lamp(QWidget* parent, const QString& name)
{
    auto* s = Make<TShape>(parent, name);
    s->SetShape(stCircle);
    s->setFixedSize(16, 16);
    return s;
}

// Every edit of one column gets the same width, which keeps the columns of a page aligned.
TLabeledEdit* Field(QWidget* parent, const QString& name, const QString& caption, const QString& text, int width)
{
    auto* e = NamedEdit(parent, name, caption, text);
    e->setFixedWidth(width);
    return e;
}

// One parameter of the CAN protocol pages: the row label's stored name, its
// caption, and the texts its edits hold when the window is created.
struct TTuneRow {
    // The common ending of the row's control names: "RPM" gives SHAPE_RPM, PANEL_RPM, ID_RPM,
    // MASK_RPM and START_RPM.
    const char* param;
    // This is the object name of the label; the text the user sees is caption.
    const char* label;
    const char* caption;
    // Hexadecimal without a prefix, as the user would type it. All values here are texts, because
    // they go straight into edits.
    const char* id;
    const char* mask;
    const char* start;
    const char* fourth; // coefficient, or type on the "other" page; null on the boolean page
    const char* shift;  // null where the page has no shift
};

// Chooses the columns after the start bit: Measured adds COEFF_ and SHIFT_, Raw adds TYPE_, and
// Discrete adds none. It also sets the least width of the live value.
enum class TTuneKind { Measured, Discrete, Raw };

// The order of the entries is the order of the rows on the page. This page is built as Measured,
// so each entry needs both a coefficient and a shift.
const TTuneRow MainRows[] = {
    {"CONSUP", "Label322", "Расход топлива, л", "18FEE900", "FFFFFFFF", "32", "0.5", "0"},
    {"MH", "Label317", "Моточасы, ч", "18FEE500", "FFFFFFFF", "0", "0.05", "0"},
    {"FUEL", "Label318", "Уровень топлива, %", "18FEFC00", "FF", "8", "0.4", "0"},
    {"RPM", "Label319", "Обороты, об/мин", "18F00400", "FFFF", "24", "0.125", "0"},
    {"COOLANT", "Label320", "Температура ОЖ", "18FEEE00", "FF", "0", "1", "-40"},
    {"DISTANCE", "Label321", "Пробег", "18FEC100", "FFFFFFFF", "0", "5", "0"},
    {"OIL", "Label323", "Температура масла", "18FEEE00", "FFFF", "16", "0.03125", "-273"},
    {"ADBLUE", "Label324", "Уровень AdBlue, %", "18FE5600", "FF", "0", "0.4", "0"},
    {"LEVEL1", "Label325", "Прочий уровень 1, %", "18FEFC01", "FF", "8", "0.4", "0"},
    {"LEVEL2", "Label326", "Прочий уровень 2, %", "18FEFC02", "FF", "8", "0.4", "0"},
};

// Several parameters can share one identifier and differ in their bits. 18FEEE00 serves COOLANT
// from bit 0, FUELTEMP here from bit 8, each with the 8-bit mask FF, and OIL from bit 16 with the
// 16-bit mask FFFF.
const TTuneRow CommonRows[] = {
    {"SPEED", "Label354", "Скорость к/к, км/ч", "18FEF100", "FF", "40", "1", "0"},
    {"ACCEL", "Label355", "Акселератор, %", "CF00300", "FF", "8", "0.4", "0"},
    {"LOAD", "Label356", "Нагрузка, %", "CF00300", "FF", "16", "0.4", "0"},
    {"RATE", "Label357", "Мгнов. расход, л/ч", "18FEF200", "FFFF", "0", "0.05", "0"},
    {"THROTTLE", "Label358", "Дроссель, %", "18FEF200", "FF", "48", "0.4", "0"},
    {"PRESSURE", "Label359", "Атм. давление", "18FEF500", "FF", "0", "0.5", "0"},
    {"FUELTEMP", "Label360", "Темп. топлива", "18FEEE00", "FF", "8", "1", "-40"},
    {"NADDUVTEMP", "Label361", "Темп. наддува", "18FEF600", "FF", "16", "1", "-40"},
    {"NADDUVPRESS", "Label362", "Давл. наддува", "18FEF600", "FF", "8", "2", "0"},
    {"OILPRESS", "Label363", "Давл. масла", "18FEEF00", "FF", "24", "4", "0"},
};

// Mask 3 covers two bits, so entries with the same identifier must start at least two bits apart:
// in 18FEF100 PARK takes bits 2 and 3, CRUISE 24 and 25, BRAKE 28 and 29, and CLUTCH 30 and 31.
// The label names do not follow the order of the rows, which is why they are listed and not
// computed.
const TTuneRow BoolRows[] = {
    {"CRUISE", "Label327", "Круиз контроль", "18FEF100", "3", "24", nullptr, nullptr},
    {"BRAKE", "Label328", "Педаль тормоза", "18FEF100", "3", "28", nullptr, nullptr},
    {"CLUTCH", "Label329", "Педаль сцепления", "18FEF100", "3", "30", nullptr, nullptr},
    {"PARK", "Label330", "Стояночный тормоз", "18FEF100", "3", "2", nullptr, nullptr},
    {"KICK", "Label341", "Kickdown", "CF00300", "3", "2", nullptr, nullptr},
    {"IDLE", "Label342", "Холостой ход", "CF00300", "3", "0", nullptr, nullptr},
    {"DISCRET01", "Label333", "Прочий дискретный 1", "0", "3", "0", nullptr, nullptr},
    {"DISCRET02", "Label334", "Прочий дискретный 2", "0", "3", "0", nullptr, nullptr},
    {"DISCRET03", "Label335", "Прочий дискретный 3", "0", "3", "0", nullptr, nullptr},
    {"DISCRET04", "Label336", "Прочий дискретный 4", "0", "3", "0", nullptr, nullptr},
    {"DISCRET05", "Label337", "Прочий дискретный 5", "0", "3", "0", nullptr, nullptr},
    {"DISCRET06", "Label338", "Прочий дискретный 6", "0", "3", "0", nullptr, nullptr},
    {"DISCRET07", "Label339", "Прочий дискретный 7", "0", "3", "0", nullptr, nullptr},
    {"DISCRET08", "Label340", "Прочий дискретный 8", "0", "3", "0", nullptr, nullptr},
    {"DISCRET09", "Label332", "Прочий дискретный 9", "0", "3", "0", nullptr, nullptr},
    {"DISCRET10", "Label331", "Прочий дискретный 10", "0", "3", "0", nullptr, nullptr},
};

// The ten free parameters differ only by their number.
std::vector<TTuneRow> OtherRows()
{
    // The rows hold bare pointers into these strings, so the strings must outlive the returned
    // vector; being static, they do.
    static std::vector<std::string> texts;
    std::vector<TTuneRow> rows;
    // Filled on the first call only. Adding strings later could move the existing ones and leave
    // the pointers of earlier rows dangling.
    if (texts.empty())
        for (int n = 1; n <= 10; ++n) {
            // The number is padded to two digits, giving PARAM01 to PARAM10.
            texts.push_back(QStringLiteral("PARAM%1").arg(n, 2, 10, QLatin1Char('0')).toStdString());
            texts.push_back(QStringLiteral("Label%1").arg(342 + n).toStdString());
            texts.push_back(QStringLiteral("Прочий параметр %1").arg(n).toStdString());
        }
    // The pointers are taken only after the last string is in place. Each row uses three strings
    // in sequence: n = 4 reads texts 12, 13 and 14, which are PARAM05, Label347 and the caption
    // with number 5.
    for (int n = 0; n < 10; ++n)
        rows.push_back({texts[3 * n].c_str(), texts[3 * n + 1].c_str(), texts[3 * n + 2].c_str(), "0", "FFFFFFFF", "0",
                        "0", nullptr});
    return rows;
}

// A row of a CAN protocol page: lamp, caption, live value, then the edits the
// configuration records carry.
void BuildTuneRows(QWidget* page, const char* gridName, const TTuneRow* rows, size_t count, TTuneKind kind)
{
    // The page pointer itself must be valid, since the search is called on it; only a missing grid
    // is tolerated.
    auto* grid = page->findChild<QGridLayout*>(QLatin1String(gridName));
    if (!grid)
        return;
    QWidget* parent = grid->parentWidget();
    for (size_t i = 0; i < count; ++i) {
        // Everything the row needs is copied into the controls here, so the table need not live on
        // after the call.
        const TTuneRow& r = rows[i];
        const QString p = QString::fromUtf8(r.param);
        const int row = int(i);
        grid->addWidget(Lamp(parent, QStringLiteral("SHAPE_") + p), row, 0);
        auto* label = Make<TLabel>(parent, QString::fromUtf8(r.label));
        label->SetCaption(QString::fromUtf8(r.caption));
        label->setWordWrap(true);
        grid->addWidget(label, row, 1);
        auto* value = Make<TPanel>(parent, QStringLiteral("PANEL_") + p);
        value->SetCaption(QStringLiteral("-"));
        value->setFrameShape(QFrame::StyledPanel);
        // This is only a minimum, so a long value can still widen the panel.
        value->setMinimumSize(kind == TTuneKind::Measured ? 110 : 60, 22);
        value->setMaximumHeight(24);
        grid->addWidget(value, row, 2);
        // Columns 0 to 2 hold the lamp, caption and value. Counting on from 3 lets the optional
        // edits follow without gaps: a Measured row ends at column 7, a Raw row at 6 and a
        // Discrete row at 5.
        int col = 3;
        grid->addWidget(Field(parent, QStringLiteral("ID_") + p, QStringLiteral("ID"), QString::fromUtf8(r.id), 80),
                        row, col++);
        grid->addWidget(Field(parent, QStringLiteral("MASK_") + p, QStringLiteral("Mask"), QString::fromUtf8(r.mask), 80),
                        row, col++);
        grid->addWidget(Field(parent, QStringLiteral("START_") + p, QStringLiteral("Start bit"),
                              QString::fromUtf8(r.start), 60),
                        row, col++);
        if (kind == TTuneKind::Measured) {
            grid->addWidget(Field(parent, QStringLiteral("COEFF_") + p, QStringLiteral("Coeff."),
                                  QString::fromUtf8(r.fourth), 60),
                            row, col++);
            grid->addWidget(Field(parent, QStringLiteral("SHIFT_") + p, QStringLiteral("Shift"),
                                  QString::fromUtf8(r.shift), 60),
                            row, col++);
        } else if (kind == TTuneKind::Raw) {
            grid->addWidget(Field(parent, QStringLiteral("TYPE_") + p, QStringLiteral("Type"),
                                  QString::fromUtf8(r.fourth), 60),
                            row, col++);
        }
    }
    // Spare width goes to the captions, which wrap; the edits keep their fixed widths.
    grid->setColumnStretch(1, 1);
}

// The state pictures of the stored window are artwork; a numbered tile tells
// the 48 positions apart.
QPixmap StatePicture(int n)
{
    // The same size as the image control that shows it, so no scaling is needed.
    QPixmap pm(32, 32);
    pm.fill(QColor(0xE8, 0xEE, 0xF4));
    QPainter p(&pm);
    p.setPen(QColor(0x40, 0x50, 0x60));
    // A one-pixel outline covers one pixel more than the given width and height, so 31 reaches the
    // last pixel of a 32-pixel tile.
    p.drawRect(0, 0, 31, 31);
    // Positions count from 0 in the control names but from 1 on the tile: CANSI_0 stands beside
    // the number 1.
    p.drawText(pm.rect(), Qt::AlignCenter, QString::number(n + 1));
    return pm;
}

// The 48 state positions flow in rows of four inside the flow panel, above
// the end marker Panel357.
void BuildStatePanels(TGpsConfForm& form)
{
    auto* flow = form.FindControl<TPanel>(QStringLiteral("FlowPanel4"));
    if (!flow)
        return;
    // Width and Height are the spacing of the cells; each cell is 3 and 2 pixels smaller, which
    // leaves a gap. Position 5 lies in column 1 of row 1, at x 171 and y 60, and measures 168 by
    // 58. No layout is involved, so the coordinates must be kept consistent by hand.
    constexpr int Columns = 4, Width = 171, Height = 60;
    for (int n = 0; n < 48; ++n) {
        auto* cell = Make<TPanel>(flow, QStringLiteral("TabSheet55State%1").arg(n));
        cell->setFrameShape(QFrame::StyledPanel);
        cell->setGeometry((n % Columns) * Width, (n / Columns) * Height, Width - 3, Height - 2);
        auto* picture = Make<TImage>(cell, QStringLiteral("TabSheet55Picture%1").arg(n));
        picture->Picture().Assign(StatePicture(n));
        picture->setGeometry(3, 12, 32, 32);
        auto* lamp = Lamp(cell, QStringLiteral("CANSI_%1").arg(n));
        lamp->move(38, 20);
        // This edit spans x 56 to 124 and the bit edit 126 to 164, just inside the 168-pixel cell;
        // widening either one means changing Width too.
        auto* id = Field(cell, QStringLiteral("CANAID_%1").arg(n), QStringLiteral("ID"), QStringLiteral("0"), 68);
        id->move(56, 4);
        // Only the first position starts with bit 24; the other 47 start with 0.
        auto* bit = Field(cell, QStringLiteral("CANABIT_%1").arg(n), QStringLiteral("Bit N"),
                          n == 0 ? QStringLiteral("24") : QStringLiteral("0"), 38);
        bit->move(126, 4);
    }
}

// Four additional records, each an identifier with its shift.
void BuildAdditionalRecords(TGpsConfForm& form)
{
    auto* grid = form.FindControl<QGridLayout>(QStringLiteral("TabSheet12AddGrid"));
    if (!grid)
        return;
    QWidget* parent = grid->parentWidget();
    // The stored label names are out of order, so they are listed by row and cannot be derived
    // from i.
    const char* shiftLabels[] = {"Label138", "Label139", "Label136", "Label137"};
    for (int i = 0; i < 4; ++i) {
        auto* id = Field(parent, QStringLiteral("CANADD%1").arg(i + 1),
                         QStringLiteral("Дополнительная запись %1, ID").arg(i + 1), QString(), 200);
        // Eight characters hold the longest identifiers used in the tables above, such as
        // 18FEE900.
        id->SetMaxLength(8);
        grid->addWidget(id, i, 0);
        auto* label = Make<TLabel>(parent, QLatin1String(shiftLabels[i]));
        label->SetCaption(QStringLiteral("Сдвиг"));
        grid->addWidget(label, i, 1, Qt::AlignBottom);
        auto* shift = Make<TSpinEdit>(parent, QStringLiteral("CANSHIFT%1").arg(i + 1));
        shift->SetMinValue(0);
        shift->SetMaxValue(2);
        grid->addWidget(shift, i, 2, Qt::AlignBottom);
    }
    // Column 3 stays empty and takes the spare width, which keeps the three used columns together
    // on the left.
    grid->setColumnStretch(3, 1);
}

// The pictures of the door buttons: picture k - 1 stands for input k, its
// number on the colour of its group (inputs 1-4 close to ground, 5-8 to the
// supply).
TImageList* MakeInputPictures(TGpsConfForm& form)
{
    // The list's picture size must agree with the 32 by 20 pixmaps drawn below.
    auto* list = new TImageList(&form, 32, 20);
    list->setObjectName(QStringLiteral("ImageList2"));
    for (int input = 1; input <= 8; ++input) {
        QPixmap picture(32, 20);
        picture.fill(input <= 4 ? QColor(0x40, 0x70, 0xC0) : QColor(0xC0, 0x50, 0x30));
        QPainter painter(&picture);
        painter.setPen(Qt::white);
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(14);
        painter.setFont(font);
        painter.drawText(picture.rect(), Qt::AlignCenter, QString::number(input));
        // Painting is ended explicitly so that the list receives a finished pixmap with no painter
        // still active on it.
        painter.end();
        list->Add(picture);
    }
    return list;
}

// Eight doors of the IRMA matrix, each on its own panel: the input that shows
// the door and the input state in which the door counts as closed.
void BuildDoorRows(TGpsConfForm& form)
{
    auto* grid = form.FindControl<QGridLayout>(QStringLiteral("TabSheet33DoorGrid"));
    if (!grid)
        return;
    QWidget* parent = grid->parentWidget();
    // One list serves all eight buttons; each button selects its picture by index.
    TImageList* pictures = MakeInputPictures(form);
    for (int n = 1; n <= 8; ++n) {
        auto* row = Make<TPanel>(parent, QStringLiteral("TabSheet33Door%1").arg(n));
        auto* box = new QHBoxLayout(row);
        box->setContentsMargins(0, 0, 0, 0);
        // The two labels of a door take neighbouring numbers: door 1 has Label374 and Label375,
        // door 8 has Label388 and Label389.
        auto* door = Make<TLabel>(row, QStringLiteral("Label%1").arg(372 + 2 * n));
        door->SetCaption(QStringLiteral("Дверь %1 закрыта, если").arg(n));
        door->setMinimumWidth(170);
        box->addWidget(door);
        auto* input = Make<TComboBox>(row, QStringLiteral("ComboBoxFA%1").arg(n));
        // Being editable, the box can hold typed text that matches none of its eight entries.
        input->setEditable(true);
        for (int k = 1; k <= 8; ++k)
            input->Items().Add(QStringLiteral("вход %1").arg(k));
        input->SetItemIndex(0);
        box->addWidget(input);
        auto* state = Make<TLabel>(row, QStringLiteral("Label%1").arg(373 + 2 * n));
        state->SetCaption(QStringLiteral("находится в состоянии"));
        box->addWidget(state);
        auto* level = Make<TComboBox>(row, QStringLiteral("ComboBoxFAi%1").arg(n));
        // The index of each entry equals the input state it names, so the order of these two lines
        // matters.
        level->Items().Add(QStringLiteral("0 (Масса)"));
        level->Items().Add(QStringLiteral("1 (Питание)"));
        level->SetItemIndex(0);
        level->setMinimumWidth(140);
        box->addWidget(level);
        auto* pictureButton = Make<TButton>(row, QStringLiteral("ButtonFA%1").arg(n));
        pictureButton->setFixedSize(40, 24);
        pictureButton->SetImages(pictures);
        // Picture 0 shows input 1, in agreement with the input box, which also starts at index 0.
        pictureButton->SetImageIndex(0);
        box->addWidget(pictureButton);
        // The stretch takes up the free width, so the controls of a row stay together on the left.
        box->addStretch(1);
        grid->addWidget(row, n - 1, 0);
    }
}

// The lamps of the CAN pages are drawn as circles.
void RoundLamps(TGpsConfForm& form)
{
    // A page pointer that is null is skipped. The search covers the whole subtree, so any other
    // TShape placed on these two pages would become a circle as well.
    for (TTabSheet* page : {form.TabSheet27, form.TabSheet12})
        if (page)
            for (TShape* s : page->findChildren<TShape*>())
                s->SetShape(stCircle);
}

// The fuel table's headings ("% of tank") are wider than a grid's default column.
void WidenFuelTable(TGpsConfForm& form)
{
    // Only the columns that exist at this moment are widened; a column added later would need its
    // width set separately.
    for (int c = 0; c < form.FuelGrid->ColCount(); ++c)
        form.FuelGrid->SetColWidths(c, 90);
}

} // namespace

// RoundLamps comes after the builders, so shapes they have put on its two pages are included.
void BuildCanFamilies(TGpsConfForm& form)
{
    BuildTuneRows(form.TabSheet23, "TabSheet23RowsGrid", MainRows, std::size(MainRows), TTuneKind::Measured);
    BuildTuneRows(form.TabSheet31, "TabSheet31RowsGrid", CommonRows, std::size(CommonRows), TTuneKind::Measured);
    BuildTuneRows(form.TabSheet29, "TabSheet29RowsGrid", BoolRows, std::size(BoolRows), TTuneKind::Discrete);
    // Kept in a named variable because the next call receives only a pointer to its elements.
    const std::vector<TTuneRow> other = OtherRows();
    BuildTuneRows(form.TabSheet30, "TabSheet30RowsGrid", other.data(), other.size(), TTuneKind::Raw);
    BuildStatePanels(form);
    BuildAdditionalRecords(form);
    BuildDoorRows(form);
    RoundLamps(form);
    WidenFuelTable(form);
}
