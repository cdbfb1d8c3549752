// The antenna, position and clock tools against the simulated terminal.
#include "diag/iochecks.h"
#include "diag_fixture.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

namespace {

class GpsClockCheck : public DiagTest {
protected:
    void SetUp() override
    {
        DiagTest::SetUp();
        TermSim::Profile p;
        p.serial = "0250003";
        Attach(p);
    }
    // Changes the simulated inputs of the terminal already attached; the next button press reads
    // the new values.
    void Bench(const std::function<void(TermSim::IoBench&)>& change)
    {
        terminal.Terminal().UpdateProfile([&](TermSim::Profile& p) { change(p.bench); });
    }
};

} // namespace

// Each case sets the supply reading and the model flag, then compares number, text and pictures.
// Without the flag 949 is a short, 990 is fine and 991 is open; with it the upper limit lies
// higher, so 1000 is still fine and 1017 is open.
TEST_F(GpsClockCheck, AntennaStates)
{
    const QString open = "Cable cut or antenna disconnection";
    const QString shorted = "Short circuit in cable or antenna";
    const QString fine = "Antenna connection is correct";
    struct Case {
        int supply;
        bool hexlJunt;
        QString status;
    } cases[] = {{990, false, fine}, {991, false, open}, {949, false, shorted}, {1000, true, fine}, {1017, true, open}};
    for (const Case& c : cases) {
        Bench([&](TermSim::IoBench& b) { b.antenna = c.supply; });
        form->FModelHexlJunt = c.hexlJunt;
        form->Button59Click(nullptr);
        EXPECT_EQ(form->Panel237->Caption(), QString::number(c.supply));
        EXPECT_EQ(form->Label435->Caption(), c.status) << c.supply;
        // At most one picture shows: Image23 for an open cable, Image24 for a short, and neither
        // when the connection is correct.
        EXPECT_EQ(form->Image23->isHidden(), c.status != open) << c.supply;
        EXPECT_EQ(form->Image24->isHidden(), c.status != shorted) << c.supply;
    }
    // nine fields are too few: nothing changes
    Bench([](TermSim::IoBench& b) {
        b.addTestFields = 9;
        b.antenna = 100;
    });
    // The reading of 100 would count as a short, yet the panel keeps 1017 from the last case. The
    // command was sent all the same, so it is the answer that was refused.
    form->Button59Click(nullptr);
    EXPECT_EQ(form->Panel237->Caption(), "1017");
    EXPECT_EQ(terminal.Sent().back(), "ADD_TEST$");
}

TEST_F(GpsClockCheck, PositionFix)
{
    form->Button58Click(nullptr);
    EXPECT_EQ(terminal.Sent().back(), "GPOINT=0;$");
    EXPECT_TRUE(form->READEDTIME->Text().startsWith("POINT="));
    EXPECT_EQ(form->LabelAV->Caption(), "A");
    EXPECT_EQ(form->Shape24->BrushColor(), QColor(0, 128, 0));
    EXPECT_EQ(form->LabelAboutAV->Caption(), "Coordinates and time are valid");
    EXPECT_EQ(form->LabelSource->Caption(), "GPS/GLONASS receiver");
    EXPECT_EQ(form->DateLabel->Text(), "05.06.2025");
    EXPECT_EQ(form->TimeLabel->Text(), "12:34:56");
    // The labels write the minutes with a decimal comma, while the map link below needs a point
    // and joins degrees and minutes with a plus sign.
    EXPECT_EQ(form->LatLabel->Text(), "55 30,01232 N");
    EXPECT_EQ(form->LonLabel->Text(), "37 37,04560 E");
    EXPECT_EQ(form->CoorLine->Text(),
              "http://maps.google.com/maps?f=q&source=s_q&hl=ru&geocode=&q=55+30.01232+N,37+37.04560+E");

    // an unknown receiver word leaves the source; three words make it unknown
    Bench([](TermSim::IoBench& b) { b.point = {0, -1594482414, 373704560, 2}; });
    form->Button58Click(nullptr);
    EXPECT_EQ(form->LabelSource->Caption(), "GPS/GLONASS receiver");
    EXPECT_EQ(form->LabelAV->Caption(), "V");
    EXPECT_EQ(form->LabelAboutAV->Caption(), "Coordinates and time are invalid");
    // The sign of the latitude word shows up as the letter S, not as a minus before the degrees.
    EXPECT_EQ(form->LatLabel->Text(), "55 30,01232 S");
    Bench([](TermSim::IoBench& b) { b.point.pop_back(); });
    form->Button58Click(nullptr);
    EXPECT_EQ(form->LabelSource->Caption(), "Status unknown");

    // a garbled answer is shown raw and changes nothing else
    terminal.Terminal().SetOverride("GPOINT=0;$", "NOFIX;");
    form->Button58Click(nullptr);
    EXPECT_EQ(form->READEDTIME->Text(), "NOFIX;");
    EXPECT_EQ(form->LatLabel->Text(), "55 30,01232 S");
}

// The text is judged at the moment of the click, whatever put it into the field. Anything that is
// not a web address, the empty text included, is only reported in the log.
TEST_F(GpsClockCheck, MapLinkOnlyOpensWebAddresses)
{
    for (const char* text : {"file:///bin/sh", "calc.exe", "javascript:alert(1)", ""}) {
        form->CoorLine->SetText(QString::fromLatin1(text));
        form->maplabelClick(nullptr);
        EXPECT_TRUE(Log().startsWith("The map link is not opened")) << text;
    }
    EXPECT_TRUE(terminal.Sent().empty());
}

TEST_F(GpsClockCheck, ReadAndSetTheClock)
{
    // The old text proves that the answer really replaces the field.
    form->READEDTIME->SetText("old");
    form->GETTIMERClick(nullptr);
    EXPECT_EQ(terminal.Sent().back(), "GTIMER$");
    EXPECT_EQ(form->READEDTIME->Text(), "21.11.2024 23:59:45 GMT");

    // Taken before the click, so the time sent can only be equal or slightly later.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    form->SETTIMERClick(nullptr);
    const std::string sent = terminal.Sent().back();
    EXPECT_TRUE(sent.starts_with("TIMER=") && sent.ends_with(";")) << sent;
    // the terminal took the PC's UTC time
    const TermSim::IoBench bench = terminal.Terminal().CurrentProfile().bench;
    // ClockText ends in " GMT", four characters that the date format does not know. The parsed
    // value counts as local time, so the UTC start is rebuilt from its bare date and time on the
    // next line; otherwise the zone offset would enter the difference. Two seconds are allowed for
    // the run itself.
    const QDateTime set = QDateTime::fromString(ClockText(bench.clock).chopped(4), "dd.MM.yyyy HH:mm:ss");
    EXPECT_LE(std::abs(set.secsTo(QDateTime(before.date(), before.time()))), 2);
    EXPECT_EQ(form->READEDTIME->Text(), ClockText(bench.clock));
    EXPECT_TRUE(Log().contains(QString::fromStdString(">" + sent)));

    // a terminal that does not confirm: the field stays empty
    terminal.Terminal().SetSilence(true);
    form->SETTIMERClick(nullptr);
    EXPECT_TRUE(Log().startsWith("Update error"));
    EXPECT_TRUE(form->READEDTIME->Text().isEmpty());
    // The field is filled again so that the read has something to clear: without an answer no
    // stale time may stay on show.
    form->READEDTIME->SetText("old");
    form->GETTIMERClick(nullptr);
    EXPECT_TRUE(form->READEDTIME->Text().isEmpty());

    // Silence is lifted first, so that the refusal comes from the missing device and not from an
    // answer that fails to arrive. The unchanged command count shows that nothing was sent.
    terminal.Terminal().SetSilence(false);
    form->CloseDevice(form->FCurrentDevice);
    terminal.Link().Unplug();
    const size_t sentBefore = terminal.Sent().size();
    form->GETTIMERClick(nullptr);
    EXPECT_TRUE(Log().startsWith("Device is not connected"));
    EXPECT_EQ(terminal.Sent().size(), sentBefore);
}
