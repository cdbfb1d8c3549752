// The pages, controls and mode lists the window offers for the connected
// terminal's firmware, model, serial range and fitted hardware.
#include "core/frame/gpsconfform.h"
#include "pages/visibility_form.h"
#include "vcl/dialogs_fake.h"
#include "vcl/vcl.h"

#include <gtest/gtest.h>

namespace {

// Shown means both that the tab is visible and that the page is enabled. The caption is translated
// before the search, since pages are found by their current captions. A page that is not found
// fails the test as well as returning false, so an EXPECT_FALSE cannot pass on a mistyped caption.
bool PageShown(const TGpsConfForm& f, const char* caption)
{
    const TTabSheet* page = f.FindPage(f.TranslateText(QString::fromUtf8(caption)));
    EXPECT_NE(page, nullptr) << caption;
    return page && page->TabVisible() && page->Enabled();
}

// Tries the three list controls in turn. A missing control ends at the failure below too, because
// qobject_cast of a null pointer gives null.
int ItemCount(const TGpsConfForm& f, const char* name)
{
    QObject* o = f.FindControl(QString::fromUtf8(name));
    if (auto* c = qobject_cast<TComboBox*>(o))
        return c->Items().Count();
    if (auto* g = qobject_cast<TRadioGroup*>(o))
        return g->Items().Count();
    if (auto* l = qobject_cast<TListBox*>(o))
        return l->Items().Count();
    ADD_FAILURE() << name << " is no list";
    return -1;
}

// Asks for the control's own visibility. QWidget::isVisible() would not do: it is false for any
// child of a window that is not on screen, and these tests do not show theirs.
bool Visible(const TGpsConfForm& f, const char* name)
{
    auto* w = f.FindControl<QWidget>(QString::fromUtf8(name));
    EXPECT_NE(w, nullptr) << name;
    return w && VclOwnVisible(w);
}

// Qt sets WA_ForceDisabled on a widget that was disabled itself, not on one that is grey only
// because its parent is. The rules' effect on this very control is therefore what gets tested.
bool Enabled(const TGpsConfForm& f, const char* name)
{
    auto* w = f.FindControl<QWidget>(QString::fromUtf8(name));
    EXPECT_NE(w, nullptr) << name;
    return w && !w->testAttribute(Qt::WA_ForceDisabled);
}

// The window fitted to one terminal as the firmware rule sees it.
void Firmware(TGpsConfForm& f, int32_t fw, bool serialRangeA = false, int modelGlonass = 0)
{
    // The profile must be filled before the handler runs the rule on it. The defaults also put the
    // serial range and receiver back, so a plain call undoes what an earlier call in the same test
    // set.
    f.FProfile.FirmwareNumber = fw;
    f.FProfile.SerialRangeA = serialRangeA;
    f.FProfile.InternalGlonass = modelGlonass;
    f.UpdateVersionPanelsClick(nullptr);
}

// Runs the hardware rule alone. The firmware number is stored for that rule to read, but the
// firmware rule is not run again; tests that need both call Firmware() first.
void Hardware(TGpsConfForm& f, int32_t fw, uint32_t word)
{
    f.FProfile.FirmwareNumber = fw;
    f.FProfile.HardwareMask = word;
    f.FProfile.HardwareGated = true;
    f.UpdateHardwarePanelClick(nullptr);
}

class Visibility : public ::testing::Test {
protected:
    // The captions as start-up leaves them (the rules name pages by them).
    Visibility() { form.LanguageBoxChange(&form); }
    // Declared before the form, so it is in place while the window is constructed and goes only
    // after the window is gone.
    TScopedDialogs dialogs;
    TGpsConfForm form;
};

// Joins the names that match nothing in the window, so a failure prints them. Without this a
// misspelt name in a rule might go unnoticed.
TEST_F(Visibility, EveryControlAndPageTheRulesNameExists)
{
    EXPECT_EQ(UnresolvedVisibilityTargets(form, FirmwareRule()).join(", ").toStdString(), "");
    EXPECT_EQ(UnresolvedVisibilityTargets(form, HardwareRule()).join(", ").toStdString(), "");
}

TEST_F(Visibility, NothingReadYetCountsAsTheNewestFirmware)
{
    // A number above those the other tests use must give the longest lists they expect.
    Firmware(form, 9999);
    EXPECT_EQ(ItemCount(form, "MAINTRANSPORT"), 5);
    EXPECT_EQ(ItemCount(form, "PARALLELTRANSPORT"), 5);
    EXPECT_EQ(ItemCount(form, "RS232MODE"), 10);
    EXPECT_EQ(ItemCount(form, "TACHOMODE"), 4);
    EXPECT_EQ(ItemCount(form, "RS485MODE2"), 3);
    EXPECT_EQ(ItemCount(form, "ComboBoxFA1"), 9);
    EXPECT_EQ(ItemCount(form, "ComboBoxFA8"), 9);
    // Index 30 is the 31st entry, so this also needs the list to be at least that long.
    EXPECT_EQ(form.FindControl<TListBox>(QStringLiteral("CheckListBoxCam16"))->Items()[30], QStringLiteral("MV-MARKER-BT"));
    EXPECT_FALSE(PageShown(form, "Проверка GSM")) << "the online check takes its place";
    EXPECT_TRUE(PageShown(form, "Проверка GSM ONLINE"));
    EXPECT_TRUE(PageShown(form, "Качество вождения"));
}

// A higher number does not always mean more features. 1063 has the online GSM check and Modbus,
// 1100 has neither, and they return at 1145 and 1113. A single "from this version on" comparison
// would fail here; neighbours such as 1112 and 1113 pin the exact boundary.
TEST_F(Visibility, ParallelFirmwareLinesGetAFeatureEachFromTheirOwnVersion)
{
    struct Case {
        int32_t fw;
        bool modbus;
        bool gsmOnline;
        int rs232Modes;
    };
    const Case cases[] = {
        {1043, false, false, 3}, {1044, true, false, 3}, {1063, true, true, 3},  {1100, false, false, 3},
        {1112, false, false, 3}, {1113, true, false, 3}, {1144, true, false, 3}, {1145, true, true, 3},
        {1163, true, true, 4},   {1214, true, true, 5},  {1217, true, true, 6},  {1218, true, true, 7},
        {1232, true, true, 7},   {1233, true, true, 9},  {1275, true, true, 9},  {1276, true, true, 10},
    };
    // All rows run on one window, so each also checks that the rule undoes the row before: going
    // from 1063 to 1100 must hide two pages again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fw);
        Firmware(form, c.fw);
        EXPECT_EQ(PageShown(form, "RS485 - MODBUS"), c.modbus);
        EXPECT_EQ(PageShown(form, "Проверка GSM ONLINE"), c.gsmOnline);
        EXPECT_EQ(PageShown(form, "Проверка GSM"), !c.gsmOnline);
        EXPECT_EQ(ItemCount(form, "RS232MODE"), c.rs232Modes);
    }
}

// Takes one window from new firmware to old and back, to see both how a choice outside the
// shortened list is handled and that the removed items return.
TEST_F(Visibility, AnOlderTerminalCutsTheModeListsAndANewerOneRestoresThem)
{
    Firmware(form, 1300);
    // Both choices lie beyond the older lists: item 3 of a list cut to two, item 5 of a list cut
    // to three.
    form.MAINTRANSPORT->SetItemIndex(3);
    form.RS232MODE->SetItemIndex(5);
    ASSERT_TRUE(PageShown(form, "RS232 ИГЛА"));
    Firmware(form, 1040);
    EXPECT_EQ(form.RS232MODE->ItemIndex(), -1) << "a mode cut away leaves no choice";
    EXPECT_FALSE(PageShown(form, "RS232 ИГЛА")) << "and its page goes with it";
    EXPECT_EQ(ItemCount(form, "MAINTRANSPORT"), 2);
    // Unlike the RS-232 mode above, which is left without a choice, this list falls back to its
    // first item.
    EXPECT_EQ(form.MAINTRANSPORT->ItemIndex(), 0);
    EXPECT_FALSE(Enabled(form, "MAINTRANSPORT"));
    EXPECT_FALSE(Enabled(form, "PARALLELTRANSPORT"));
    EXPECT_EQ(ItemCount(form, "RS232MODE"), 3);
    EXPECT_EQ(ItemCount(form, "TACHOMODE"), 3);
    EXPECT_EQ(ItemCount(form, "RS485MODE2"), 1);
    EXPECT_EQ(ItemCount(form, "ComboBoxFA3"), 8);

    Firmware(form, 1300);
    EXPECT_EQ(ItemCount(form, "MAINTRANSPORT"), 5);
    // The texts at the end are compared as well as the counts, since items put back must also
    // carry the right names.
    EXPECT_EQ(form.MAINTRANSPORT->Items()[4], QStringLiteral("4 - ZD PP (Public Protocol)"));
    EXPECT_TRUE(Enabled(form, "MAINTRANSPORT"));
    EXPECT_EQ(ItemCount(form, "RS232MODE"), 10);
    EXPECT_EQ(form.RS232MODE->Items()[9], QStringLiteral("9 - Sniffer"));
    EXPECT_EQ(ItemCount(form, "TACHOMODE"), 4);
    EXPECT_EQ(ItemCount(form, "RS485MODE2"), 3);
    EXPECT_EQ(ItemCount(form, "ComboBoxFA3"), 9);
}

TEST_F(Visibility, AModelWithItsOwnReceiverGetsTheGlonassPage)
{
    // Hidden beforehand, so that only the firmware rule can be what shows it again.
    form.DisablePanel(QStringLiteral("ГЛОНАСС"));
    Firmware(form, 1284, false, 1);
    EXPECT_TRUE(PageShown(form, "ГЛОНАСС"));
    EXPECT_FALSE(Enabled(form, "CounterTime34"));
    EXPECT_FALSE(Enabled(form, "StaticBox"));
    EXPECT_FALSE(Visible(form, "Panel26"));
    EXPECT_EQ(form.FInternalGlonass, 1);

    // The same firmware without the receiver must give back the controls disabled and hidden
    // above.
    Firmware(form, 1284, false, 0);
    EXPECT_TRUE(Enabled(form, "CounterTime34"));
    EXPECT_TRUE(Enabled(form, "StaticBox"));
    EXPECT_TRUE(Visible(form, "Panel26"));
    EXPECT_EQ(form.FInternalGlonass, 0);
}

// Applies the serial range and then takes it away on the same window, so the hidden pages and the
// changed labels must both be restored.
TEST_F(Visibility, SerialRangeAHidesTheOneWirePagesAndRenamesInputsSevenAndEight)
{
    Firmware(form, 1300, true);
    EXPECT_FALSE(PageShown(form, "1-Wire ключи и карты"));
    EXPECT_FALSE(PageShown(form, "1-Wire температура"));
    EXPECT_FALSE(PageShown(form, "RS232"));
    EXPECT_EQ(form.FindControl<TLabel>(QStringLiteral("Label163"))->Caption(), QStringLiteral("7(2)"));
    EXPECT_EQ(form.FindControl<TLabel>(QStringLiteral("Label162"))->Caption(), QStringLiteral("8(3)"));

    Firmware(form, 1300, false);
    EXPECT_TRUE(PageShown(form, "1-Wire ключи и карты"));
    EXPECT_TRUE(PageShown(form, "RS232"));
    EXPECT_EQ(form.FindControl<TLabel>(QStringLiteral("Label163"))->Caption(), QStringLiteral("7"));
}

TEST_F(Visibility, OldFirmwareLosesTheFrequencyModeOfItsInputs)
{
    Firmware(form, 1300);
    // Chooses the mode that is about to be taken away; 729 is below the firmware that offers it,
    // so the selection must move to RadioButton3 and not stay on a disabled button.
    form.FindControl<TRadioButton>(QStringLiteral("FREQ3"))->SetChecked(true);
    Firmware(form, 729);
    EXPECT_TRUE(form.FindControl<TRadioButton>(QStringLiteral("RadioButton3"))->Checked());
    EXPECT_FALSE(Enabled(form, "FREQ3"));
}

// With no bit set, CAN and inputs 7 and 8 are still offered on firmware 1300, while the pages
// listed below need a bit of their own.
TEST_F(Visibility, HardwareWordZeroOnNewFirmware)
{
    Firmware(form, 1300);
    // Counted after the firmware rule, so that only lines written by the hardware rule are
    // measured.
    const int before = form.HistoryMemo->Lines().Count();
    Hardware(form, 1300, 0);
    EXPECT_TRUE(PageShown(form, "CAN"));
    EXPECT_TRUE(Visible(form, "CounterTime78"));
    for (const char* page : {"RS485", "Голосовая связь", "Настройки GSM (SIM2)", "Модем 2", "Акселерометр", "Фотокамеры",
                             "RS485 (2)", "SD/MMC Browser", "Bluetooth", "Настройки WiFi", "Проверка WiFi"})
        EXPECT_FALSE(PageShown(form, page)) << page;
    const QStringList lines = form.HistoryMemo->Lines().ToStringList();
    // An ASSERT, since the two lines are indexed next. New log lines come in at the top, so the
    // last one written is at index 0.
    ASSERT_EQ(lines.size() - before, 2);
    EXPECT_EQ(lines[1], QString::fromUtf8("CAN присутствует в устройстве"));
    EXPECT_EQ(lines[0], QString::fromUtf8("Входы 7 и 8 присутствуют в устройствах"));
}

// Pairs each hardware bit with the firmware on either side of a boundary: bit 11 brings the
// cameras from 1148 and the SD browser from 1149, bit 10 brings WiFi at once but its check only
// from 1141. Bit 30 shows the cameras without their settings.
TEST_F(Visibility, MemoryCardCamerasAndWifiFollowTheirBitsAndTheFirmware)
{
    struct Case {
        uint32_t word;
        int32_t fw;
        bool cameras;
        bool cameraSettings;
        bool sdBrowser;
        bool wifi;
        bool wifiCheck;
    };
    const Case cases[] = {
        {1u << 11, 1147, false, false, false, false, false},
        {1u << 11, 1148, true, true, false, false, false},
        {1u << 11, 1149, true, true, true, false, false},
        {1u << 30, 1300, true, false, false, false, false},
        {1u << 10, 1140, false, false, false, true, false},
        {1u << 10, 1141, false, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.word << std::dec << " fw " << c.fw);
        // The window is kept between rows, so the row for bit 30 must also hide the SD browser
        // that the row before it showed.
        Hardware(form, c.fw, c.word);
        EXPECT_EQ(PageShown(form, "Фотокамеры"), c.cameras);
        EXPECT_EQ(PageShown(form, "RS485 (2)"), c.cameras);
        EXPECT_EQ(Visible(form, "ScrollBox1"), c.cameraSettings);
        EXPECT_EQ(PageShown(form, "SD/MMC Browser"), c.sdBrowser);
        EXPECT_EQ(PageShown(form, "Настройки WiFi"), c.wifi);
        EXPECT_EQ(PageShown(form, "Проверка WiFi"), c.wifiCheck);
    }
}

TEST_F(Visibility, AReducedBoardHidesItsPagesWhateverElseIsFitted)
{
    Firmware(form, 1300);
    // All bits are set, bit 25 of the reduced board among them, so the pages below are hidden even
    // though their hardware is reported as fitted.
    Hardware(form, 1300, 0xFFFFFFFFu);
    for (const char* page : {"Запись и передача", "Качество вождения", "Голосовая связь", "Входы 1-4", "Входы 5-8",
                             "Аналоговые входы", "Обороты и высокоомный вход", "События", "ГЛОНАСС", "1-Wire ключи и карты",
                             "1-Wire температура", "Расширения RS485", "RS485 - MODBUS",
                             "RS485 MODBUS - произвольные параметры", "MODBUS STRUNA+", "RS232", "Разное", "CAN Control",
                             "Проверка пассажиропотока", "Топливозаправщик", "MODBUS control", "Тахограф",
                             "Проверка GPS/ГЛОНАСС", "Контрольные точки", "Динамические контрольные точки",
                             "Движение и остановки"})
        EXPECT_FALSE(PageShown(form, page)) << page;
    // These are grouping nodes of the tree, not looked up as pages, so they are searched for by
    // text. The flag makes the test fail when no node has the text; otherwise the check inside the
    // loop would pass without having run.
    for (const char* node : {"Входы", "1-Wire"}) {
        bool found = false;
        for (TTreeNode* n = form.TreeView1->Items().GetFirstNode(); n; n = n->GetNext())
            if (n->Text() == QString::fromUtf8(node)) {
                found = true;
                EXPECT_FALSE(n->Enabled()) << node;
            }
        EXPECT_TRUE(found) << node;
    }
    // The reduced board does not hide everything: these pages still follow their own bits.
    for (const char* page : {"CAN", "RS485", "Настройки GSM (SIM2)", "Bluetooth", "Настройки WiFi"})
        EXPECT_TRUE(PageShown(form, page)) << page;
    EXPECT_FALSE(Visible(form, "GroupBox12"));

    // A full board of the same firmware gets its pages back.
    Firmware(form, 1300);
    // The mask is 0xFDFFFFFF, all bits but 25. The firmware rule runs before it because the
    // hardware rule alone does not bring back the pages a reduced board hid.
    Hardware(form, 1300, 0xFFFFFFFFu & ~(1u << 25));
    EXPECT_TRUE(PageShown(form, "Входы 1-4"));
    EXPECT_TRUE(PageShown(form, "RS232"));
}

// The fuel-sensor, input-expander and receiver groups follow the RS-485
// passenger counter whether its box was decoded before both rules ran (as the
// configuration-server window does) or after them; a reduced board keeps the
// fuel sensors hidden.
TEST_F(Visibility, TheRs485GroupsFollowThePassengerCounterWhateverTheOrder)
{
    // Word 0x2 has only bit 1 set; the last two rows add bit 25, giving 0x2000002. There the fuel
    // group stays hidden even with the counter off, while the other two groups still follow the
    // counter.
    struct Case {
        const char* text;
        uint32_t word;
        bool decodedFirst;
        bool fuel;   // GroupBox12
        bool others; // GroupBox13, GroupBox7
    } cases[] = {
        {"PPIRMA=1;", 0x2, true, false, false},
        {"PPIRMA=1;", 0x2, false, false, false},
        {"PPIRMA=0;", 0x2, true, true, true},
        {"PPIRMA=0;", 0x2, false, true, true},
        {"PPIRMA=0;", 0x2 | (1u << 25), true, false, true},
        {"PPIRMA=1;", 0x2 | (1u << 25), true, false, false},
    };
    // One window serves all rows, so the third, with the counter off, must bring back the groups
    // that the second left hidden.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " word " << std::hex << c.word << (c.decodedFirst ? " first" : " last"));
        if (c.decodedFirst)
            form.ApplyConfigText(c.text);
        Firmware(form, 1300);
        Hardware(form, 1300, c.word);
        if (!c.decodedFirst)
            form.ApplyConfigText(c.text);
        EXPECT_EQ(Visible(form, "GroupBox12"), c.fuel);
        EXPECT_EQ(Visible(form, "GroupBox13"), c.others);
        EXPECT_EQ(Visible(form, "GroupBox7"), c.others);
    }
}

// A hidden "ГЛОНАСС" page is not enabled behind its hidden tab by the
// firmware rule, and comes back whole with the receiver bit of a later
// terminal.
TEST_F(Visibility, TheGlonassPageComesBackWithTheReceiverBit)
{
    form.DisablePanel(QStringLiteral("ГЛОНАСС"));
    Firmware(form, 1284);
    // Looks the page up directly because PageShown() is false when either flag is; here the tab
    // must be hidden and the page disabled as well.
    const TTabSheet* page = form.FindPage(QStringLiteral("ГЛОНАСС"));
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->TabVisible());
    EXPECT_FALSE(page->Enabled());
    // Bit 6 is 0x40, the internal receiver. The firmware number is unchanged, so the page returns
    // because of the bit alone.
    Hardware(form, 1284, 1u << 6);
    EXPECT_TRUE(PageShown(form, "ГЛОНАСС"));
}

TEST_F(Visibility, TheInternalReceiverIndicatorFollowsBitSix)
{
    Hardware(form, 1300, 1u << 6);
    EXPECT_EQ(form.PanelInnerGLONASS->Caption(), QString::fromUtf8("Внутренний ГЛОНАСС"));
    EXPECT_EQ(form.PanelInnerGLONASS->Color(), QColor(0x80, 0xFF, 0x80));
    EXPECT_EQ(form.FInternalGlonass, 1);
    EXPECT_TRUE(Enabled(form, "Panel17"));
    // The word without the bit must undo the caption, the stored value and the enabled panel, as
    // when a terminal without the receiver follows one that has it.
    Hardware(form, 1300, 0);
    EXPECT_EQ(form.PanelInnerGLONASS->Caption(), QString::fromUtf8("Внутренний ГЛОНАСС отсутствует"));
    EXPECT_EQ(form.FInternalGlonass, 0);
    EXPECT_FALSE(Enabled(form, "Panel17"));
}

} // namespace
