// The sensor checks on their pages: Wi-Fi stages, the RS-485 fuel-level scan,
// the Bluetooth scan with its drag and drop, and the 1-Wire thermometers.
#include "config/commandfile.h"
#include "core/frame/gpsconfform.h"
#include "core/services/clock.h"
#include "core/services/cnumbers.h"
#include "core/services/codec.h"
#include "diag/canlive_form.h"
#include "diag/livecheck.h"
#include "diag/sensorchecks.h"
#include "pages/bindings_form.h"
#include "vcl/comctrls.h"
#include "vcl/dialogs.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPalette>

namespace {

QColor FaceColour() { return QApplication::palette().color(QPalette::Button); }
QColor ShadowColour() { return QApplication::palette().color(QPalette::Dark); }
QColor HighlightColour() { return QApplication::palette().color(QPalette::Light); }
const QColor kRed(255, 0, 0);

// The state is made on first use and then kept by the form, so the RS-485 and 1-Wire handlers
// share one object and its values outlive a stopped check.
TSensorChecks& State(TGpsConfForm& form)
{
    if (!form.FSensorChecks)
        form.FSensorChecks = std::make_unique<TSensorChecks>();
    return *form.FSensorChecks;
}

// Whole seconds, the unit in which LlsChannelState compares an age with kLlsStaleSeconds.
int64_t NowSeconds() { return Clock().NowMs() / 1000; }

// Controls that come in rows are named by a prefix and a number from 1: prefix "LLSAddr" with n =
// 3 finds LLSAddr3. Timer2Timer and Timer1wireTimer use the result without a test, so their rows 1
// to 8 must exist under these names and with these types.
template <class T>
T* Nth(const TGpsConfForm& form, const char* prefix, int n)
{
    return form.FindControl<T>(QLatin1String(prefix) + QString::number(n));
}

// The timer's own enabled flag tells whether a check runs, and the caption follows it. Handlers
// that need to prepare a start read the flag again after this call to learn which way the click
// went.
void StartStop(TGpsConfForm& form, TButton* button, TTimer* timer)
{
    if (timer->Enabled()) {
        timer->SetEnabled(false);
        button->SetCaption(StartCaption(form));
    } else {
        timer->SetEnabled(true);
        button->SetCaption(StopCaption(form));
    }
}

// The check stops when the terminal cannot be opened.
void StopUnconnected(TGpsConfForm& form, TButton* button, TTimer* timer)
{
    timer->SetEnabled(false);
    button->SetCaption(StartCaption(form));
    form.LogBilingual("Устройство не подключено", "Device is not connected");
}

// An exact match: italic or struck-out text differs even when bold and underline agree.
bool HasStyle(const QFont& f, bool bold, bool underline)
{
    return f.bold() == bold && f.underline() == underline && !f.italic() && !f.strikeOut();
}

// Sets all four attributes that HasStyle tests, so a style set here compares equal on the next
// tick. BlinkBold and the Wi-Fi stage log depend on that.
void SetStyle(QWidget* w, bool bold, bool underline)
{
    QFont f = w->font();
    f.setBold(bold);
    f.setUnderline(underline);
    f.setItalic(false);
    f.setStrikeOut(false);
    w->setFont(f);
}

// The blink of a running check's button: regular when exactly bold, else bold.
void BlinkBold(QWidget* w)
{
    SetStyle(w, !HasStyle(w->font(), true, false), false);
}

// A value typed into a command must not end it or start another; the refusal is logged.
bool RefusedField(TGpsConfForm& form, const char* russian, const char* english, int n, const QString& value)
{
    // A result of 0 lets the value through. When this function returns true, the caller has to
    // leave before it opens the device or sends anything.
    if (SavedValueSplitter(ToAnsi(value)) == 0)
        return false;
    form.LogBilingual(russian, english, n);
    return true;
}

// --- RS-485 level bars ------------------------------------------------------

enum class TBarState { Normal, Paused, Error };

// The bar's state shows as its colour, as the platform's bars show theirs.
void SetBarState(TProgressBar* bar, TBarState state)
{
    // Indexed by the enum, so the colours must keep the order Normal, Paused, Error.
    static const QColor colours[] = {QColor(6, 176, 37), QColor(218, 203, 38), QColor(218, 38, 38)};
    bar->setProperty("barState", int(state));
    QPalette p = bar->palette();
    p.setColor(QPalette::Highlight, colours[int(state)]);
    bar->setPalette(p);
}

} // namespace

// ============================================================================
// Wi-Fi
// ============================================================================

void TGpsConfForm::StartStopWiFiClick(TObject*)
{
    StartStop(*this, StartStopWiFi, TimerWiFi);
    // A stop leaves the labels as they are, so the stages reached can still be read.
    if (!TimerWiFi->Enabled())
        return;
    // The first answer then logs every stage already reached.
    for (int i = 0; i <= 10; ++i)
        if (auto* label = FindControl<TLabel>(QStringLiteral("WiFiSt%1").arg(i, 2, 10, QLatin1Char('0'))))
            SetStyle(label, false, false);
}

// Each tick opens the device, asks once and closes it again, so the device is not held between
// ticks. An answer that does not parse changes nothing on the page and does not blink the button:
// the blink shows answers, not queries.
void TGpsConfForm::TimerWiFiTimer(TObject*)
{
    if (!OpenCurrentDevice()) {
        StopUnconnected(*this, StartStopWiFi, TimerWiFi);
        return;
    }
    SendTextCommand("GWIFISTAGE$");
    // One byte longer than the read limit and zeroed, so the text stays terminated for the parser
    // even when the answer fills all 1000 bytes.
    char answer[1001] = {};
    ReadAnswer(0, answer, 1000);
    int current = 0;
    int peak = 0;
    if (ParseWifiStage(answer, current, peak)) {
        BlinkBold(StartStopWiFi);
        // A value above 11 becomes -1, which is below every label index, so no stage is marked by
        // it. An 11 is kept and marks all the labels from 0 to 10.
        if (current > 11)
            current = -1;
        if (peak > 11)
            peak = -1;
        WifiBarCurrent->SetPosition(current);
        WifiBarMax->SetPosition(peak);
        // The labels are numbered with two digits, WiFiSt00 to WiFiSt10. With current 3 and peak
        // 5, labels 0 to 3 become bold and underlined, 4 and 5 only underlined, and the rest
        // plain.
        for (int i = 0; i <= 10; ++i) {
            auto* label = FindControl<TLabel>(QStringLiteral("WiFiSt%1").arg(i, 2, 10, QLatin1Char('0')));
            if (!label)
                continue;
            const bool isCurrent = i <= current;
            const bool isPeak = i <= peak;
            // The label's present style is the memory of what was already logged, so this test
            // must come before SetStyle; after it each label would match and nothing would be
            // logged. A stage that is lost and reached again is logged again, because its label
            // lost the bold in between.
            if (isCurrent && !HasStyle(label->font(), true, isPeak)) {
                Memo3->Lines().Add(label->Caption());
                LogText(0, "WiFi: %s", label->Caption());
            }
            SetStyle(label, isCurrent, isPeak);
        }
    }
    CloseDevice(FCurrentDevice);
}

void TGpsConfForm::Image26Click(TObject*) { SwitchToPanel(QStringLiteral("Настройки WiFi")); }
void TGpsConfForm::Button48Click(TObject*) { SwitchToPanel(QStringLiteral("Проверка WiFi")); }

// ============================================================================
// RS-485 fuel-level sensors
// ============================================================================

void TGpsConfForm::Button17Click(TObject*)
{
    StartStop(*this, Button17, Timer2);
    if (!Timer2->Enabled())
        return;
    // The tag holds the ticks left. Timer2Timer takes one off at each call unless LLSScanContinuos
    // is checked, and stops the timer at zero.
    Timer2->SetTag(42);
    TSensorChecks& s = State(*this);
    s.LlsWideWarningShown = false;
    // Ages count from the start of the scan, so a channel in state 3 that has given no fresh
    // reading yet is tolerated for 20 seconds before it shows as failed.
    s.LlsLastReadingTime.fill(NowSeconds());
}

// Asks for all eight channels in one command and shows the answer row by row. It runs on Timer2's
// tick and is also called at the end of each Bluetooth tick, so the levels are still queried
// during a Bluetooth scan when Timer2 is stopped.
void TGpsConfForm::Timer2Timer(TObject*)
{
    if (!LLSScanContinuos->Checked())
        Timer2->SetTag(Timer2->Tag() - 1);
    // Reaching zero stops the timer but not this call: the last query still goes out and its
    // answer is shown.
    if (Timer2->Tag() <= 0) {
        Timer2->SetEnabled(false);
        Button17->SetCaption(StartCaption(*this));
    }
    QString address[8];
    for (int n = 1; n <= 8; ++n) {
        const bool ticked = Nth<TCheckBox>(*this, "LLS", n)->Checked();
        // An unticked row still fills its place in the command, because the reading at index n - 1
        // is shown on row n. The addresses are checked before the device is opened, so a single
        // refused one holds back the whole query.
        address[n - 1] = ticked ? Nth<TEdit>(*this, "LLSAddr", n)->Text() : QStringLiteral("255");
        if (RefusedField(*this, "Адрес датчика %d разделил бы команду: запрос не отправлен",
                         "Sensor %d address would split the command: nothing sent", n, address[n - 1]))
            return;
    }
    if (!OpenCurrentDevice()) {
        StopUnconnected(*this, Button17, Timer2);
        return;
    }
    // The colour flips before the answer is read, so it shows that queries are being made, not
    // that the sensors answer.
    Panel100->SetColor(Panel100->Color() == HighlightColour() ? FaceColour() : HighlightColour());
    FormatCommand(FCommand, "LLSTEST=%s,%s,%s,%s,%s,%s,%s,%s;$", address[0], address[1], address[2], address[3],
                  address[4], address[5], address[6], address[7]);
    // The purge has to come before the send; after it, the start of the new answer could be
    // dropped.
    PurgeCurrentDevice();
    SendCommand();
    char answer[1025] = {};
    ReadAnswer(5, answer, 1024);
    // Closed before the page is filled, because the message box below can stay open while other
    // ticks run and need the device.
    CloseDevice(FCurrentDevice);

    const TLlsAnswer a = ParseLlsTest(answer);
    // With fewer than 16 numbers some level or temperature is missing, so the page keeps the
    // previous reading and no line goes to the log.
    if (a.Fields < 16)
        return;
    for (int n = 1; n <= 8; ++n) {
        Nth<TLabel>(*this, "ucAzimuth", n)->SetCaption(LlsAngleText(a.Angle1[n - 1]));
        Nth<TLabel>(*this, "ucIncl", n)->SetCaption(LlsAngleText(a.Angle2[n - 1]));
        Nth<TLabel>(*this, "ucAccel", n)->SetCaption(LlsAccelText(a.Accel[n - 1]));
    }
    TSensorChecks& s = State(*this);
    QByteArray line;
    for (int n = 1; n <= 8; ++n) {
        auto* bar = Nth<TProgressBar>(*this, "LLSProgressBar", n);
        auto* level = Nth<TPanel>(*this, "LLSLevel", n);
        auto* age = Nth<TLabel>(*this, "LastValue", n);
        // A row is in use when it is ticked or when its BLEADDR field holds a positive number;
        // text that is not a number counts as 0.
        const bool inUse = Nth<TCheckBox>(*this, "LLS", n)->Checked() ||
                           StrToIntDef(Nth<TEdit>(*this, "BLEADDR", n)->Text(), 0) > 0;
        if (!inUse) {
            bar->SetPosition(0);
            SetBarState(bar, TBarState::Paused);
            level->SetColor(FaceColour());
            level->SetCaption(QStringLiteral("---"));
            Nth<TLabel>(*this, "LLSTemper", n)->SetCaption(QStringLiteral("-"));
            age->SetCaption(QStringLiteral("-"));
        } else {
            const int v = a.Level[n - 1];
            // The states are the 17th to 24th numbers. With 16 to 23 numbers the level and
            // temperature are still shown, but without an age and in neutral colours, as the
            // channel cannot be judged.
            if (a.Fields < 24) {
                age->SetCaption(QStringLiteral("-"));
                level->SetColor(FaceColour());
                SetBarState(bar, TBarState::Paused);
            } else {
                const int64_t now = NowSeconds();
                // A reference into the kept array: storing now restarts the age for later ticks
                // too. The state is judged on the old age first, then a fresh reading shows age 0,
                // while state 3 fifteen seconds after the last fresh one shows 15.
                int64_t& last = s.LlsLastReadingTime[n - 1];
                const TLlsState state = LlsChannelState(a.State[n - 1], now - last);
                if (state == TLlsState::Fresh)
                    last = now;
                SetBarState(bar, state == TLlsState::Fresh       ? TBarState::Normal
                                 : state == TLlsState::Tolerated ? TBarState::Paused
                                                                 : TBarState::Error);
                // This colour is read back further down: the mirror panel copies it, and red puts
                // the star into the log line.
                level->SetColor(state == TLlsState::Fresh       ? ShadowColour()
                                : state == TLlsState::Tolerated ? FaceColour()
                                                                : kRed);
                age->SetCaption(QString::number(now - last));
            }
            level->SetCaption(QString::number(v));
            // One flag serves all eight channels, so the first level above 4096 uses up the
            // warning until Button17Click starts a new scan. With LLSWIDE checked there is no
            // warning.
            if (v > 4096 && !s.LlsWideWarningShown && !LLSWIDE->Checked()) {
                // Set first: a tick that runs while the box is open shows no second one.
                s.LlsWideWarningShown = true;
                Dialogs()->MessageBox(
                    TranslateText(QStringLiteral("Внимание! Рекомендуем включить расширенную запись данных с ДУТ (16 "
                                                 "бит)! \r\nЗначение уровня слишком велико для обычной записи.")),
                    TranslateText(QStringLiteral("ZD.Paramix")), MB_OK | MB_ICONWARNING);
            }
            // The scale is widened before the position is set, so a rising level is not measured
            // against the old maximum. Level 5000 on a scale of 1024 moves it to 16384, and a
            // later low level does not bring it back.
            bar->SetMax(LlsBarMax(v, bar->Max()));
            Nth<TLabel>(*this, "LLSTemper", n)->SetCaption(QString::number(a.Temper[n - 1]));
            bar->SetPosition(v);
        }
        // Copied from the panel rather than from the reading, so rows not in use carry over their
        // dashes and face colour as well.
        auto* mirror = Nth<TPanel>(*this, "BLELevel", n);
        mirror->SetCaption(level->Caption());
        mirror->SetColor(level->Color());

        if (n > 1)
            line += '\t';
        // One tab-separated entry per row: address 5, level 1200, angles 10 and 20 and a raw
        // acceleration of 16 give "5(1200,10,20,1)", or "5(1200*,10,20,1)" on a red panel. The six
        // texts go into one arg call, so a percent sign in a typed address is not taken for a
        // placeholder.
        line += ToAnsi(QStringLiteral("%1(%2%3,%4,%5,%6)")
                           .arg(Nth<TEdit>(*this, "LLSAddr", n)->Text(), level->Caption(),
                                level->Color() == kRed ? QStringLiteral("*") : QString(),
                                Nth<TLabel>(*this, "ucAzimuth", n)->Caption(), Nth<TLabel>(*this, "ucIncl", n)->Caption(),
                                Nth<TLabel>(*this, "ucAccel", n)->Caption()))
                    .c_str();
    }
    AppendLiveLog(QStringLiteral("485"), QStringLiteral("485stream-") + SerNum->Caption() + QStringLiteral(".txt"), line);
}

// ============================================================================
// Bluetooth
// ============================================================================

namespace {

// An answer without the key leaves the list as it was, while one with the key and no usable entry
// empties it. Each scan replaces the entries; they are not merged.
void ShowBleScan(const char* answer, const char* key, bool hexIdentifier, TListBox* list)
{
    QStringList entries;
    if (!ParseBleScan(answer, key, hexIdentifier, entries))
        return;
    list->Items().Clear();
    for (const QString& e : entries)
        list->Items().Add(e);
}

} // namespace

void TGpsConfForm::Button81Click(TObject*) { StartStop(*this, Button81, TimerBLE); }

void TGpsConfForm::TimerBLETimer(TObject* sender)
{
    // This button blinks by size instead of weight. A size other than 10 becomes 10, so the blink
    // settles into 10 and 8 from whatever size it starts with.
    QFont f = Button81->font();
    f.setPointSize(f.pointSize() == 10 ? 8 : 10);
    Button81->setFont(f);
    if (!OpenCurrentDevice()) {
        StopUnconnected(*this, Button81, TimerBLE);
    } else {
        SendTextCommand("GBLESCAN$");
        char answer[1001] = {};
        ReadAnswer(0, answer, 1000);
        ShowBleScan(answer, "BLESCAN=", false, ListBoxBLE);
        // At 1235 and below the markers are not asked for, and their list stays as it is.
        if (FFirmwareNumber > 1235) {
            SendTextCommand("GBLELABELSCAN$");
            char markers[1001] = {};
            ReadAnswer(0, markers, 1000);
            ShowBleScan(markers, "BLELABELSCAN=", true, ListBoxMARKER);
        }
        // Must be closed before the call below, since Timer2Timer opens the device for itself.
        CloseDevice(FCurrentDevice);
    }
    Timer2Timer(sender);
}

// Accepts a drag only from ListBoxBLE and only over BLEADDR1 to BLEADDR8. BindSensorDrag gives
// ListBoxMARKER this handler too, but a drag that starts there is refused, so its hexadecimal
// identifiers do not reach the decimal fields.
void TGpsConfForm::ListBoxBLEDragOver(TObject* sender, TObject* source, int, int, bool& accept)
{
    accept = false;
    if (source != ListBoxBLE)
        return;
    for (int n = 1; n <= 8; ++n)
        if (sender == Nth<TEdit>(*this, "BLEADDR", n))
            accept = true;
}

// Serves all eight address fields: sender is the field dropped on, source the list the entry comes
// from.
void TGpsConfForm::BLEADDR1DragDrop(TObject* sender, TObject* source, int, int)
{
    auto* list = qobject_cast<TListBox*>(source);
    auto* target = qobject_cast<TEdit*>(sender);
    if (!list || !target)
        return;
    // Each selected entry overwrites the field, so with several selected the last one stays.
    for (int i = 0; i < list->Items().Count(); ++i) {
        if (!list->Selected(i))
            continue;
        int id = 0;
        // The scan stops at the space, so "1234567 (25)" gives 1234567. The list shows identifiers
        // as signed numbers and the field takes them unsigned: an entry listed as -2 is written as
        // 4294967294.
        if (ScanC(ToAnsi(list->Items()[i]).c_str(), "%d", &id) == 1)
            target->SetText(QString::number(uint32_t(id)));
    }
}

// These six handlers keep three pairs of controls equal, each side copying to the other. Setting
// an equal value must not raise a new event, or the two sides of a pair would call each other
// without end.
void TGpsConfForm::LLSPeriod1234_Change(TObject*) { LLSPeriod1234->SetText(LLSPeriod1234_->Text()); }
void TGpsConfForm::LLSPeriod5678_Change(TObject*) { LLSPeriod5678->SetText(LLSPeriod5678_->Text()); }
void TGpsConfForm::LLSPeriod1234Change(TObject*) { LLSPeriod1234_->SetText(LLSPeriod1234->Text()); }
void TGpsConfForm::LLSPeriod5678Change(TObject*) { LLSPeriod5678_->SetText(LLSPeriod5678->Text()); }
void TGpsConfForm::LLSWIDEClick(TObject*) { LLSWIDE_->SetChecked(LLSWIDE->Checked()); }
void TGpsConfForm::LLSWIDE_Click(TObject*) { LLSWIDE->SetChecked(LLSWIDE_->Checked()); }

namespace {

// The sensor fields take drops through the window's drag handlers. A drag
// from another application has no source and is refused; a drop that names
// its source list (a scripted drop) is taken as coming from it.
class TSensorFieldDrops : public QObject {
public:
    TSensorFieldDrops(TGpsConfForm& form, QObject* parent) : QObject(parent), FForm(form) {}

    static constexpr const char* kSourceFormat = "application/x-zdparamix-drag-source";

protected:
    // Puts the three drag events through the same two handlers that the form's own drags use.
    // Returning true keeps the field from also handling the event itself, which could insert the
    // dragged text; other events go on as usual.
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        const QEvent::Type t = e->type();
        if (t != QEvent::DragEnter && t != QEvent::DragMove && t != QEvent::Drop)
            return QObject::eventFilter(watched, e);
        // Qt derives the enter and move events from QDropEvent, so this one cast fits all three
        // types.
        auto* drop = static_cast<QDropEvent*>(e);
        QObject* source = drop->source();
        // Looked at only when Qt gives no source object; the data is the name of the source
        // control in UTF-8.
        if (!source && drop->mimeData() && drop->mimeData()->hasFormat(QLatin1String(kSourceFormat)))
            source = FForm.FindControl(QString::fromUtf8(drop->mimeData()->data(QLatin1String(kSourceFormat))));
        const QPoint at = drop->position().toPoint();
        bool accept = false;
        // Asked again for the drop itself, so a drop is not taken on the strength of an earlier
        // move.
        FForm.ListBoxBLEDragOver(watched, source, at.x(), at.y(), accept);
        if (!accept) {
            drop->ignore();
            return true;
        }
        // A copy, so the source list is not told to remove its entry.
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        if (t == QEvent::Drop)
            FForm.BLEADDR1DragDrop(watched, source, at.x(), at.y());
        return true;
    }

private:
    TGpsConfForm& FForm;
};

} // namespace

// The handlers hold the form by reference, so they must not be called after it is gone. The event
// filter is a child of the form and is deleted with it.
void BindSensorDrag(TGpsConfForm& form)
{
    for (TListBox* list : {form.ListBoxBLE, form.ListBoxMARKER}) {
        list->SetDragAutomatic(true);
        list->OnDragOver = [&form](TObject* sender, TObject* source, int x, int y, bool& accept) {
            form.ListBoxBLEDragOver(sender, source, x, y, accept);
        };
    }
    auto* drops = new TSensorFieldDrops(form, &form);
    for (int n = 1; n <= 8; ++n)
        if (auto* field = Nth<TEdit>(form, "BLEADDR", n)) {
            // Qt sends drag events only to widgets that accept drops; without this the filter
            // would see none.
            field->setAcceptDrops(true);
            field->installEventFilter(drops);
        }
}

// ============================================================================
// 1-Wire temperature
// ============================================================================

void TGpsConfForm::Button67Click(TObject*) { StartStop(*this, Button67, Timer1wire); }

// Each tick deals with one thermometer, so a full round takes eight ticks. Slots not in use are
// passed at 100 ms, a queried one is followed by 1500 ms: with one slot in use a round lasts about
// 2.2 seconds plus the exchange itself.
void TGpsConfForm::Timer1wireTimer(TObject*)
{
    TSensorChecks& s = State(*this);
    // The slot counts from 0 and the controls from 1. It moves on before it is used, so a new
    // state asks thermometer 2 first, and after slot 7 comes slot 0, thermometer 1. With OnlyTemp
    // checked it stays at slot 0.
    s.OneWireSlot = (s.OneWireSlot + 1) % 8;
    const bool only = OnlyTemp->Checked();
    if (only)
        s.OneWireSlot = 0;
    const int n = int(s.OneWireSlot) + 1;
    // All eight marks are reset, so red shows the slot of this tick alone, and a solid TempOk
    // column means that this tick brought a reading.
    for (int k = 1; k <= 8; ++k) {
        Nth<TShape>(*this, "Check", k)->SetBrushColor(Qt::white);
        Nth<TShape>(*this, "TempOk", k)->SetBrushStyle(Qt::DiagCrossPattern);
    }
    auto* idField = FindControl<TLabeledEdit>(QStringLiteral("temper%1id").arg(n));
    const QString id = idField ? idField->Text() : QString();
    // With OnlyTemp checked, slot 0 is asked even without an identifier, because that query
    // carries 0 in place of an address.
    bool inUse = !id.isEmpty() || (n == 1 && only);
    std::string address;
    if (inUse) {
        Nth<TShape>(*this, "Check", n)->SetBrushColor(kRed);
        Nth<TShape>(*this, "ThermoBig", n)->SetBrushColor(Qt::white);
        address = ToAnsi(id).substr(0, 12);
    }
    unsigned long long ignored = 0;
    // Only whether a hexadecimal number can be read counts; its value is dropped and the text
    // itself is sent. An identifier that fails is passed over like an empty slot.
    if (inUse && !only && ScanC(address.c_str(), "%llX", &ignored) != 1)
        inUse = false;
    if (!inUse) {
        Timer1wire->SetInterval(100);
        return;
    }
    // The scan above looks no further than the first number, so the rest of the text needs this
    // check before it goes into a command.
    if (!only && RefusedField(*this, "Адрес термометра %d разделил бы команду: запрос не отправлен",
                              "Thermometer %d address would split the command: nothing sent", n,
                              QString::fromLatin1(address.c_str())))
        return;
    Timer1wire->SetInterval(1500);
    if (!OpenCurrentDevice()) {
        StopUnconnected(*this, Button67, Timer1wire);
        return;
    }
    BlinkBold(Button67);
    const std::string query = only ? std::string("GTEMPFROMADDR=0;$") : "GTEMPFROMADDR=" + address + ";$";
    for (int attempt = 0; attempt < 10; ++attempt) {
        SendTextCommand(query);
        char answer[1025] = {};
        ReadAnswer(attempt, answer, 1024);
        // The key "TEMPFROMADDR=" alone is 13 characters, so a transfer of 13 or fewer cannot hold
        // a value.
        if (FTransferCount <= 13)
            continue;
        float t = 0;
        // An answer that converts ends the attempts, even when it is -55. That number is exact in
        // a float, so comparing it directly is reliable; ThermoBig then stays white and the old
        // caption remains.
        if (ParseOneWireTemp(answer, t)) {
            // -55.0 is the terminal's word for a sensor that did not answer.
            if (t != -55.0f) {
                AppendLiveLog(QStringLiteral("1WIRE"), SerNum->Caption() + QStringLiteral("-1WIREstream.txt"),
                              QByteArray(Format("TEMP(%s)=%.03f", address, double(t)).c_str()));
                Nth<TLabel>(*this, "TemperLabel", n)->SetCaption(OneWireTempText(t));
                Nth<TTrackBar>(*this, "TrackBart", n)->SetPosition(OneWireBarPosition(t));
                auto* column = Nth<TShape>(*this, "TempOk", n);
                column->SetBrushStyle(Qt::SolidPattern);
                column->SetBrushColor(QColor(0x9F, 0xFF, 0x9F));
                Nth<TShape>(*this, "ThermoBig", n)->SetBrushColor(QColor(0, 128, 0));
            }
            break;
        }
        // Reached when the answer was long enough but did not convert. The pause comes before the
        // next attempt; on the tenth the check is stopped instead of going on to the next slot.
        Clock().SleepMs(100);
        if (attempt == 9) {
            Timer1wire->SetEnabled(false);
            Button67->SetCaption(StartCaption(*this));
        }
    }
    CloseDevice(FCurrentDevice);
}

// Each row ties a control name and a kind of event to its handler. Controls are named by text
// here, so a renamed control needs its row changed too.
constexpr TEventBinding SensorCheckRows[] = {
    {"StartStopWiFi",  TEventKind::Click,      &TGpsConfForm::StartStopWiFiClick},
    {"TimerWiFi",      TEventKind::Timer,      &TGpsConfForm::TimerWiFiTimer},
    {"Image26",        TEventKind::Click,      &TGpsConfForm::Image26Click},
    {"Button48",       TEventKind::Click,      &TGpsConfForm::Button48Click},
    {"Timer2",         TEventKind::Timer,      &TGpsConfForm::Timer2Timer},
    {"TimerBLE",       TEventKind::Timer,      &TGpsConfForm::TimerBLETimer},
    {"LLSPeriod1234_", TEventKind::Change,     &TGpsConfForm::LLSPeriod1234_Change},
    {"LLSPeriod5678_", TEventKind::Change,     &TGpsConfForm::LLSPeriod5678_Change},
    {"LLSPeriod1234",  TEventKind::Change,     &TGpsConfForm::LLSPeriod1234Change},
    {"LLSPeriod5678",  TEventKind::Change,     &TGpsConfForm::LLSPeriod5678Change},
    {"LLSWIDE",        TEventKind::Click,      &TGpsConfForm::LLSWIDEClick},
    {"LLSWIDE_",       TEventKind::Click,      &TGpsConfForm::LLSWIDE_Click},
    {"Button67",       TEventKind::Click,      &TGpsConfForm::Button67Click},
    {"Timer1wire",     TEventKind::Timer,      &TGpsConfForm::Timer1wireTimer},
};
// A const object at namespace scope is private to its file by default; extern makes this table
// visible to the rest of the program.
extern const TEventTable SensorCheckEvents = SensorCheckRows;
