// 1-Wire pages: the key and temperature-sensor chains, the exclusions between
// keys, sensors, the one-sensor mode and the Modbus sensors of the same
// number, the key mode, the mirrored period and the clear buttons; and the
// reading of one identifier from the simulated terminal with each answer it
// may give.
#include "common/pageshot.h"
#include "core/link/exchangeloop.h"
#include "common/simlink.h"
#include "core/frame/gpsconfform.h"
#include "core/services/clock.h"
#include "frame/frame_fixture.h"
#include "vcl/extctrls.h"

namespace {

// Drives the real window's controls and checks which boxes stay ticked and which fields stay open.
// OneWire builds the form and finds its controls by number, so one loop can cover a whole chain.
// OneWireRead adds a simulated terminal: a click on a read button sends a command through
// TSilentSimLink to the link it wraps, and the answer ends in the edit or the log. Time there runs
// on a virtual clock shared by the form and the link. Attach has to come before a read that needs
// a terminal, and TearDown before another Attach.
class OneWire : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // The settings are written before the form is constructed, so it starts from them.
        WriteQuietSettings();
        form = std::make_unique<TGpsConfForm>();
        form->show(); // the first showing runs the chains once
        // Language 1 is the one the screenshot test tags "en"; the log checks below match English
        // text.
        form->FLanguage = 1;
    }

    // Puts the number in place of %1, so "temper%1ch" with 3 finds temper3ch. The callers use the
    // result unchecked, so the pair must name a control that exists.
    TCheckBox* Box(const char* format, int n) const
    {
        return form->FindControl<TCheckBox>(QString::fromLatin1(format).arg(n));
    }
    // Qt reports a widget as enabled only if its parents are too, so this also sees a control
    // closed through its group.
    bool Enabled(const char* format, int n) const
    {
        return form->FindControl<QWidget>(QString::fromLatin1(format).arg(n))->isEnabled();
    }
    TLabeledEdit* Labelled(const char* format, int n) const
    {
        return form->FindControl<TLabeledEdit>(QString::fromLatin1(format).arg(n));
    }
    // Keys or sensors first to last, as the user ticks them.
    void TickAll(const char* format, int count)
    {
        // Ascending order matters: a box opens the next one of its chain, and unticking one closes
        // those after it.
        for (int n = 1; n <= count; ++n) {
            Box(format, n)->SetEnabled(true); // key 1 waits for the firmware rule
            Box(format, n)->SetChecked(true);
        }
    }
    // Ticked boxes of a chain as digits.
    std::string Ticked(const char* format, int count) const
    {
        // A gap in the chain would show, as "13" for boxes 1 and 3. One character per box limits
        // the count to 9.
        std::string ticked;
        for (int n = 1; n <= count; ++n)
            if (Box(format, n)->Checked())
                ticked += char('0' + n);
        return ticked;
    }

    std::unique_ptr<TGpsConfForm> form;
};

TEST_F(OneWire, StartUpLeavesOnlyTheFirstOfEachChainOpen)
{
    EXPECT_EQ(Ticked("iButton%1ch", 4), "");
    EXPECT_EQ(Ticked("temper%1ch", 8), "");
    for (int n = 2; n <= 8; ++n)
        EXPECT_FALSE(Box("temper%1ch", n)->isEnabled()) << n;
    EXPECT_TRUE(Box("temper%1ch", 1)->isEnabled());
    EXPECT_FALSE(Enabled("temper%1id", 1));
    EXPECT_FALSE(form->TEMPERPERIOD->isEnabled());
    EXPECT_FALSE(Box("iButton%1ch", 2)->isEnabled());
}

TEST_F(OneWire, UntickingASensorClosesTheRestOfTheChain)
{
    // With the chain full, unticking box 3 must leave "12": boxes 4 to 8 lose their ticks and are
    // disabled, while box 3 itself stays open so the chain can be continued from there. Identifier
    // and read button follow the tick, so they close from 3 on. The period stays open because
    // sensors 1 and 2 still need it.
    TickAll("temper%1ch", 8);
    for (int n = 1; n <= 8; ++n)
        EXPECT_TRUE(Enabled("temper%1id", n) && Enabled("temper%1read", n)) << n;
    EXPECT_TRUE(form->TEMPERPERIOD->isEnabled());
    Box("temper%1ch", 3)->SetChecked(false);
    EXPECT_EQ(Ticked("temper%1ch", 8), "12");
    EXPECT_TRUE(Box("temper%1ch", 3)->isEnabled());
    for (int n = 4; n <= 8; ++n)
        EXPECT_FALSE(Box("temper%1ch", n)->isEnabled()) << n;
    for (int n = 3; n <= 8; ++n)
        EXPECT_FALSE(Enabled("temper%1id", n) || Enabled("temper%1read", n)) << n;
    EXPECT_TRUE(Enabled("temper%1id", 2));
    EXPECT_TRUE(form->TEMPERPERIOD->isEnabled());
}

TEST_F(OneWire, UntickingAKeyClosesTheRestOfTheChain)
{
    TickAll("iButton%1ch", 4);
    for (int n = 1; n <= 4; ++n)
        EXPECT_TRUE(Enabled("IBUTTID%1", n) && Enabled("iButton%1read", n)) << n;
    Box("iButton%1ch", 2)->SetChecked(false);
    EXPECT_EQ(Ticked("iButton%1ch", 4), "1");
    EXPECT_FALSE(Box("iButton%1ch", 3)->isEnabled());
    EXPECT_FALSE(Box("iButton%1ch", 4)->isEnabled());
    for (int n = 2; n <= 4; ++n)
        EXPECT_FALSE(Enabled("IBUTTID%1", n) || Enabled("iButton%1read", n)) << n;

    TickAll("iButton%1ch", 4);
    form->iButtonCheck->SetChecked(true); // any key: no list
    EXPECT_EQ(Ticked("iButton%1ch", 4), "");
    // The exclusion works both ways: naming a key in the list ends the any-key mode.
    Box("iButton%1ch", 1)->SetChecked(true);
    EXPECT_FALSE(form->iButtonCheck->Checked());
}

// Without the wide 1-Wire functions the line carries keys or sensors, not both.
TEST_F(OneWire, KeysAndSensorsExcludeEachOtherOnlyOnANarrowLine)
{
    for (bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "wide" : "narrow");
        form->Panel1WireMic->SetVisible(wide);
        TickAll("iButton%1ch", 4);
        // On the narrow line this one tick clears all four keys, and ticking key 1 again then
        // clears sensor 1. On the wide line both survive.
        Box("temper%1ch", 1)->SetChecked(true);
        EXPECT_EQ(Ticked("iButton%1ch", 4), wide ? "1234" : "");
        TickAll("iButton%1ch", 1);
        EXPECT_EQ(Box("temper%1ch", 1)->Checked(), wide);

        // The one-sensor mode replaces the sensor list on either line, but drops the keys only on
        // the narrow one. The any-key mode in turn ends it only there.
        form->OnlyTemp->SetChecked(true);
        EXPECT_EQ(Box("iButton%1ch", 1)->Checked(), wide);
        EXPECT_FALSE(Box("temper%1ch", 1)->Checked());
        form->iButtonCheck->SetChecked(true);
        EXPECT_EQ(form->OnlyTemp->Checked(), wide);

        // Clearing after each pass keeps the ticks of the narrow pass out of the wide one.
        form->Clear1Wire_Click(nullptr);
        form->Clear1WireClick(nullptr);
    }
}

TEST_F(OneWire, OneSensorModeKeepsThePeriod)
{
    TickAll("temper%1ch", 3);
    // The period is open while either sensor 1 or the one-sensor mode is on, so emptying the list
    // here must not close it. It closes below only once both are off, whichever of them was the
    // last to go.
    form->OnlyTemp->SetChecked(true);
    EXPECT_EQ(Ticked("temper%1ch", 8), "");
    EXPECT_TRUE(form->TEMPERPERIOD->isEnabled());
    EXPECT_TRUE(form->FindControl<QWidget>("GroupThermo1")->isEnabled());
    // Sensor 1 takes over the period when it ends the one-sensor mode.
    Box("temper%1ch", 1)->SetChecked(true);
    EXPECT_FALSE(form->OnlyTemp->Checked());
    EXPECT_TRUE(form->TEMPERPERIOD->isEnabled());
    Box("temper%1ch", 1)->SetChecked(false);
    EXPECT_FALSE(form->TEMPERPERIOD->isEnabled());
    form->OnlyTemp->SetChecked(true);
    form->OnlyTemp->SetChecked(false);
    EXPECT_FALSE(form->TEMPERPERIOD->isEnabled());
}

TEST_F(OneWire, ModbusSensorTakesTheNumberFromTheOneWireSensor)
{
    TickAll("temper%1ch", 8);
    // Modbus sensor 6 takes number 6, and as the 1-Wire chain can have no gap, sensors 7 and 8
    // fall with it, leaving "12345". Its command field is number 2, while Modbus sensor 5 goes
    // with number 1.
    Box("CheckBoxMB%1", 6)->SetChecked(true);
    EXPECT_EQ(Ticked("temper%1ch", 8), "12345");
    for (const char* edit : {"AddressMB%1", "RegisterMB%1", "CoefficientMB%1"})
        EXPECT_TRUE(Enabled(edit, 6)) << edit;
    EXPECT_TRUE(Enabled("MODBUSCOMMANDS%1", 2));
    EXPECT_FALSE(Enabled("AddressMB%1", 5));

    Box("CheckBoxMB%1", 5)->SetChecked(true);
    // Taking number 5 back closes only the fields of Modbus sensor 5. Modbus sensor 6 stays, since
    // the exclusion goes by number and not by chain.
    Box("temper%1ch", 5)->SetChecked(true);
    EXPECT_FALSE(Box("CheckBoxMB%1", 5)->Checked());
    EXPECT_FALSE(Enabled("AddressMB%1", 5));
    EXPECT_FALSE(Enabled("MODBUSCOMMANDS%1", 1));
    EXPECT_TRUE(Box("CheckBoxMB%1", 6)->Checked());
}

TEST_F(OneWire, CardModeOutputsDependOnTheFirmware)
{
    struct Case {
        int fw;
        bool outputs;
    } cases[] = {{1040, false}, {1041, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fw);
        // The number is set before the mode is changed, because the mode's handler is what applies
        // it. The first pass ends in switching mode, so choosing the card mode in the second is a
        // real change and is judged by 1041, the first firmware with the outputs open.
        form->FFirmwareNumber = c.fw;
        form->ButtonConstant->SetChecked(true);
        EXPECT_FALSE(form->CHIBUTTOUT1->isEnabled());
        EXPECT_TRUE(form->IBUTTOUT1->isEnabled());
        form->ButtonCARD->SetChecked(true);
        EXPECT_TRUE(form->Label314->isEnabled() && form->CHIBUTTOUT2->isEnabled());
        EXPECT_EQ(form->IBUTTOUT1->isEnabled(), c.outputs);
        EXPECT_EQ(form->IBUTTOUT2->isEnabled(), c.outputs);
        form->ButtonSwitching->SetChecked(true);
        EXPECT_TRUE(form->IBUTTOUT1->isEnabled() && form->CHIBUTTOUT1->isEnabled());
    }
}

TEST_F(OneWire, PeriodMirrorAndClearButtons)
{
    // Either edit drives the other, so both directions are tried with different values.
    form->TEMPERPERIOD->SetText("600");
    EXPECT_EQ(form->TEMPERPERIOD1->Text(), "600");
    form->TEMPERPERIOD1->SetText("900");
    EXPECT_EQ(form->TEMPERPERIOD->Text(), "900");

    TickAll("temper%1ch", 4);
    Labelled("temper%1id", 2)->SetText("0102030405ab");
    // Clearing the sensors unticks the chain and zeroes both periods but keeps the identifiers
    // already entered.
    form->Clear1Wire->Click();
    EXPECT_EQ(Ticked("temper%1ch", 8), "");
    EXPECT_EQ(form->TEMPERPERIOD->Text(), "0");
    EXPECT_EQ(form->TEMPERPERIOD1->Text(), "0");
    EXPECT_EQ(Labelled("temper%1id", 2)->Text(), "0102030405ab");

    TickAll("iButton%1ch", 3);
    form->IBUTTOUT1->SetChecked(true);
    form->IBUTTOUT2->SetChecked(true);
    form->RFIDMASK->SetText("FF");
    form->ButtonSwitching->SetChecked(true);
    // The keys' clear button resets the ticks and both outputs; the mask and the chosen key mode
    // are settings it must leave alone.
    form->Button22->Click();
    EXPECT_EQ(Ticked("iButton%1ch", 4), "");
    EXPECT_FALSE(form->IBUTTOUT1->Checked() || form->IBUTTOUT2->Checked());
    EXPECT_EQ(form->RFIDMASK->Text(), "FF");
    EXPECT_TRUE(form->ButtonSwitching->Checked());
}

// --- reading an identifier from the terminal ------------------------------------------------

// A silent simulator in virtual time for single reads too: once it has dealt
// with the command it will say nothing, so the read finds nothing after its
// time-out on the project's clock, where the driver would wait it out for real.
class TSilentSimLink : public TExchangeLink {
public:
    TSilentSimLink(TExchangeLink& inner, const TermSim::Terminal& sim) : FInner(inner), FSim(sim) {}
    void Purge() override { FInner.Purge(); }
    bool Write(const TCommandBuffer& command, int32_t& written) override
    {
        const bool ok = FInner.Write(command, written);
        // Only a write that delivered something is counted, because Read waits for the simulator
        // to have handled that many commands.
        FExpected += written > 0 ? 1 : 0;
        return ok;
    }
    uint32_t ReadAvailable(char* buffer, uint32_t size) override { return Read(buffer, size, false); }
    uint32_t ReceiveOnce(char* buffer, uint32_t size) override { return Read(buffer, size, true); }

private:
    uint32_t Read(char* buffer, uint32_t size, bool once)
    {
        // The wait comes before the sleep so that virtual time moves on only after the simulator
        // has dealt with the command. If the terminal is not silent, or the wait fails, the read
        // goes to the inner link as usual.
        if (FSim.CurrentFaults().silence && FSim.WaitHandled(FExpected, 1000)) {
            Clock().SleepMs(ReadTimeoutMs);
            return 0;
        }
        return once ? FInner.ReceiveOnce(buffer, size) : FInner.ReadAvailable(buffer, size);
    }

    static constexpr int ReadTimeoutMs = 200;
    // Neither object is owned, so both must outlive this link.
    TExchangeLink& FInner;
    const TermSim::Terminal& FSim;
    // Starts from what the terminal has already handled, so earlier commands are not awaited
    // again. It is initialised from FSim and must stay declared after it.
    size_t FExpected = FSim.HandledCount();
};

class OneWireRead : public OneWire {
protected:
    // The clock is replaced in the constructor, before SetUp builds the form, so the window never
    // runs on the real one during a test. SetClock hands back the previous clock, which the
    // destructor restores before the virtual one is destroyed.
    OneWireRead() : realClock(SetClock(&clock)) {}
    ~OneWireRead() override { SetClock(realClock); }

    void Attach(const std::string& rom, TermSim::OneWireAnswer answer)
    {
        TermSim::Profile p;
        p.serial = "0250000";
        p.oneWireRom = rom;
        p.oneWireAnswer = answer;
        sim = std::make_unique<TSimLink>(TSimBranch::Zdusb, p);
        // The form's present link is fetched and wrapped before the wrapper takes its place. This
        // is why a second Attach needs a TearDown first: it detaches the old wrapper before that
        // is destroyed.
        quiet = std::make_unique<TSilentSimLink>(form->ExchangeLink(), sim->Terminal());
        form->SetExchangeLink(quiet.get());
        form->FCurrentDevice = sim->Entry();
        form->FConnectedSerial = form->FCurrentDevice.Serial;
    }
    void TearDown() override
    {
        // The device is closed while its link still exists, and the form lets go of the link
        // before it is destroyed. The wrapper refers to the simulator's terminal, so it goes
        // first. Tests also call this by hand, and it runs again at their end, so it must work
        // with nothing attached.
        form->CloseDevice(form->FCurrentDevice);
        form->SetExchangeLink(nullptr);
        quiet.reset();
        sim.reset();
    }
    QString Log() const { return form->HistoryMemo->Lines().Text(); }
    // Each Attach makes a new terminal, so the count starts from zero there. Valid only while one
    // is attached.
    size_t Sent() const { return sim->Terminal().Commands().size(); }

    TVirtualClock clock;
    // Must stay declared after clock, whose address its initialiser passes to SetClock.
    TClock* realClock;
    std::unique_ptr<TSimLink> sim;
    std::unique_ptr<TSilentSimLink> quiet;
};

// The edit shows the ROM without its first and last byte: 28 AB 01 02 03 04 05 9C becomes
// "ab0102030405".
const std::string Rom("\x28\xAB\x01\x02\x03\x04\x05\x9C", 8);

TEST_F(OneWireRead, AnswersTheEditShows)
{
    // The ROM strings carry an explicit length because a NUL would otherwise end them early. In
    // the last case 01 and the final 00 are dropped and ";" appears as 3b, giving "3b00ff10207f".
    struct Case {
        const char* name;
        std::string rom;
        TermSim::OneWireAnswer answer;
        const char* shown;
    } cases[] = {
        {"key", Rom, TermSim::OneWireAnswer::Normal, "ab0102030405"},
        {"not connected", "", TermSim::OneWireAnswer::Normal, "NC"},
        {"longer than read", Rom, TermSim::OneWireAnswer::Long, "ab0102030405"},
        // ";" and NUL among the ROM bytes are bytes like any other
        {"any bytes", std::string("\x01;\x00\xFF\x10\x20\x7F\x00", 8), TermSim::OneWireAnswer::Normal, "3b00ff10207f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Attach(c.rom, c.answer);
        form->FindControl<TButton>("temper2read")->Click();
        EXPECT_EQ(Labelled("temper%1id", 2)->Text().toStdString(), c.shown);
        EXPECT_EQ(Sent(), 1u);
        EXPECT_EQ(sim->Terminal().Commands()[0], "G1WIRE$");
        // The text set beforehand proves that the answer, "NC" included, replaces what was in the
        // edit.
        form->FindControl<TEdit>("IBUTTID3")->SetText("Номер");
        form->FindControl<TButton>("iButton3read")->Click();
        EXPECT_EQ(form->FindControl<TEdit>("IBUTTID3")->Text().toStdString(), c.shown);
        EXPECT_FALSE(Log().contains("Error")) << Log().toStdString();
        TearDown();
    }
}

TEST_F(OneWireRead, ErrorAnswerIsLoggedOnceWithoutRetry)
{
    Attach(Rom, TermSim::OneWireAnswer::Error);
    Labelled("temper%1id", 5)->SetText("kept");
    form->FindControl<TButton>("temper5read")->Click();
    // An error is an answer, so unlike silence it is not asked again, and the edit keeps its text.
    EXPECT_EQ(Sent(), 1u);
    EXPECT_EQ(Labelled("temper%1id", 5)->Text(), "kept");
    EXPECT_EQ(Log().count("Error reading iButton ID"), 1);
}

// A terminal that says nothing is asked ten times, 100 ms apart. (A short
// answer takes the same path; against the simulator each of its reads would
// wait out the driver's real read time-out.)
TEST_F(OneWireRead, SilenceIsAskedTenTimes)
{
    Attach(Rom, TermSim::OneWireAnswer::Normal);
    sim->Terminal().SetSilence(true);
    const int64_t start = clock.NowMs();
    form->FindControl<TButton>("iButton1read")->Click();
    EXPECT_EQ(Sent(), 10u);
    // Ten attempts have nine pauses between them, so at least 900 ms pass. The read time-outs add
    // to the same virtual clock, hence a lower bound and not an exact value.
    EXPECT_GE(clock.NowMs() - start, 9 * 100);
    EXPECT_EQ(form->FindControl<TEdit>("IBUTTID1")->Text().toStdString(), "Номер");
    EXPECT_EQ(Log().count("Error sending data to the device"), 1);
}

TEST_F(OneWireRead, NoTerminal)
{
    // Nothing is attached, so the click fails at opening the port and the edit stays empty.
    form->FindControl<TButton>("temper1read")->Click();
    EXPECT_TRUE(Log().contains("Error opening USB port"));
    EXPECT_EQ(Labelled("temper%1id", 1)->Text(), "");
}

// The key page after a key was read, the temperature page with a chain of
// sensors and a sensor that is not connected, the Modbus group beside them.
TEST_F(OneWireRead, OneWireScreenshots)
{
    const QString folder = PageShotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "ZD_PAGE_SHOTS names no folder";
    TGpsConfForm& f = *form;
    f.resize(1280, 700);
    f.Panel1WireMic->SetVisible(true); // keys and sensors together
    TickAll("iButton%1ch", 2);
    f.ButtonSwitching->SetChecked(true);
    f.IBUTTOUT1->SetChecked(true);
    TickAll("temper%1ch", 5);
    // The 1-Wire chain stops at 5, so Modbus sensor 6 takes no number from it and both show on the
    // page.
    Box("CheckBoxMB%1", 6)->SetChecked(true);
    f.TEMPERPERIOD->SetText("60");
    Attach(Rom, TermSim::OneWireAnswer::Normal);
    f.FindControl<TButton>("iButton1read")->Click();
    f.FindControl<TButton>("temper1read")->Click();
    // The terminal is exchanged for one with an empty ROM, so sensor 2 shows "NC" beside the
    // identifiers already read.
    TearDown();
    Attach("", TermSim::OneWireAnswer::Normal);
    f.FindControl<TButton>("temper2read")->Click();
    for (int language : {0, 1}) {
        ShowLanguage(f, language);
        const char* tag = language == 0 ? "ru" : "en";
        for (const char* sheet : {"TabSheet15", "TabSheet20", "TabSheet34"}) {
            const QString file = QStringLiteral("%1_read_%2").arg(QLatin1String(sheet), QLatin1String(tag));
            EXPECT_TRUE(SavePageShot(f, sheet, folder, file)) << file.toStdString();
        }
    }
}

} // namespace
