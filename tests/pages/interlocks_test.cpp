// Settings that depend on each other across pages: event defaults, fuel sensor
// addresses, the RS-485 speed, the Wi-Fi fields and their key filters, the
// parallel and additional servers, the transports under the configuration
// lock, and the Bluetooth addresses. (The receiver source and the tachograph
// source are covered with the interface modes.)
#include "common/window_fixture.h"
#include "core/frame/gpsconfform.h"
#include "core/link/exchange.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

namespace {

// Drives the controls of one page and checks what the form does to other controls, mostly through
// the form's own handlers. Before each test the form is shown and LanguageBoxChange is run; a test
// then sets up inputs, triggers a change and reads back texts, ticks and enabled states. Setting a
// list's index runs no handler, so list changes go through Choose, while ticking a box or clicking
// a button is enough by itself. ParameterLockMask lives outside the form, so TearDown zeroes it,
// even after a failed assertion, to keep one test's lock from reaching the next.
class Interlocks : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        form->show();
        form->LanguageBoxChange(form.get());
    }
    void TearDown() override { ParameterLockMask = 0; }

    template <class T = QWidget>
    T* Control(const QString& name) const
    {
        // Controls in numbered families are looked up by a name built at run time. A wrong name is
        // reported by that name and null is still returned, because a fatal ASSERT cannot be used
        // in a function that returns a value.
        T* c = form->FindControl<T>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }

    // Does what a user's choice does: the index first, then the handler, which reads the new index
    // from the list.
    static void Choose(TComboBox* list, int item)
    {
        list->SetItemIndex(item);
        list->OnChange(list);
    }

    QString LastLog() const { return form->HistoryMemo->Lines()[0]; }
};

TEST_F(Interlocks, EventDefaultsClearTheFourRowsAndKeepTheThresholds)
{
    // Set before the button is pressed and compared at the end, to show that the defaults leave
    // the speed threshold alone.
    form->SpeedLimit->SetText(QStringLiteral("95.5"));
    // Every field gets a value that differs from its default, so the checks after the click cannot
    // pass on the form's initial state.
    for (int row = 1; row <= 4; ++row) {
        for (const char* box : {"EVENT_PLUS", "EVENT_MINUS", "SEND_GPRS", "SEND_SMS", "SEND_GOLOS", "WRITE_POINT"})
            Control<TCheckBox>(QLatin1String(box) + QString::number(row))->SetChecked(true);
        Control<TEdit>(QStringLiteral("EVENT_TELNUM%1").arg(row))->SetText(QStringLiteral("+79001234567"));
        Control<TEdit>(QStringLiteral("EVENT_ALIAS%1").arg(row))->SetText(QStringLiteral("x"));
    }
    form->Button10->Click();
    // In row order: row 1 gets names[0], CANRpm, and row 4 gets names[3], Acceler.
    const char* names[] = {"CANRpm", "Roaming", "Speed", "Acceler"};
    for (int row = 1; row <= 4; ++row) {
        for (const char* box : {"EVENT_PLUS", "EVENT_MINUS", "SEND_GPRS", "SEND_SMS", "SEND_GOLOS", "WRITE_POINT"})
            EXPECT_FALSE(Control<TCheckBox>(QLatin1String(box) + QString::number(row))->Checked()) << box << row;
        EXPECT_EQ(Control<TEdit>(QStringLiteral("EVENT_TELNUM%1").arg(row))->Text(), "");
        EXPECT_EQ(Control<TEdit>(QStringLiteral("EVENT_ALIAS%1").arg(row))->Text(), names[row - 1]);
    }
    EXPECT_EQ(form->SpeedLimit->Text(), "95.5");
}

TEST_F(Interlocks, EachFuelSensorAddressIsEditableWhileItsSensorIsTicked)
{
    for (int n = 1; n <= 8; ++n)
        EXPECT_FALSE(Control(QStringLiteral("LLSAddr%1").arg(n))->isEnabled()) << n;
    // Two sensors that are not neighbours: a shifted index would enable 1, 3, 6 or 8 and fail the
    // loop below.
    for (int n : {2, 7})
        Control<TCheckBox>(QStringLiteral("LLS%1").arg(n))->SetChecked(true);
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(Control(QStringLiteral("LLSAddr%1").arg(n))->isEnabled(), n == 2 || n == 7) << n;
    // The link works both ways: clearing the tick locks the address again.
    Control<TCheckBox>(QStringLiteral("LLS2"))->SetChecked(false);
    EXPECT_FALSE(Control(QStringLiteral("LLSAddr2"))->isEnabled());
}

TEST_F(Interlocks, TheRs485SpeedIsOneValueOnFourPages)
{
    // Names the list that is changed, the item picked in it and the text that all four lists must
    // then show. For example, item 7 of speed485 must give 115200 everywhere.
    struct Case {
        TComboBox* changed;
        int item;
        const char* speed;
    } cases[] = {{form->speed485, 7, "115200"}, {form->speed4851, 0, "1200"}, {form->speed485, 4, "19200"}};
    // The cases run on the same form without a reset, so the third one also shows that speed485
    // can take over again after speed4851 has changed the value.
    for (const Case& c : cases) {
        Choose(c.changed, c.item);
        for (TComboBox* list : {form->speed485, form->speed4851, form->ComboBox9, form->ComboBox11})
            EXPECT_EQ(list->Text(), c.speed) << list->objectName().toStdString();
    }
}

TEST_F(Interlocks, EncryptionSetsTheKeyFieldAndTheAuthentication)
{
    // Items 2 and 3 take a key and lock the authentication, item 1 takes a key and leaves it free,
    // and item 0 needs no key. An index of -1, nothing chosen, behaves as item 0.
    struct Case {
        int language;
        int item;
        bool keyEnabled;
        bool authEnabled;
        const char* label;
    } cases[] = {
        {0, 3, true, false, "Ключ сети (До 32 ASCII символов)"},
        {0, 1, true, true, "Ключ шифрования (5 или 13 ASCII символов)"},
        {0, 0, false, true, "Ключ шифрования"},
        {0, 2, true, false, "Ключ сети (До 32 ASCII символов)"},
        {1, 1, true, true, "Network key (5 or 13 ASCII symbols)"},
        {1, 3, true, false, "Network key (Up to 32 ASCII symbols)"},
        {1, -1, false, true, "Network key"},
    };
    for (const Case& c : cases) {
        // The language is switched before the choice, because the label expected afterwards
        // depends on both the language and the mode.
        c.language == 0 ? form->N5Click(nullptr) : form->English1Click(nullptr);
        // Starts each case from 1, so that a forced return to 0 can be seen: item 3 ends at 0,
        // item 1 keeps the 1.
        form->AuthType->SetItemIndex(1);
        Choose(form->EncryptMode, c.item);
        EXPECT_EQ(form->WiFiKey->isEnabled(), c.keyEnabled) << c.item;
        EXPECT_EQ(form->AuthType->isEnabled(), c.authEnabled) << c.item;
        EXPECT_EQ(form->WiFiKey->EditLabel()->Caption(), QString::fromUtf8(c.label)) << c.item;
        // WPA and WPA2 take only the open authentication; the others keep the choice.
        EXPECT_EQ(form->AuthType->ItemIndex(), c.authEnabled ? 1 : 0) << c.item;
    }
}

TEST_F(Interlocks, TheWifiFieldsDropTheKeysTheyCannotCarry)
{
    struct Case {
        // The codes 8, 3 and 22 are what Backspace, Ctrl+C and Ctrl+V send as characters, so the
        // SSID filter has to let them through for editing and the clipboard to work. The semicolon
        // is refused in both fields; it is the character that ends a record in the configuration
        // text.
        const char* field;
        char16_t key;
        bool passes;
    } cases[] = {
        {"WiFiKey", u'a', true},  {"WiFiKey", u'#', true},  {"WiFiKey", u'!', true},  {"WiFiKey", u' ', true},
        {"WiFiKey", u'=', true},  {"WiFiKey", u';', false}, {"SSID", u'a', true},     {"SSID", u'Z', true},
        {"SSID", u'7', true},     {"SSID", u'_', true},     {"SSID", u'-', true},     {"SSID", u'+', true},
        {"SSID", u'.', true},     {"SSID", u' ', true},     {"SSID", 8, true},        {"SSID", 3, true},
        {"SSID", 22, true},       {"SSID", u'#', false},    {"SSID", u'!', false},    {"SSID", u';', false},
        {"SSID", u'\u0436', false},
    };
    for (const Case& c : cases) {
        auto* field = Control<TLabeledEdit>(QLatin1String(c.field));
        QChar key(c.key);
        // The handler takes the key by reference and refuses it by setting it to null, which is
        // why the key sits in a local variable that is examined after the call.
        field->Edit()->OnKeyPress(field->Edit(), key);
        EXPECT_EQ(!key.isNull(), c.passes) << c.field << " " << int(c.key);
    }
    // Refused keys are dropped without a message.
    EXPECT_FALSE(LastLog().contains(QLatin1String("layout")));
}

TEST_F(Interlocks, TheAddressFieldsAreEditableOnlyForManualSettings)
{
    // Goes to manual and back, so both the unlocking and the locking of the four fields are
    // checked.
    for (bool manual : {false, true, false}) {
        (manual ? static_cast<TRadioButton*>(form->rbManualIp) : form->rbDHCPIp)->SetChecked(true);
        for (QWidget* field : std::initializer_list<QWidget*>{form->DevIp, form->Netmask, form->DefGW, form->DNS})
            EXPECT_EQ(field->isEnabled(), manual) << field->objectName().toStdString();
    }
}

TEST_F(Interlocks, TheEgtsTransportNeedsSpeedVectorAndDistance)
{
    // Transport 1 is the one that needs the two boxes. In the parallel list it counts only while
    // the parallel server is on: main 0 with parallel 1 ticks nothing when the server is off and
    // ticks both boxes when it is on.
    struct Case {
        int main;
        int parallel;
        bool parallelServer;
        bool ticked;
    } cases[] = {{1, 0, false, true}, {0, 1, false, false}, {0, 1, true, true}, {3, 2, true, false}};
    for (const Case& c : cases) {
        // Must come before the boxes are cleared, because ticking the server runs the rule too. In
        // the third case the parallel list still holds 1 from the second, so this line may already
        // tick both boxes.
        form->PARALLELSERV->SetChecked(c.parallelServer);
        form->WideWrite->SetChecked(false);
        form->DISTANCE->SetChecked(false);
        form->PARALLELTRANSPORT->SetItemIndex(c.parallel);
        // Chosen last: its handler looks at both lists and the server box, so all of them must be
        // set by now.
        Choose(form->MAINTRANSPORT, c.main);
        EXPECT_EQ(form->WideWrite->Checked(), c.ticked) << c.main << c.parallel << c.parallelServer;
        EXPECT_EQ(form->DISTANCE->Checked(), c.ticked) << c.main << c.parallel << c.parallelServer;
    }
    // Ticking the parallel server checks its transport as well.
    form->PARALLELSERV->SetChecked(false);
    form->WideWrite->SetChecked(false);
    // With the main transport at 0, only the parallel one can be the reason for the tick.
    form->MAINTRANSPORT->SetItemIndex(0);
    form->PARALLELTRANSPORT->SetItemIndex(1);
    form->PARALLELSERV->SetChecked(true);
    EXPECT_TRUE(form->WideWrite->Checked());
}

TEST_F(Interlocks, ALockedTerminalKeepsItsOwnTransports)
{
    form->English1Click(nullptr);
    // Value 1 sets the lowest bit, the one that locks the transports; the value 2 used further
    // down leaves that bit clear.
    ParameterLockMask = 1;
    form->PARALLELTRANSPORT->SetItemIndex(2);
    // Messages are counted from here, since earlier steps may have written to the log.
    const int lines = form->HistoryMemo->Lines().Count();
    // Transport 0 is refused: the list goes back to 3 and one line is logged. The parallel list
    // holds 2, which is accepted.
    Choose(form->MAINTRANSPORT, 0);
    EXPECT_EQ(form->MAINTRANSPORT->ItemIndex(), 3);
    EXPECT_EQ(LastLog(), "This parameter is not avaiable");
    EXPECT_EQ(form->HistoryMemo->Lines().Count(), lines + 1);
    // Both lists are checked: a wrong parallel transport is set back as well.
    form->PARALLELTRANSPORT->SetItemIndex(4);
    // Here the main choice, 2, is allowed and stays. The new log line comes from the parallel
    // list, whose 4 is replaced by 3.
    Choose(form->MAINTRANSPORT, 2);
    EXPECT_EQ(form->MAINTRANSPORT->ItemIndex(), 2);
    EXPECT_EQ(form->PARALLELTRANSPORT->ItemIndex(), 3);
    EXPECT_EQ(form->HistoryMemo->Lines().Count(), lines + 2);
    // Without the lock bit every transport may be chosen.
    ParameterLockMask = 2;
    Choose(form->MAINTRANSPORT, 0);
    EXPECT_EQ(form->MAINTRANSPORT->ItemIndex(), 0);
    EXPECT_EQ(form->HistoryMemo->Lines().Count(), lines + 2);
}

TEST_F(Interlocks, TheServerCheckBoxesEnableTheirFields)
{
    for (bool used : {true, false}) {
        form->PARALLELSERV->SetChecked(used);
        for (QWidget* field : std::initializer_list<QWidget*>{form->PARALLELIP, form->PARALLELPORT, form->PARALLELDOMAIN})
            EXPECT_EQ(field->isEnabled(), used) << field->objectName().toStdString();
    }
    // The starting state is read, not assumed: one click on the label must flip the box and a
    // second must restore it.
    const bool reserve = form->RESSERV->Checked();
    form->Label10->OnClick(form->Label10);
    EXPECT_EQ(form->RESSERV->Checked(), !reserve);
    form->Label10->OnClick(form->Label10);
    EXPECT_EQ(form->RESSERV->Checked(), reserve);
}

TEST_F(Interlocks, ClearingTheBluetoothPageSetsEveryAddressToZero)
{
    // Gives each field its own text, A4C13801 to A4C13808, so a field missed by the button shows
    // up by its number. A cleared address reads 0, not an empty text.
    for (int n = 1; n <= 8; ++n)
        Control<TEdit>(QStringLiteral("BLEADDR%1").arg(n))->SetText(QStringLiteral("A4C1380%1").arg(n));
    form->Button83->Click();
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(Control<TEdit>(QStringLiteral("BLEADDR%1").arg(n))->Text(), "0") << n;
}

} // namespace
