// The satellite modem pages: the records IRIDIUMCONF= and GONETSCONF= their
// composers build, the Iridium byte counters and clear button, copy, the
// decode of a pasted record and a round trip, and the reads of the modems'
// identities against the simulated terminal. The process locale is Russian.
#include "core/frame/gpsconfform.h"
#include "core/frame/snapshot_form.h"
#include "pages/page_fixture.h"
#include "vcl/checklst.h"
#include "vcl/clipbrd.h"
#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

#include <QRegularExpression>
#include <QTime>
#include <ctime>
#include <functional>
#include <map>

namespace {

// The record with the given numbers (by position 0 to 32), 0 elsewhere.
std::string Iridium(std::map<int, std::string> numbers = {})
{
    // Builds the text the tests compare with: Iridium({{2, "102"}}) is IRIDIUMCONF=0,0,102,0 and
    // so on up to 33 numbers. The values are hexadecimal, in lower case and without leading zeros.
    // The map is taken by value because numbers[i] needs a map that is not const.
    std::string r = "IRIDIUMCONF=";
    for (int i = 0; i < 33; ++i)
        r += (i ? "," : "") + (numbers.count(i) ? numbers[i] : std::string("0"));
    return r + ";";
}

// The PC's time zone for the life of the object.
class TScopedTimeZone {
public:
    // The old value is saved in the initializers, before the body overwrites it. tzset makes the C
    // library read the new TZ.
    explicit TScopedTimeZone(const char* tz) : FHad(qEnvironmentVariableIsSet("TZ")), FSaved(qgetenv("TZ"))
    {
        qputenv("TZ", tz);
        tzset();
    }
    ~TScopedTimeZone()
    {
        // An unset variable is removed again and not set to an empty string, which the C library
        // would treat as a setting of its own.
        if (FHad)
            qputenv("TZ", FSaved);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    // Needed beside FSaved, because qgetenv returns an empty array both for an unset and for an
    // empty variable.
    bool FHad;
    QByteArray FSaved;
};

// Shares the helpers of the two modem pages. Tick sets a check state as a user would, and the
// preview helpers return the record text that the composers write into IRIDIUMCONF and GONETSCONF.
class SatelliteModems : public ComposerPageTest {
protected:
    // A user's tick in a check list: runs its tick event.
    static void Tick(TCheckListBox* list, int item) { list->item(item)->setCheckState(Qt::Checked); }
    static void Tick(TGpsConfForm& f, const QString& name, int item)
    {
        auto* list = f.FindControl<TCheckListBox>(name);
        // A fatal check returns from this helper alone; the calling case goes on and then fails on
        // its record too.
        ASSERT_NE(list, nullptr) << name.toStdString();
        Tick(list, item);
    }
    static std::string IridiumPreview(const TGpsConfForm& f) { return f.IRIDIUMCONF->Text().toStdString(); }
    static std::string GonetsPreview(const TGpsConfForm& f) { return f.GONETSCONF->Text().toStdString(); }
    // The Iridium page's settings as snapshot lines (the send times aside:
    // they pass through the PC's time zone).
    static QStringList IridiumLines(const TGpsConfForm& f)
    {
        // The lookahead skips names that begin with IRIDIUM, that is the record preview and the
        // modem's identity, so that page settings alone are compared.
        return FormSnapshot(f).filter(QRegularExpression(
            QStringLiteral("^IRID(?!IUM)\\w+\\.(Text|Checked|ItemIndex|Items)=")));
    }
};

TEST_F(SatelliteModems, IridiumRecordFollowsThePage)
{
    // Each case names just the numbers that differ from zero; the comparison with the whole record
    // also shows that the other positions stay zero.
    struct TCase {
        const char* Name;
        std::function<void(TGpsConfForm&)> Act;
        std::string Record;
    };
    const TCase cases[] = {
        {"every control empty, run by the writer", [](TGpsConfForm& f) { f.IRIDTransferPeriodClick(nullptr); },
         Iridium()},
        {"outputs and poll period",
         [](TGpsConfForm& f) {
             // Many numbers hold the complement of the settings, so an empty page gives zeros. The
             // period 60 is 03c and is stored as fc3. The output byte is one hexadecimal digit per
             // output, the list index less one: indexes 1 and 2 make 10, stored as ef.
             f.IRIDOUT1->SetItemIndex(1);
             f.IRIDOUT2->SetItemIndex(2);
             f.IRIDPERIOD->SetText(QStringLiteral("60"));
         },
         Iridium({{0, "fc3ef"}})},
        {"poll period cut to 12 bits", [](TGpsConfForm& f) { f.IRIDPERIOD->SetText(QStringLiteral("4096")); },
         Iridium({{0, "fff00"}})},
        {"send period while moving only",
         [](TGpsConfForm& f) {
             // 120 is 0078, stored in 16 bits as its complement ff87. The emptied stop period adds
             // nothing to the number.
             f.IRIDMOVESEND->SetText(QStringLiteral("120"));
             f.IRIDSTOPSEND->SetText(QString());
         },
         Iridium({{1, "ff87"}})},
        {"data of the periodic send", [](TGpsConfForm& f) {
             // The bits do not follow the item numbers: items 0 and 1 together give 102, which is
             // bits 1 and 8.
             Tick(f, QStringLiteral("IRIDTransferPeriod"), 0);
             Tick(f, QStringLiteral("IRIDTransferPeriod"), 1);
         },
         Iridium({{2, "102"}})},
        {"temperatures 1-4 are bit 36", [](TGpsConfForm& f) { Tick(f, QStringLiteral("IRIDFixTimeReport"), 9); },
         Iridium({{6, "1000000000"}})},
        {"stop time-out and start flag",
         [](TGpsConfForm& f) {
             // The low byte f5 is the complement of the time-out: ff less 0a.
             f.IRIDStopTO->SetText(QStringLiteral("10"));
             f.IRIDStartFLAG->SetChecked(true);
         },
         Iridium({{3, "df5"}})},
        {"control points", [](TGpsConfForm& f) {
             // Each point has one hexadecimal digit, the complement of its ticks, or 0 if nothing
             // is ticked. Point 1 with item 0 gives f less 1, which is e, in the lowest digit;
             // point 6 with items 0 and 1 gives f less 3, which is c, in the sixth.
             Tick(f, QStringLiteral("IRIDCP1"), 0);
             Tick(f, QStringLiteral("IRIDCP6"), 0);
             Tick(f, QStringLiteral("IRIDCP6"), 1);
         },
         Iridium({{7, "c0000e"}})},
        {"inputs 1 and 8 trigger", [](TGpsConfForm& f) {
             // Here the item number is the bit number, without a complement: bits 0 and 7 make 81.
             Tick(f, QStringLiteral("IRIDINPC"), 0);
             Tick(f, QStringLiteral("IRIDINPC"), 7);
         },
         Iridium({{9, "81"}})},
    };
    for (const TCase& c : cases) {
        auto f = NewWindow();
        c.Act(*f);
        EXPECT_EQ(IridiumPreview(*f), c.Record) << c.Name;
    }
}

TEST_F(SatelliteModems, ByteCountersFollowTheDataLists)
{
    // Run once by hand so that the five counters are filled before a tick; with empty lists each
    // shows a base of 17 bytes.
    form->IRIDTransferPeriodClick(nullptr);
    for (TLabel* label : {form->BytesTransferPeriod, form->BytesParking, form->Label736, form->Label738i,
                          form->Label740i})
        EXPECT_EQ(label->Caption(), QStringLiteral("17")) << label->objectName().toStdString();
    // The two items add 16 bytes to the base: 17 + 16 = 33. Item 16 of the inputs list below adds
    // 8 to its own counter: 17 + 8 = 25.
    Tick(form->IRIDTransferPeriod, 0);
    Tick(form->IRIDTransferPeriod, 1);
    EXPECT_EQ(form->BytesTransferPeriod->Caption(), QStringLiteral("33"));
    Tick(form->IRIDInputsTrigger, 16);
    EXPECT_EQ(form->Label740i->Caption(), QStringLiteral("25"));
}

// A send time is kept in UTC: 00:00 on a PC at UTC+5 is 19:00 UTC.
TEST_F(SatelliteModems, SendTimesGoInUtc)
{
    // The sign in a POSIX TZ string is reversed: "UTC-5" is a clock five hours ahead of UTC. The
    // zone is set before the picker and the composer convert a time.
    const TScopedTimeZone zone("UTC-5");
    auto* on = form->FindControl<TCheckBox>(QStringLiteral("IRIDTIME2"));
    auto* picker = form->FindControl<TDateTimePicker>(QStringLiteral("DateTimePicker2"));
    ASSERT_TRUE(on && picker);
    picker->SetTime(QTime(0, 0));
    on->SetChecked(true);
    EXPECT_TRUE(picker->Enabled());
    // Field 2 holds 1140 (0x474), the other three 4095.
    EXPECT_EQ(IridiumPreview(*form), Iridium({{5, "b8b000"}}));
    // Unchecking returns the field to 4095 whatever the picker shows, so the record is all zeros
    // again.
    on->SetChecked(false);
    EXPECT_FALSE(picker->Enabled());
    EXPECT_EQ(IridiumPreview(*form), Iridium());
}

TEST_F(SatelliteModems, GonetsRecordFollowsThePage)
{
    // The record holds the subscriber, the sending period in decimal and the output byte. The
    // subscriber is taken from its field only while RS485MODE2 stands at index 2; with another
    // mode it is FFFFFFFF.
    struct TCase {
        const char* Name;
        std::function<void(TGpsConfForm&)> Act;
        std::string Record;
    };
    const TCase cases[] = {
        {"another port mode", [](TGpsConfForm& f) { f.GonetsConf_SendingPeriodChange(nullptr); },
         "GONETSCONF=FFFFFFFF,3600,FF;"},
        {"another port mode keeps no subscriber",
         [](TGpsConfForm& f) { f.GonetsConf_SubscriberNumber->SetText(QStringLiteral("1A2B")); },
         "GONETSCONF=FFFFFFFF,3600,FF;"},
        {"Gonets mode, subscriber",
         [](TGpsConfForm& f) {
             // The mode is chosen first, so the composer run by the subscriber's change already
             // sees it. The number is written without leading zeros.
             f.RS485MODE2->SetItemIndex(2);
             f.GonetsConf_SubscriberNumber->SetText(QStringLiteral("1A2B"));
         },
         "GONETSCONF=1A2B,3600,FF;"},
        // The subscriber is a whole 32-bit number: the sign bit is a digit
        // like any other, the initial FFFFFFFF included.
        {"Gonets mode, initial subscriber, run by the writer",
         [](TGpsConfForm& f) {
             f.RS485MODE2->SetItemIndex(2);
             f.GonetsConf_SendingPeriodChange(nullptr);
         },
         "GONETSCONF=FFFFFFFF,3600,FF;"},
        {"Gonets mode, subscriber at the sign bit",
         [](TGpsConfForm& f) {
             f.RS485MODE2->SetItemIndex(2);
             f.GonetsConf_SubscriberNumber->SetText(QStringLiteral("80001234"));
         },
         "GONETSCONF=80001234,3600,FF;"},
        {"Gonets mode, subscriber below the sign bit",
         [](TGpsConfForm& f) {
             f.RS485MODE2->SetItemIndex(2);
             // Lower case input comes out in upper case.
             f.GonetsConf_SubscriberNumber->SetText(QStringLiteral("7fffffff"));
         },
         "GONETSCONF=7FFFFFFF,3600,FF;"},
        {"Gonets mode, subscriber not hexadecimal",
         [](TGpsConfForm& f) {
             f.RS485MODE2->SetItemIndex(2);
             // Text that cannot be read as an unsigned 32-bit hexadecimal number gives 7. The next
             // two cases reach the same fallback by a ninth digit and by a minus sign.
             f.GonetsConf_SubscriberNumber->SetText(QStringLiteral("zz"));
         },
         "GONETSCONF=7,3600,FF;"},
        {"Gonets mode, subscriber past 32 bits",
         [](TGpsConfForm& f) {
             f.RS485MODE2->SetItemIndex(2);
             f.GonetsConf_SubscriberNumber->SetText(QStringLiteral("100000000"));
         },
         "GONETSCONF=7,3600,FF;"},
        {"Gonets mode, signed subscriber",
         [](TGpsConfForm& f) {
             f.RS485MODE2->SetItemIndex(2);
             f.GonetsConf_SubscriberNumber->SetText(QStringLiteral("-1"));
         },
         "GONETSCONF=7,3600,FF;"},
        {"period emptied", [](TGpsConfForm& f) { f.GonetsConf_SendingPeriod->SetText(QString()); },
         "GONETSCONF=FFFFFFFF,300,FF;"},
        {"outputs",
         [](TGpsConfForm& f) {
             // One hexadecimal digit per output, the list index less one: index 2 of the second
             // output gives the high 1, index 1 of the first gives the low 0. At the start both
             // digits are F. Unlike in the Iridium record, the byte is not complemented.
             f.GONETSOUT1->SetItemIndex(1);
             f.GONETSOUT2->SetItemIndex(2);
         },
         "GONETSCONF=FFFFFFFF,3600,10;"},
    };
    for (const TCase& c : cases) {
        auto f = NewWindow();
        c.Act(*f);
        EXPECT_EQ(GonetsPreview(*f), c.Record) << c.Name;
    }
}

TEST_F(SatelliteModems, CopyPutsThePreviewOnTheClipboard)
{
    const TScopedClipboard clipboard;
    form->IRIDPERIOD->SetText(QStringLiteral("60"));
    form->Button104->Click();
    // With no output chosen the low byte is 00, so the period 60 alone makes fc300.
    EXPECT_EQ(clipboard.AsText().toStdString(), Iridium({{0, "fc300"}}));
    form->GonetsConf_SendingPeriod->SetText(QStringLiteral("600"));
    form->Button123->Click();
    EXPECT_EQ(clipboard.AsText().toStdString(), "GONETSCONF=FFFFFFFF,600,FF;");
}

// The clear button decodes a record of zeros: the page goes to its empty
// state and the composer shows that record again.
TEST_F(SatelliteModems, ClearEmptiesTheIridiumPage)
{
    form->IRIDPERIOD->SetText(QStringLiteral("60"));
    form->Button105->Click();
    ASSERT_TRUE(DecoderKeyBuilt("IRIDIUMCONF="));
    // Builds the preview again from the controls, so the comparison tests the emptied page and not
    // text left by the decode.
    form->IRIDTransferPeriodClick(nullptr);
    EXPECT_EQ(IridiumPreview(*form), Iridium());
}

TEST_F(SatelliteModems, PastedRecordsDecodeOntoThePagesAndRoundTrip)
{
    ASSERT_TRUE(DecoderKeyBuilt("IRIDIUMCONF="));
    ASSERT_TRUE(DecoderKeyBuilt("GONETSCONF="));
    // Numbers taken from the cases of the record test, so the controls they should set are known.
    const std::string iridium = Iridium({{0, "fc3ef"}, {1, "ff87"}, {2, "102"}, {3, "df5"}, {9, "81"}});
    form->IRIDIUMCONF->SetText(QString::fromStdString(iridium));
    form->Button103->Click();
    EXPECT_EQ(form->IRIDOUT1->ItemIndex(), 1);
    EXPECT_EQ(form->IRIDOUT2->ItemIndex(), 2);
    EXPECT_EQ(form->IRIDPERIOD->Text(), QStringLiteral("60"));
    EXPECT_TRUE(form->IRIDTransferPeriod->Checked(0));
    EXPECT_TRUE(form->IRIDINPC->Checked(7));
    // Decoding and composing must be inverse: the preview is again the pasted record, with no bit
    // lost or added.
    EXPECT_EQ(IridiumPreview(*form), iridium);

    // Has to be set before the composer runs below; in another mode it would write FFFFFFFF in
    // place of 1A2B.
    form->RS485MODE2->SetItemIndex(2);
    form->GONETSCONF->SetText(QStringLiteral("GONETSCONF=1A2B,900,10;"));
    form->Button122->Click();
    EXPECT_EQ(form->GonetsConf_SubscriberNumber->Text(), QStringLiteral("1A2B"));
    EXPECT_EQ(form->GonetsConf_SendingPeriod->Text(), QStringLiteral("900"));
    // Run by hand so that the preview compared next comes from the decoded controls and not from
    // the pasted text.
    form->GonetsConf_SendingPeriodChange(nullptr);
    EXPECT_EQ(GonetsPreview(*form), "GONETSCONF=1A2B,900,10;");

    // Controls -> record -> a fresh window -> the same controls.
    Tick(*form, QStringLiteral("IRIDCP4"), 1);
    // These settings are added on top of the decoded ones, so the second round trip covers
    // positions the pasted record left at zero.
    Tick(form->IRIDParking, 5);
    form->IRIDStopFLAG->SetChecked(true);
    auto fresh = NewWindow();
    fresh->IRIDIUMCONF->SetText(form->IRIDIUMCONF->Text());
    fresh->Button103->Click();
    EXPECT_EQ(SnapshotDiff(IridiumLines(*form), IridiumLines(*fresh)), QString());
}

// One query, the answer through the decoder; the field the decoder fills is
// logged, any other answer is logged raw.
TEST_F(SatelliteModems, IdentityReadsAgainstTheTerminal)
{
    // Pointers to members let one loop press the button and read the field of either modem on the
    // same window.
    struct TModem {
        TButton* TGpsConfForm::*Button;
        const char* Query;
        const char* Key;
        TLabeledEdit* TGpsConfForm::*Field;
        const char* ReadLine;
    };
    const TModem modems[] = {
        {&TGpsConfForm::Button107, "GIRIDIUMIMEI;", "IRIDIUMIMEI", &TGpsConfForm::IRIDIUMIMEI, "IRIDIUM IMEI "},
        {&TGpsConfForm::Button124, "GGONETSATNUM;", "GONETSATNUM", &TGpsConfForm::GONETSATNUM, "Number "},
    };
    // Four rounds per modem: a proper answer, an error, silence and no terminal. Each terminal
    // lives in its own block, so it is gone before the next round.
    for (const TModem& m : modems) {
        const std::string name = m.Query;
        // Cleared before each round, because the checks search the whole log and a line from the
        // previous round could satisfy them.
        form->HistoryMemo->Lines().Clear();
        {
            TermSim::Profile profile;
            profile.settings.Set(m.Key, "300234010753370");
            TPageTerminal terminal(*form, profile);
            (*form.*m.Button)->Click();
            // Comparing the whole list of sent commands proves that the click sends one query and
            // nothing else.
            EXPECT_EQ(terminal.Sent(), std::vector<std::string>({m.Query})) << name;
            EXPECT_TRUE(LogOf(*form).contains(QLatin1String(m.ReadLine))) << name << ": " << LogOf(*form).toStdString();
            EXPECT_EQ((*form.*m.Field)->Text(), QStringLiteral("300234010753370")) << name;
            // The logged line joins the caption and the value, which the decoder has put into the
            // field.
            EXPECT_TRUE(LogOf(*form).contains(QLatin1String(m.ReadLine) + QStringLiteral("300234010753370")))
                << name;
        }
        form->HistoryMemo->Lines().Clear();
        {
            TermSim::Profile profile;
            // The terminal now answers ERROR;, which is no record for the decoder, so the text
            // itself is expected after "Wrong answer".
            profile.modemError = true;
            TPageTerminal terminal(*form, profile);
            (*form.*m.Button)->Click();
            EXPECT_TRUE(LogOf(*form).contains(QStringLiteral("Wrong answer ERROR;"))) << name << ": "
                                                                                      << LogOf(*form).toStdString();
        }
        form->HistoryMemo->Lines().Clear();
        {
            TPageTerminal terminal(*form, TermSim::Profile());
            // Without an answer the query is still sent just once, not repeated, and "Wrong
            // answer" must be the very first text in the log.
            terminal.Sim().SetSilence(true);
            (*form.*m.Button)->Click();
            EXPECT_EQ(terminal.Sent(), std::vector<std::string>({m.Query})) << name;
            EXPECT_TRUE(LogOf(*form).startsWith(QStringLiteral("Wrong answer"))) << name << ": "
                                                                                 << LogOf(*form).toStdString();
        }
        // No terminal exists at this point, so the click has to end with the message that the
        // device is not connected.
        form->HistoryMemo->Lines().Clear();
        (*form.*m.Button)->Click();
        EXPECT_TRUE(LogOf(*form).contains(QStringLiteral("Device is not connected"))) << name;
    }
}

} // namespace
