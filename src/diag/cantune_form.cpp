// The live tests of the four CAN protocol-setup pages and of the CAN states
// page: the frames the terminal last saw, listed, logged and decoded by the
// page's own rows.
#include "core/frame/gpsconfform.h"
#include "core/services/cnumbers.h"
#include "diag/canlive_form.h"
#include "pages/bindings_form.h"
#include "vcl/extctrls.h"
#include "vcl/grids.h"
#include "vcl/stdctrls.h"

namespace {

// Chooses how DecodeRow turns the masked bits of a row into text. Measured rows are scaled by
// their COEFF_ and SHIFT_ fields, Discrete rows go through DiscreteText, and Raw rows show the
// plain number.
enum class TRowKind { Measured, Discrete, Raw };

// Ties one page to its controls by name. Button, Panel and Grid are whole control names, while
// each entry of Rows is a suffix: "RPM" leads to ID_RPM, MASK_RPM, START_RPM, PANEL_RPM and
// SHAPE_RPM, and on a Measured page also to COEFF_RPM and SHIFT_RPM.
struct TTunePage {
    const char* Button;
    const char* Panel;
    const char* Grid;
    TRowKind Kind;
    std::vector<QString> Rows;
};

std::vector<QString> Numbered(const char* prefix, int count)
{
    std::vector<QString> rows;
    // Counts from 1 and pads to two digits, so Numbered("PARAM", 10) gives PARAM01 to PARAM10. The
    // names must match the controls on the form letter for letter.
    for (int n = 1; n <= count; ++n)
        rows.push_back(QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(n, 2, 10, QLatin1Char('0')));
    return rows;
}

const TTunePage& MainPage()
{
    // Built on the first call and shared by later ticks, which is why the page is handed out as a
    // const reference.
    static const TTunePage page{"StartMainCanTest", "Panel127", "CANSCAN", TRowKind::Measured,
                                {"CONSUP", "MH", "FUEL", "RPM", "COOLANT", "DISTANCE", "OIL", "ADBLUE", "LEVEL1", "LEVEL2"}};
    return page;
}

const TTunePage& CommonPage()
{
    static const TTunePage page{"StartCommonCanTest", "Panel165", "CANCOMMON", TRowKind::Measured,
                                {"SPEED", "ACCEL", "LOAD", "RATE", "THROTTLE", "PRESSURE", "FUELTEMP", "NADDUVTEMP",
                                 "NADDUVPRESS", "OILPRESS"}};
    return page;
}

const TTunePage& DiscretePage()
{
    // The lambda joins the six named rows and DISCRET01 to DISCRET10 into one constant list of 16
    // rows.
    static const TTunePage page = [] {
        TTunePage p{"StartDiscreteCanTest", "Panel149", "CANDISCR", TRowKind::Discrete,
                    {"CRUISE", "BRAKE", "CLUTCH", "PARK", "KICK", "IDLE"}};
        for (const QString& r : Numbered("DISCRET", 10))
            p.Rows.push_back(r);
        return p;
    }();
    return page;
}

const TTunePage& OtherPage()
{
    static const TTunePage page{"StartOtherCanTest", "Panel185", "CANOTHER", TRowKind::Raw, Numbered("PARAM", 10)};
    return page;
}

QString EditText(const TGpsConfForm& form, const QString& name)
{
    // A field that is not on the form reads as empty text, so a missing START_ field, for one,
    // ends up as start bit 0 in DecodeRow.
    const auto* edit = form.FindControl<TLabeledEdit>(name);
    return edit ? edit->Text() : QString();
}

// The plain captions of these tests, the same in both languages; the picture
// tells a running test (6) and one stopped for want of a terminal (5).
void StartStop(TButton* button, TTimer* timer)
{
    // The timer itself is the record of whether a test runs; there is no separate flag. When Poll
    // disables it after a failed opening, the next click therefore starts the test again.
    if (timer->Enabled()) {
        button->SetImageIndex(-1);
        button->SetCaption(QStringLiteral("Start"));
        timer->SetEnabled(false);
    } else {
        button->SetImageIndex(6);
        button->SetCaption(QStringLiteral("Stop"));
        timer->SetEnabled(true);
    }
}

// Steps of a poll up to the parsed frames; false when there are none to
// handle. A terminal that cannot be opened stops the test.
bool Poll(TGpsConfForm& form, TTimer* timer, TButton* button, TPanel* activity, TCanFrames& frames)
{
    const TCanPoll poll = PollCanFrames(form, form.CANSPEED->Text(), {activity}, frames);
    // Only this outcome ends the test. A poll that yields no frames for another reason also
    // returns false but leaves the timer running, so the next tick tries again.
    if (poll == TCanPoll::NotOpened) {
        form.LogBilingual("Устройство не подключено", "Device is not connected");
        timer->SetEnabled(false);
        button->SetImageIndex(5);
        button->SetCaption(QStringLiteral("Start"));
    }
    return poll == TCanPoll::Frames;
}

void DecodeRow(TGpsConfForm& form, TRowKind kind, const QString& p, const TCanFrame& frame)
{
    const uint32_t mask = HexFieldValue(EditText(form, QStringLiteral("MASK_") + p));
    const int start = StrToIntDef(EditText(form, QStringLiteral("START_") + p), 0);
    const uint32_t raw = TuneRaw(frame.Data(), start, mask);
    // A name added to the Rows of a page needs a PANEL_ control with the same suffix, because its
    // font is read here for each kind of row.
    auto* panel = form.FindControl<TPanel>(QStringLiteral("PANEL_") + p);
    QFont font = panel->font();
    switch (kind) {
    case TRowKind::Measured:
        panel->SetCaption(MeasuredText(raw, mask, LeadingNumber(EditText(form, QStringLiteral("COEFF_") + p)),
                                       LeadingNumber(EditText(form, QStringLiteral("SHIFT_") + p))));
        break;
    case TRowKind::Discrete:
        // Bold marks exactly 1; a wider mask that yields 2 or 3 stays plain. The font is set in
        // both cases, so the bold of an earlier frame is also taken away.
        font.setBold(raw == 1);
        panel->setFont(font);
        panel->SetCaption(DiscreteText(raw));
        break;
    case TRowKind::Raw:
        // A value equal to its mask counts as no value. With mask FF, 255 shows a plain "-", while
        // 254 is printed as a number in bold.
        font.setBold(raw != mask);
        panel->setFont(font);
        panel->SetCaption(raw == mask ? QStringLiteral("-") : QString::number(raw));
        break;
    }
    LightLamp(form.FindControl<TShape>(QStringLiteral("SHAPE_") + p), Qt::darkGreen);
}

void TuneTick(TGpsConfForm& form, const TTunePage& page, TTimer* timer)
{
    auto* button = form.FindControl<TButton>(QLatin1String(page.Button));
    TCanFrames frames;
    // Leaving before the lamps are hatched keeps the lamps and values of the previous batch on
    // screen when a poll brings nothing.
    if (!Poll(form, timer, button, form.FindControl<TPanel>(QLatin1String(page.Panel)), frames))
        return;
    // All rows are hatched before any frame is decoded, so a lamp lit afterwards means that its ID
    // came in this very batch.
    for (const QString& p : page.Rows)
        HatchLamp(form.FindControl<TShape>(QStringLiteral("SHAPE_") + p));
    auto* grid = form.FindControl<TStringGrid>(QLatin1String(page.Grid));
    for (const TCanFrame& frame : frames) {
        if (frame.Id == 0)
            continue;
        ListCanFrame(*grid, frame);
        LogCanFrame(form, frame);
        // The search goes on after a match because several rows may take different bits of the
        // same frame. If an ID comes twice in a batch, the later frame overwrites the value of the
        // earlier one.
        for (const QString& p : page.Rows)
            if (HexFieldValue(EditText(form, QStringLiteral("ID_") + p)) == frame.Id)
                DecodeRow(form, page.Kind, p, frame);
    }
}

} // namespace

// The timer numbers do not follow the page order: Common uses Timer7 and Other uses Timer6. The
// pairs here must agree with the tick handlers below and with CanTuneRows, or a button would start
// the polling of another page.
void TGpsConfForm::StartMainCanTestClick(TObject*) { StartStop(StartMainCanTest, Timer4); }
void TGpsConfForm::StartDiscreteCanTestClick(TObject*) { StartStop(StartDiscreteCanTest, Timer5); }
void TGpsConfForm::StartCommonCanTestClick(TObject*) { StartStop(StartCommonCanTest, Timer7); }
void TGpsConfForm::StartOtherCanTestClick(TObject*) { StartStop(StartOtherCanTest, Timer6); }

// Each of these four handlers is bound both to a timer and to a button, so a click makes a single
// poll even while the test is stopped.
void TGpsConfForm::CANCustomClick(TObject*) { TuneTick(*this, MainPage(), Timer4); }
void TGpsConfForm::Button23Click(TObject*) { TuneTick(*this, DiscretePage(), Timer5); }
void TGpsConfForm::Button33Click(TObject*) { TuneTick(*this, CommonPage(), Timer7); }
void TGpsConfForm::Button34Click(TObject*) { TuneTick(*this, OtherPage(), Timer6); }

void TGpsConfForm::Button99Click(TObject*) { StartStop(Button99, Timer9); }

void TGpsConfForm::Timer9Timer(TObject*)
{
    TCanFrames frames;
    if (!Poll(*this, Timer9, Button99, Panel319, frames))
        return;
    for (int n = 0; n < 48; ++n)
        HatchLamp(FindControl<TShape>(QStringLiteral("CANSI_%1").arg(n)));
    for (const TCanFrame& frame : frames) {
        if (frame.Id == 0)
            continue;
        // The row that ListCanFrame returns is where this frame stands in the grid; the four bit
        // columns are filled here, from bits 0 and 16 of A and then of B.
        const int row = ListCanFrame(*CANCGRID, frame);
        CANCGRID->SetCells(3, row, BitCell(frame.A, 0));
        CANCGRID->SetCells(4, row, BitCell(frame.A, 16));
        CANCGRID->SetCells(5, row, BitCell(frame.B, 0));
        CANCGRID->SetCells(6, row, BitCell(frame.B, 16));
        LogCanFrame(*this, frame);
        for (int n = 0; n < 48; ++n) {
            if (HexFieldValue(EditText(*this, QStringLiteral("CANAID_%1").arg(n))) != frame.Id)
                continue;
            const int bit = StrToIntDef(EditText(*this, QStringLiteral("CANABIT_%1").arg(n)), 0);
            // Mask 1 leaves one bit, at the position given in CANABIT_, or at 0 when that field
            // holds no number.
            const bool set = TuneRaw(frame.Data(), bit, 1) != 0;
            // A lamp thus has three states: green for a set bit, red for a clear one, and hatched
            // when its ID was not in the batch.
            LightLamp(FindControl<TShape>(QStringLiteral("CANSI_%1").arg(n)), set ? Qt::darkGreen : Qt::red);
        }
    }
}

constexpr TEventBinding CanTuneRows[] = {
    {"StartMainCanTest",     TEventKind::Click, &TGpsConfForm::StartMainCanTestClick},
    {"StartDiscreteCanTest", TEventKind::Click, &TGpsConfForm::StartDiscreteCanTestClick},
    {"StartCommonCanTest",   TEventKind::Click, &TGpsConfForm::StartCommonCanTestClick},
    {"StartOtherCanTest",    TEventKind::Click, &TGpsConfForm::StartOtherCanTestClick},
    {"Timer4",               TEventKind::Timer, &TGpsConfForm::CANCustomClick},
    {"Timer5",               TEventKind::Timer, &TGpsConfForm::Button23Click},
    {"Timer7",               TEventKind::Timer, &TGpsConfForm::Button33Click},
    {"Timer6",               TEventKind::Timer, &TGpsConfForm::Button34Click},
    {"CANCustom",            TEventKind::Click, &TGpsConfForm::CANCustomClick},
    {"Button23",             TEventKind::Click, &TGpsConfForm::Button23Click},
    {"Button33",             TEventKind::Click, &TGpsConfForm::Button33Click},
    {"Button34",             TEventKind::Click, &TGpsConfForm::Button34Click},
    {"Button99",             TEventKind::Click, &TGpsConfForm::Button99Click},
    {"Timer9",               TEventKind::Timer, &TGpsConfForm::Timer9Timer},
};
// A const at namespace scope has internal linkage by default; extern makes the table visible to
// other translation units.
extern const TEventTable CanTuneEvents = CanTuneRows;

void PrepareCanTestButtons(TGpsConfForm& form)
{
    // The list supplies the pictures that StartStop and Poll choose by index. Only Button99 is
    // given a starting picture here.
    for (TButton* b : {form.StartMainCanTest, form.StartDiscreteCanTest, form.StartCommonCanTest,
                       form.StartOtherCanTest, form.Button99})
        b->SetImages(form.ImageList1);
    form.Button99->SetImageIndex(5);
    AddCanPushButton(form);
}
