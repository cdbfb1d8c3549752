// Interface modes: which CAN pages each CAN mode shows on which firmware, the
// interlock of the four CAN mode boxes, and the agreement between the RS-232
// and second RS-485 modes, the tachograph source and the receiver source.
// Every change is made as the user or the decoder makes it (a box ticked, a
// group moved, a list's change event), so the handlers' chains run for real.
#include "common/window_fixture.h"
#include "core/frame/gpsconfform.h"
#include "pages/modepages_form.h"
#include "vcl/comctrls.h"

namespace {

using namespace ModePages;

class Modes : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        form->show(); // the first showing runs the start-up handlers
    }

    bool PageShown(const QString& caption) const
    {
        TTabSheet* page = form->FindPage(caption);
        EXPECT_NE(page, nullptr) << caption.toStdString();
        return page && page->TabVisible();
    }

    // The CAN family pages shown, as letters in the order of CanCaptions().
    std::string ShownCanPages() const
    {
        static const char letters[] = "ICmcdxosJE";
        std::string shown;
        for (int i = 0; i < CanPageCount; ++i)
            if (PageShown(CanCaptions()[size_t(i)]))
                shown += letters[i];
        return shown;
    }

    std::array<TCheckBox*, 4> ModeBoxes() const
    {
        return {form->CanSimpleCheck, form->CanTuneCheck, form->CANCAREnable, form->CanIrmaCheck};
    }

    // Which mode boxes are ticked, as their mode numbers.
    std::string TickedModes() const
    {
        std::string ticked;
        for (int mode = 0; mode < 4; ++mode)
            if (ModeBoxes()[size_t(mode)]->Checked())
                ticked += char('0' + mode);
        return ticked;
    }

    // Moves the group so that its click runs even when it already shows the item.
    static void Choose(TRadioGroup* group, int item)
    {
        if (group->ItemIndex() == item)
            group->SetItemIndex(item == 0 ? 1 : 0);
        group->SetItemIndex(item);
    }
};

TEST_F(Modes, EveryCaptionTheModesUseIsAPage)
{
    for (const QString& caption : CanCaptions())
        EXPECT_NE(form->FindPage(caption), nullptr) << caption.toStdString();
    for (const QString& caption : {Igla(), Iridium(), Cameras()})
        EXPECT_NE(form->FindPage(caption), nullptr) << caption.toStdString();
}

// Letters: I IRMA, C passenger cars, protocol pages m основное, c общее,
// d дискретные параметры, x произвольные параметры, o прочее, s состояния,
// J CAN J1939, E Расширения CAN. speed: CANSPEED and Panel147, -1 untouched.
TEST_F(Modes, EachCanModeShowsItsPagesOnTheFirmwareThatHasIt)
{
    struct Case {
        int item, fw, mode;
        const char* pages;
        int speed;
    };
    const Case cases[] = {
        {1, 1032, 0, "JE", 0},        // too old: J1939 instead
        {1, 1033, 1, "mcdo", 1},
        {1, 1180, 1, "mcdos", 1},
        {1, 1200, 1, "mcdo", 1},
        {1, 1230, 1, "mcdos", 1},
        {1, 1273, 1, "mcdxos", 1},
        {2, 1179, 0, "JE", 0},
        {2, 1195, 2, "C", -1},
        {2, 1200, 0, "JE", 0},
        {2, 1230, 0, "JE", 0},
        {2, 1231, 2, "C", -1},
        {3, 1041, 0, "JE", 0},
        {3, 1042, 3, "I", -1},
        {0, 1193, 0, "JE", 0},
        {0, 1194, 0, "oJE", 1},
        {0, 1196, 0, "oJE", 1},
        {0, 1200, 0, "JE", 0},
        {0, 1273, 0, "xoJE", 0},
        {0, 1276, 0, "xoJE", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.item << ", firmware " << c.fw);
        // Start from the opposite speed state so an untouched one shows.
        form->CANSPEED->SetVisible(c.speed != 1);
        form->Panel147->SetVisible(c.speed != 1);
        form->SetFirmwareNumber(c.fw);
        Choose(form->CANMODE, c.item);
        EXPECT_EQ(form->CANMODE->ItemIndex(), c.mode);
        EXPECT_EQ(ShownCanPages(), c.pages);
        EXPECT_EQ(TickedModes(), std::string(1, char('0' + c.mode)));
        if (c.speed >= 0) {
            EXPECT_EQ(form->CANSPEED->Visible(), c.speed == 1);
            EXPECT_EQ(form->Panel147->Visible(), c.speed == 1);
        }
    }
}

TEST_F(Modes, WithNoModeChosenTheSimpleModeIsShown)
{
    form->SetFirmwareNumber(1276);
    Choose(form->CANMODE, 1);
    form->CANMODE->SetItemIndex(-1);
    EXPECT_EQ(ShownCanPages(), "xoJE");
    EXPECT_EQ(TickedModes(), "0");
    EXPECT_EQ(form->CANMODE->ItemIndex(), 0);
}

TEST_F(Modes, WithoutTheCanPageEveryPageOfItsFamilyIsHidden)
{
    form->SetFirmwareNumber(1276);
    form->DisablePanel(QStringLiteral("CAN"));
    for (int item = -1; item < 4; ++item) {
        SCOPED_TRACE(item);
        Choose(form->CANMODE, 1);
        Choose(form->CANMODE, item);
        EXPECT_EQ(ShownCanPages(), "");
    }
    form->EnablePanel(QStringLiteral("CAN"));
    Choose(form->CANMODE, 3);
    EXPECT_EQ(ShownCanPages(), "I");
}

// Every mode reached from every other, once by ticking its box and once by
// choosing its item: exactly one box stays ticked and the group agrees.
TEST_F(Modes, TickingOneModeBoxLeavesOnlyItsModeOn)
{
    form->SetFirmwareNumber(1276);
    Choose(form->CANMODE, 2); // the passenger-car box starts disabled until its mode was on once
    for (int way = 0; way < 2; ++way)
        for (int from = 0; from < 4; ++from)
            for (int to = 0; to < 4; ++to) {
                if (from == to)
                    continue;
                SCOPED_TRACE(testing::Message() << (way ? "item " : "box ") << from << " -> " << to);
                Choose(form->CANMODE, from);
                ASSERT_EQ(TickedModes(), std::string(1, char('0' + from)));
                if (way == 0)
                    ModeBoxes()[size_t(to)]->SetChecked(true);
                else
                    form->CANMODE->SetItemIndex(to);
                EXPECT_EQ(TickedModes(), std::string(1, char('0' + to)));
                EXPECT_EQ(form->CANMODE->ItemIndex(), to);
                // The passenger-car box is held while its mode is on and freed by any other.
                EXPECT_EQ(form->CANCAREnable->Enabled(), to != 2);
                EXPECT_EQ(form->CANCAR->Enabled(), to == 2);
                EXPECT_EQ(form->ScrollBox3->Visible(), to == 1);
                EXPECT_EQ(form->PanelCANIRMA->Visible(), to != 3);
                EXPECT_FALSE(form->PanelCanSimple->Visible());
                EXPECT_FALSE(form->PanelCanTune->Visible());
            }
}

TEST_F(Modes, ThePassengerCarBoxStartsDisabledAndIsFreedOnlyAfterItsMode)
{
    // Start-up leaves the simple mode on and the protocol state page's content hidden.
    EXPECT_EQ(TickedModes(), "0");
    EXPECT_FALSE(form->ScrollBox3->Visible());
    form->SetFirmwareNumber(1276);
    form->CANMODE->SetItemIndex(1);
    EXPECT_FALSE(form->CANCAREnable->Enabled());
    form->CANMODE->SetItemIndex(2);
    EXPECT_FALSE(form->CANCAREnable->Enabled());
    form->CANMODE->SetItemIndex(0);
    EXPECT_TRUE(form->CANCAREnable->Enabled());
    EXPECT_FALSE(form->CANCAREnable->Checked());
}

// Rows run in order, each from the state the one before left.
TEST_F(Modes, Rs232ModeBringsReceiverTachographAndPortPagesInLine)
{
    struct Case {
        int item;
        int tachoBefore;           // -1: as left
        const char* receiverAfter; // INNERGPS, OUT232GPS or OUT485GPS
        int tachoAfter;
        const char* speed;         // "": as set before the row
        int format;                // -1: as set before the row (the NMEA receiver
                                   // option chosen by mode 2 sets 8-N-1 itself)
        bool igla, iridium, weigher;
    };
    const Case cases[] = {
        {2, -1, "OUT232GPS", 0, "", 0, false, false, false},
        {4, -1, "INNERGPS", 3, "", -1, false, false, false},
        {5, -1, "INNERGPS", 0, "9600", 0, true, false, false},
        {7, 1, "INNERGPS", 1, "19200", 0, false, true, false},
        {8, 3, "INNERGPS", 0, "", -1, false, false, true},
        {4, 2, "INNERGPS", 3, "", -1, false, false, false},
        {0, -1, "INNERGPS", 0, "", -1, false, false, false},
        {2, -1, "OUT232GPS", 0, "", 0, false, false, false},
        {6, -1, "INNERGPS", 0, "", -1, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.item);
        if (c.tachoBefore >= 0)
            form->TACHOMODE->SetItemIndex(c.tachoBefore);
        form->RS232SPEED->SetText(QStringLiteral("115200"));
        form->RS232FORMAT->SetItemIndex(2);
        form->RS232MODE->SetItemIndex(c.item);
        EXPECT_TRUE(form->FindControl<TRadioButton>(QLatin1String(c.receiverAfter))->Checked());
        EXPECT_EQ(form->TACHOMODE->ItemIndex(), c.tachoAfter);
        EXPECT_EQ(form->RS232SPEED->currentText(), *c.speed ? QString::fromLatin1(c.speed) : QStringLiteral("115200"));
        EXPECT_EQ(form->RS232FORMAT->ItemIndex(), c.format >= 0 ? c.format : 2);
        EXPECT_EQ(PageShown(Igla()), c.igla);
        EXPECT_EQ(PageShown(Iridium()), c.iridium);
        EXPECT_EQ(form->GroupBox65->Visible(), c.weigher);
    }
}

TEST_F(Modes, AnExternalReceiverOnRs485IsKeptWhenThePortLeavesItsNmeaMode)
{
    form->OUT485GPS->SetChecked(true);
    form->RS232MODE->SetItemIndex(5);
    EXPECT_TRUE(form->OUT485GPS->Checked());
    EXPECT_TRUE(form->GLONASS485->Checked());
}

TEST_F(Modes, SecondRs485ModeShowsItsPagesAndSetsTheTachographSource)
{
    struct Case {
        int item, tachoBefore;
        bool cameras;
        int tachoAfter;
        bool gonets;
    };
    const Case cases[] = {
        {1, 0, false, 2, false},
        {2, -1, false, 0, true},  // source 2 was the port's; it goes with it
        {0, 2, true, 0, false},
        {2, 3, false, 3, true},
        {0, 1, true, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.item);
        if (c.tachoBefore >= 0)
            form->TACHOMODE->SetItemIndex(c.tachoBefore);
        form->RS485MODE2->SetItemIndex(c.item);
        EXPECT_EQ(PageShown(Cameras()), c.cameras);
        EXPECT_EQ(form->TACHOMODE->ItemIndex(), c.tachoAfter);
        EXPECT_EQ(form->GroupBoxGonets->Visible(), c.gonets);
    }
}

// The user's choice of a tachograph source moves the two ports, whose
// handlers then leave all three in agreement.
TEST_F(Modes, TachographSourceMovesThePortsItNeeds)
{
    struct Case {
        int rs232Before, source, rs232After, rs485After;
        bool cameras;
    };
    const Case cases[] = {
        {0, 3, 4, 0, true},
        {-1, 0, 0, 0, true},
        {-1, 2, 0, 1, false},
        {-1, 1, 0, 0, true},
        {-1, 2, 0, 1, false},
        {-1, 3, 4, 0, true},  // leaving source 2 frees the second port
        {2, 0, 2, 0, true},   // a port mode the source does not own stays
        {-1, 3, 4, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "source " << c.source);
        if (c.rs232Before >= 0)
            form->RS232MODE->SetItemIndex(c.rs232Before);
        form->TACHOMODE->SetItemIndex(c.source);
        emit form->TACHOMODE->activated(c.source);
        EXPECT_EQ(form->RS232MODE->ItemIndex(), c.rs232After);
        EXPECT_EQ(form->RS485MODE2->ItemIndex(), c.rs485After);
        EXPECT_EQ(form->TACHOMODE->ItemIndex(), c.source);
        EXPECT_EQ(PageShown(Cameras()), c.cameras);
    }
}

TEST_F(Modes, ReceiverSourceKeepsTheRs485BoxAndThePortInStep)
{
    form->SetInternalGlonass(0);
    form->RS232MODE->SetItemIndex(2);
    ASSERT_TRUE(form->OUT232GPS->Checked());

    form->GLONASS485->SetChecked(true);
    EXPECT_TRUE(form->OUT485GPS->Checked());
    EXPECT_TRUE(form->Panel17->Enabled());
    EXPECT_EQ(form->RS232MODE->ItemIndex(), 0);

    form->GLONASS485->SetChecked(false);
    EXPECT_TRUE(form->INNERGPS->Checked());
    EXPECT_FALSE(form->Panel17->Enabled()); // no internal GLONASS receiver

    form->RS232MODE->SetItemIndex(2);
    form->OUT485GPS->SetChecked(true);
    EXPECT_TRUE(form->GLONASS485->Checked());
    EXPECT_EQ(form->RS232MODE->ItemIndex(), 0);

    form->SetInternalGlonass(1);
    form->RS232MODE->SetItemIndex(2);
    form->INNERGPS->SetChecked(true);
    EXPECT_FALSE(form->GLONASS485->Checked());
    EXPECT_TRUE(form->Panel17->Enabled());
    EXPECT_EQ(form->RS232MODE->ItemIndex(), 0);
}

} // namespace
