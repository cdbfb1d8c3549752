#include "pages/families_form.h"

#include "core/frame/gpsconfform.h"
#include "vcl/checklst.h"
#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "vcl/grids.h"
#include "vcl/stdctrls.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

// The numbered rows of the Modbus, Bluetooth, camera, RS-232 and Iridium pages.
// Every member keeps its stored name; the caption sets, the composers and the
// settings reader and writer find them by that name.

namespace {

using families::Make;
using families::NamedEdit;
using families::NamedLabel;



// --- "RS485 - MODBUS" ------------------------------------------------------------

// Modbus temperature sensors 5 to 8 continue the 1-Wire sensors 1 to 4; each has
// its box, address, register, coefficient and a hidden read-command edit
// (MODBUSCOMMANDS1 for sensor 5 .. MODBUSCOMMANDS4 for sensor 8). The edits
// follow their box, which starts unticked.
void BuildModbusTemperatureRows(TGpsConfForm& form)
{
    static const char* const addresses[] = {"F7", "F7", "F6", "F6"};
    static const char* const registers[] = {"0201", "0202", "0201", "0202"};
    QWidget* box = form.GroupBox21;
    QGridLayout* grid = form.TabSheet34TempGrid;
    for (int i = 0; i < 4; ++i) {
        const int n = 5 + i;
        auto* check = Make<TCheckBox>(box, QStringLiteral("CheckBoxMB%1").arg(n));
        check->setText(QStringLiteral("Датчик температуры %1").arg(n));
        TLabeledEdit* edits[] = {
            NamedEdit(box, QStringLiteral("AddressMB%1").arg(n), QStringLiteral("Address"), addresses[i]),
            NamedEdit(box, QStringLiteral("RegisterMB%1").arg(n), QStringLiteral("Register"), registers[i]),
            NamedEdit(box, QStringLiteral("CoefficientMB%1").arg(n), QStringLiteral("Coefficient (C/bit)"),
                        QStringLiteral("0.1")),
            NamedEdit(box, QStringLiteral("MODBUSCOMMANDS%1").arg(i + 1), QStringLiteral("Cmd"), QStringLiteral("04")),
        };
        grid->addWidget(check, i, 0, Qt::AlignBottom);
        for (int c = 0; c < 4; ++c) {
            edits[c]->setEnabled(false);
            grid->addWidget(edits[c], i, c + 1);
        }
        edits[3]->setVisible(false);
    }
    grid->setColumnStretch(0, 2);
    for (int c = 1; c <= 3; ++c)
        grid->setColumnStretch(c, 1);
}

// Modbus fuel-level sensors 1 to 8: address, register and read command
// (MODBUSCOMMANDS5 .. MODBUSCOMMANDS12), four sensors to a line.
void BuildModbusLevelRows(TGpsConfForm& form)
{
    QWidget* parent = form.TabSheet34Content;
    QGridLayout* grid = form.TabSheet34LevelGrid;
    for (int n = 1; n <= 8; ++n) {
        const int row = (n - 1) / 4;
        const int col = (n - 1) % 4 * 3;
        auto* addr = NamedEdit(parent, QStringLiteral("MODBUSLLSA%1").arg(n), QStringLiteral("Addr%1").arg(n),
                                 QStringLiteral("FF"));
        auto* reg = NamedEdit(parent, QStringLiteral("MODBUSLLSR%1").arg(n), QStringLiteral("Reg%1").arg(n),
                                QStringLiteral("FFFF"));
        auto* cmd = NamedEdit(parent, QStringLiteral("MODBUSCOMMANDS%1").arg(n + 4), QStringLiteral("Cmd"),
                                QStringLiteral("03"));
        grid->addWidget(addr, row, col);
        grid->addWidget(reg, row, col + 1);
        grid->addWidget(cmd, row, col + 2);
    }
}

// --- "RS485 MODBUS - произвольные параметры" ------------------------------------

// Rows 1..16 are the custom sensors, 17..100 the extension table; the caption
// sets renew the headers and the row names in the chosen language.
void BuildModbusSensorGrid(TGpsConfForm& form)
{
    static const char* const headers[] = {"", "Адрес (01..FE)", "Регистр (HEX)", "Кол-во байт (2,4)",
                                          "Уровень адаптива", "Команда чтения"};
    TStringGrid* grid = form.MODBUSSENSOR;
    for (int c = 1; c < grid->ColCount(); ++c)
        grid->SetCells(c, 0, QString::fromUtf8(headers[c]));
    for (int r = 1; r < grid->RowCount(); ++r)
        grid->SetCells(0, r, QStringLiteral("Датчик %1").arg(r));
    grid->SetColWidths(0, 90);
    for (int c = 1; c < grid->ColCount(); ++c)
        grid->SetColWidths(c, 124); // the longest heading whole
}

// --- "MODBUS STRUNA+" and "RS232 ИГЛА" -------------------------------------------

// Sixteen channel columns in two bands of eight (the page is too narrow for
// sixteen lists side by side): the channel number, the sensor address and the
// list of the quantities read (item i is bit i of the channel's mask). The bit
// meanings stand beside the first list of each band.
void BuildChannelColumns(QWidget* parent, QGridLayout* grid, const QString& sheet, const QString& addrPrefix,
                         const QString& maskPrefix, const QStringList& bits, bool hexAddresses)
{
    constexpr int kPerBand = 8;
    int rowHeight = 0;
    for (int ch = 0; ch < 16; ++ch) {
        const int top = ch / kPerBand * 3;
        const int col = ch % kPerBand + 1;
        auto* number = NamedLabel(parent, sheet + QStringLiteral("Channel%1").arg(ch), QString::number(ch));
        number->setAlignment(Qt::AlignCenter);
        auto* addr = Make<TEdit>(parent, addrPrefix + QString::number(ch));
        addr->SetMaxLength(2);
        addr->SetText(hexAddresses ? QStringLiteral("%1").arg(ch, 2, 16, QLatin1Char('0')).toUpper() : QStringLiteral("50"));
        auto* mask = Make<TCheckListBox>(parent, maskPrefix + QString::number(ch));
        for (int i = 1; i <= 16; ++i)
            mask->Items().Add(QString::number(i));
        mask->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        mask->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        rowHeight = mask->sizeHintForRow(0);
        mask->setFixedHeight(rowHeight * 16 + 2 * mask->frameWidth());
        mask->setMinimumWidth(56);
        grid->addWidget(number, top, col);
        grid->addWidget(addr, top + 1, col);
        grid->addWidget(mask, top + 2, col);
    }
    for (int band = 0; band < 2; ++band) {
        auto* legend = new QVBoxLayout;
        legend->setObjectName(sheet + QStringLiteral("BitLegend%1").arg(band + 1));
        legend->setSpacing(0);
        legend->setContentsMargins(0, 1, 0, 1);
        for (int i = 0; i < bits.size(); ++i) {
            auto* l = NamedLabel(parent, sheet + QStringLiteral("Band%1Bit%2").arg(band + 1).arg(i), bits[i]);
            l->setFixedHeight(rowHeight);
            legend->addWidget(l);
        }
        grid->addLayout(legend, band * 3 + 2, 0, Qt::AlignTop);
    }
}

void BuildStringSensorColumns(TGpsConfForm& form)
{
    QStringList struna = {"H, мм", "M, кг", "V, л", "Pср, г/см³", "Тср, С°", "Hв, мм", "Pар, г/см³", "Тар, С°",
                          "Pпф, г/см³", "Тпф, С°", "Дпф, КПа", "Ур. ДУТ, мм"};
    while (struna.size() < 16)
        struna << QStringLiteral("Резерв");
    BuildChannelColumns(form.TabSheet52Content, form.TabSheet52ChannelGrid, QStringLiteral("TabSheet52"),
                        QStringLiteral("STRUNAA"), QStringLiteral("STRUNAF"), struna, false);

    QStringList igla = {"H, мм", "M, кг", "V, л", "Pср, г/см³", "Тср, С°", "Hв, мм"};
    while (igla.size() < 12)
        igla << QStringLiteral("Резерв");
    igla << QStringLiteral("Pпр, г/см³") << QStringLiteral("Резерв") << QStringLiteral("Резерв")
         << QStringLiteral("Резерв");
    BuildChannelColumns(form.TabSheet54Content, form.TabSheet54ChannelGrid, QStringLiteral("TabSheet54"),
                        QStringLiteral("IGLAA"), QStringLiteral("IGLAF"), igla, true);
}

// --- "Bluetooth" ---------------------------------------------------------------

// Eight channels: the sensor number the terminal listens to and the level the
// check shows for it.
void BuildBluetoothChannels(TGpsConfForm& form)
{
    QWidget* box = form.GroupBox23;
    QGridLayout* grid = form.BluetoothSensorGrid;
    for (int n = 1; n <= 8; ++n) {
        const int row = (n - 1) % 4;
        const int col = (n - 1) / 4 * 3;
        auto* number = NamedLabel(box, QStringLiteral("BluetoothChannel%1").arg(n), QString::number(n));
        auto* addr = Make<TEdit>(box, QStringLiteral("BLEADDR%1").arg(n));
        addr->SetText(QStringLiteral("0"));
        addr->setAcceptDrops(true);
        auto* level = Make<TPanel>(box, QStringLiteral("BLELevel%1").arg(n));
        level->SetBevelOuter(bvLowered);
        level->SetCaption(QStringLiteral("---"));
        level->setMinimumWidth(120);
        grid->addWidget(number, row, col);
        grid->addWidget(addr, row, col + 1);
        grid->addWidget(level, row, col + 2);
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);
}

// --- "Фотокамеры" ----------------------------------------------------------------

// The scroll box of the camera rows sits on a page that scrolls already: it
// takes the height of its rows, so a row that opens its event list pushes the
// page instead of scrolling inside a second bar.
class FitScrollBoxToContent : public QObject {
public:
    FitScrollBoxToContent(TScrollBox* box, QWidget* content) : QObject(box), m_box(box), m_content(content)
    {
        content->installEventFilter(this);
        Fit();
    }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == m_content && (e->type() == QEvent::LayoutRequest || e->type() == QEvent::Show))
            Fit();
        return false;
    }

private:
    void Fit()
    {
        if (QLayout* l = m_content->layout())
            l->activate();
        m_box->setMinimumHeight(m_content->sizeHint().height() + 2 * m_box->frameWidth());
    }

    TScrollBox* m_box;
    QWidget* m_content;
};

QStringList CameraEventItems()
{
    QStringList items;
    for (int i = 1; i <= 8; ++i)
        items << QStringLiteral("Вход %1").arg(i);
    items << QStringLiteral("Обороты CAN") << QStringLiteral("Режим роуминга") << QStringLiteral("Ограничение скорости")
          << QStringLiteral("Ограничение ускорения") << QStringLiteral("Считывание ID водителя")
          << QStringLiteral("Удар по прибору") << QStringLiteral("Начало движения") << QStringLiteral("Остановка");
    for (const char* kind : {"Вход в КТ", "Выход из КТ"})
        for (int i = 1; i <= 3; ++i)
            items << QString::fromUtf8(kind) + QString::number(i);
    items << QStringLiteral("ID водителя (1-Wire)") << QStringLiteral("ID водителя (MODBUS)");
    for (const char* kind : {"Вход в ДКТ", "Выход из ДКТ"})
        for (int i = 1; i <= 3; ++i)
            items << QString::fromUtf8(kind) + QString::number(i);
    items << QStringLiteral("Зарезервировано") << QStringLiteral("Зарезервировано");
    return items;
}

// Sixteen cameras: a panel with the camera's settings and tools, and under it
// the camera's event list (32 items in four columns, hidden until opened).
// Only the first panel shows at first; the camera composer shows the panel after
// every camera in use.
void BuildCameraRows(TGpsConfForm& form)
{
    constexpr int kCameras = 16;
    constexpr int kEventRowsPerColumn = 8;
    QWidget* flow = form.FlowPanel2;
    auto* column = qobject_cast<QVBoxLayout*>(flow->layout());
    const QStringList events = CameraEventItems();
    for (int n = 1; n <= kCameras; ++n) {
        auto* panel = Make<TPanel>(flow, QStringLiteral("PanelCamera%1").arg(n));
        auto* grid = new QGridLayout(panel);
        grid->setObjectName(QStringLiteral("TabSheet37CameraGrid%1").arg(n));
        grid->setContentsMargins(4, 2, 4, 2);

        auto* used = Make<TCheckBox>(panel, QStringLiteral("Camera%1").arg(n));
        used->setText(QStringLiteral("Камера %1").arg(n));
        auto* period = NamedEdit(panel, QStringLiteral("Cameraperiod%1").arg(n), QStringLiteral("Период записи, с"),
                                   QStringLiteral("120"));
        auto* eventPeriod = NamedEdit(panel, QStringLiteral("CameraEventperiod%1").arg(n),
                                        QStringLiteral("Период записи при событии, с"), QStringLiteral("120"));
        auto* send = Make<TCheckBox>(panel, QStringLiteral("Camerasend%1").arg(n));
        send->setText(QStringLiteral("Сразу передавать на сервер"));
        auto* expand = Make<TButton>(panel, QStringLiteral("Eventexpand%1").arg(n));
        expand->setText(QStringLiteral("Запись по событиям:"));
        auto* setup = Make<TButton>(panel, QStringLiteral("Setupcamera%1").arg(n));
        setup->setText(QStringLiteral("Настроить камеру"));
        auto* shot = Make<TButton>(panel, QStringLiteral("Makeshot%1").arg(n));
        shot->setIcon(shot->style()->standardIcon(QStyle::SP_FileDialogContentsView));
        shot->setToolTip(QStringLiteral("Сделать снимок"));

        grid->addWidget(used, 0, 0, Qt::AlignBottom);
        grid->addWidget(period, 0, 1);
        grid->addWidget(eventPeriod, 0, 2);
        grid->addWidget(send, 0, 3, Qt::AlignBottom);
        grid->addWidget(expand, 1, 0);
        grid->addWidget(setup, 1, 1);
        grid->addWidget(shot, 1, 2, Qt::AlignLeft);
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(2, 1);
        if (n > 1)
            panel->setVisible(false);

        auto* list = Make<TCheckListBox>(flow, QStringLiteral("CheckListBoxCam%1").arg(n));
        for (const QString& item : events)
            list->Items().Add(item);
        list->setFlow(QListView::TopToBottom);
        list->setWrapping(true);
        list->setResizeMode(QListView::Adjust);
        list->setUniformItemSizes(true);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        list->setFixedHeight(list->sizeHintForRow(0) * kEventRowsPerColumn + 2 * list->frameWidth() + 4);
        list->setVisible(false);

        column->addWidget(panel);
        column->addWidget(list);
    }
    new FitScrollBoxToContent(form.ScrollBox1, flow);
}

// --- "RS232 Iridium" -------------------------------------------------------------

// Four send times of day, each a box and a time of day.
void BuildIridiumTimes(TGpsConfForm& form)
{
    QWidget* box = form.GroupBox52;
    QGridLayout* grid = form.TabSheet57TimeGrid;
    for (int n = 1; n <= 4; ++n) {
        auto* on = Make<TCheckBox>(box, QStringLiteral("IRIDTIME%1").arg(n));
        on->setText(QStringLiteral("Отправлять в фиксированное время:"));
        auto* time = Make<TDateTimePicker>(box, QStringLiteral("DateTimePicker%1").arg(n));
        time->setDisplayFormat(QStringLiteral("HH : mm"));
        time->setEnabled(false);
        grid->addWidget(on, n - 1, 0);
        grid->addWidget(time, n - 1, 1);
    }
}

// Six control points (three static, three dynamic), each sending on entry or exit.
void BuildIridiumControlPoints(TGpsConfForm& form)
{
    QWidget* box = form.GroupBox54;
    QGridLayout* grid = form.TabSheet57PointGrid;
    for (int n = 1; n <= 6; ++n) {
        auto* group = Make<TGroupBox>(box, QStringLiteral("GroupBox%1").arg(57 + n));
        group->setTitle(n <= 3 ? QStringLiteral("Контрольная точка %1").arg(n)
                               : QStringLiteral("Динамическая точка %1").arg(n - 3));
        auto* layout = new QVBoxLayout(group);
        layout->setObjectName(QStringLiteral("TabSheet57PointBox%1").arg(n));
        auto* list = Make<TCheckListBox>(group, QStringLiteral("IRIDCP%1").arg(n));
        list->Items().Add(QStringLiteral("Вход"));
        list->Items().Add(QStringLiteral("Выход"));
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setFixedHeight(list->sizeHintForRow(0) * 2 + 2 * list->frameWidth() + 2);
        layout->addWidget(list);
        grid->addWidget(group, (n - 1) / 3, (n - 1) % 3);
    }
}

}  // namespace

void BuildSerialFamilies(TGpsConfForm& form)
{
    BuildModbusTemperatureRows(form);
    BuildModbusLevelRows(form);
    BuildModbusSensorGrid(form);
    BuildStringSensorColumns(form);
    BuildBluetoothChannels(form);
    BuildCameraRows(form);
    BuildIridiumTimes(form);
    BuildIridiumControlPoints(form);
}
