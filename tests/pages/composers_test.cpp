// Command composers of the string-sensor pages: the record each composer
// builds from its page, the decode of a pasted record back onto the page, the
// copy and clear buttons, and a round trip through a fresh window. The
// process locale is Russian throughout, as on the desktops the tool is made for.
#include "pages/composer.h"
#include "pages/composer_page.h"
#include "vcl/clipbrd.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

#include <QRegularExpression>
#include <functional>
#include <map>

namespace {

// The record with the given head ("p" or "p,f") and sixteen pairs: those
// given by column, and each column's initial pair elsewhere.
std::string Struna(const std::string& head, std::map<int, std::string> pairs = {})
{
    // Struna("0", {{3, "0,0"}}) gives STRUNACONF=0, three pairs of 50,0, then 0,0 and twelve more
    // pairs of 50,0 before the semicolon.
    std::string r = "STRUNACONF=" + head;
    for (int n = 0; n < 16; ++n)
        r += ":" + (pairs.count(n) ? pairs[n] : std::string("50,0"));
    return r + ";";
}

// The default address is the column number as two hexadecimal digits, so column 3 starts as 03,0
// and column 15 as 0F,0. The digits table has one entry for each of the sixteen columns.
std::string Igla(const std::string& head, std::map<int, std::string> pairs = {})
{
    static const char digits[] = "0123456789ABCDEF";
    std::string r = "IGLACONF=" + head;
    for (int n = 0; n < 16; ++n)
        r += ":" + (pairs.count(n) ? pairs[n] : std::string("0") + digits[n] + ",0");
    return r + ";";
}

class Composers : public ComposerPage {
protected:
    static TEdit* Edit(TGpsConfForm& f, const QString& name) { return Control<TEdit>(f, name); }
    static TCheckListBox* List(TGpsConfForm& f, const QString& name) { return Control<TCheckListBox>(f, name); }
    static std::string Text(const TEdit* e) { return e->Text().toStdString(); }
};

// Runs each text through six field readers side by side, since they differ in what they accept.
// For 1A, IntField wants a whole decimal number and returns its default 7, ScanIntField stops at
// the letter and returns 1, and HexField returns 26.
TEST_F(Composers, FieldsReadAsTheComposersReadThem)
{
    struct TCase {
        const char* Text;
        int Int, Hex, ScanInt;
        // Unsigned, so the sign in -5 wraps the value to 0xFFFFFFFB.
        unsigned ScanHex;
        float Float;
        uint64_t LeadingHex;
    };
    // Defaults passed: 7 for the integers, 9 for the hexadecimal scan and
    // digits, 80 for the float. The scan takes a sign as "%X" does; the
    // leading digits take none.
    const TCase cases[] = {
        {"12", 12, 0x12, 12, 0x12, 12, 0x12},
        {" 12 ", 12, 7, 12, 0x12, 12, 0x12},
        {"0x1F", 0x1F, 7, 0, 0x1F, 31, 0x1F},
        {"$1F", 0x1F, 7, 7, 9, 80, 9},
        {"1A", 7, 0x1A, 1, 0x1A, 1, 0x1A},
        {"", 7, 7, 7, 9, 80, 9},
        {"Z", 7, 7, 7, 9, 80, 9},
        {"-5", -5, 7, -5, unsigned(-5), -5, 9},
        {"+5", 5, 7, 5, 5, 5, 9},
        {"2.50", 7, 7, 2, 0x2, 2.5f, 2},
        {"2,5", 7, 7, 2, 0x2, 2, 2},
        {"10.0", 7, 7, 10, 0x10, 10, 0x10},
    };
    for (const TCase& c : cases) {
        const QString t = QString::fromLatin1(c.Text);
        EXPECT_EQ(IntField(t, 7), c.Int) << c.Text;
        EXPECT_EQ(HexField(t, 7), c.Hex) << c.Text;
        EXPECT_EQ(ScanIntField(t, 7), c.ScanInt) << c.Text;
        EXPECT_EQ(ScanHexField(t, 9), c.ScanHex) << c.Text;
        EXPECT_EQ(ScanFloatField(t, 80), c.Float) << c.Text;
        EXPECT_EQ(LeadingHexField(t, 9), c.LeadingHex) << c.Text;
    }
    EXPECT_EQ(LeadingHexField(QStringLiteral("ffffffffffffffff"), 9), UINT64_MAX);
    // Sixteen digits just fill 64 bits; a seventeenth overflows them, and the result stays at the
    // maximum instead of wrapping or falling back to 9.
    EXPECT_EQ(LeadingHexField(QStringLiteral("1ffffffffffffffff"), 9), UINT64_MAX);
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments. Parts that are not read come back as 255: in 300.x.1.1 the x ends the scan, so
    // the 1.1 after it is lost too, while 300 is passed on as it is.
    EXPECT_EQ(ScanIPv4Field(QStringLiteral("10.1.2.3")), (std::array<int, 4>{10, 1, 2, 3}));
    EXPECT_EQ(ScanIPv4Field(QStringLiteral("10.1")), (std::array<int, 4>{10, 1, 255, 255}));
    EXPECT_EQ(ScanIPv4Field(QStringLiteral("300.x.1.1")), (std::array<int, 4>{300, 255, 255, 255}));
    EXPECT_EQ(ScanIPv4Field(QString()), (std::array<int, 4>{255, 255, 255, 255}));
}

// Each change of a page control rebuilds the whole record, byte for byte; a
// case's actions are the user's, so they show the bindings as well.
TEST_F(Composers, RecordsFollowTheirPages)
{
    struct TCase {
        const char* Name;
        std::function<void(TGpsConfForm&)> Act;
        std::string Preview;
        // A pointer to member, because each case runs in a window of its own that does not exist
        // yet when the table is built.
        TEdit* TGpsConfForm::*PreviewEdit;
    };
    // The closure copies the two pointers and not the characters, so the strings passed must
    // outlive the table, as literals do.
    const auto edit = [](const char* name, const char* text) {
        return [=](TGpsConfForm& f) { Edit(f, QLatin1String(name))->SetText(QLatin1String(text)); };
    };
    const TCase cases[] = {
        {"initial page, run by the writer", [](TGpsConfForm& f) { f.STRUNAA0Change(nullptr); }, Struna("0"),
         &TGpsConfForm::STRUNACONF},
        {"period", [](TGpsConfForm& f) { f.STRUNAP->SetText(QStringLiteral("3600")); }, Struna("3600"),
         &TGpsConfForm::STRUNACONF},
        {"period not a number", [](TGpsConfForm& f) { f.STRUNAP->SetText(QStringLiteral("x")); }, Struna("0"),
         &TGpsConfForm::STRUNACONF},
        {"address not hexadecimal", edit("STRUNAA3", "Z"), Struna("0", {{3, "0,0"}}), &TGpsConfForm::STRUNACONF},
        {"address emptied", edit("STRUNAA0", ""), Struna("0", {{0, "0,0"}}), &TGpsConfForm::STRUNACONF},
        {"lower-case address", edit("STRUNAA15", "0a"), Struna("0", {{15, "A,0"}}), &TGpsConfForm::STRUNACONF},
        {"items 2 and 13 ticked",
         [](TGpsConfForm& f) {
             // List positions count from 0, the case names from 1. Positions 1 and 12 set those
             // bits of the mask, and 0x0002 + 0x1000 gives the expected 1002.
             Tick(f, QStringLiteral("STRUNAF0"), 1);
             Tick(f, QStringLiteral("STRUNAF0"), 12);
         },
         Struna("0", {{0, "50,1002"}}), &TGpsConfForm::STRUNACONF},
        {"every item ticked",
         [](TGpsConfForm& f) {
             for (int i = 0; i < 16; ++i)
                 Tick(f, QStringLiteral("STRUNAF9"), i);
         },
         Struna("0", {{9, "50,FFFF"}}), &TGpsConfForm::STRUNACONF},

        {"initial page, run by the writer", [](TGpsConfForm& f) { f.IGLAF0Click(nullptr); }, Igla("120,0"),
         &TGpsConfForm::IGLACONF},
        {"passive", [](TGpsConfForm& f) { f.IGLAPASSIVE->SetChecked(true); }, Igla("120,1"),
         &TGpsConfForm::IGLACONF},
        {"one-digit address", edit("IGLAA5", "A"), Igla("120,0", {{5, "0A,0"}}), &TGpsConfForm::IGLACONF},
        {"address not hexadecimal", edit("IGLAA2", "G"), Igla("120,0", {{2, "00,0"}}), &TGpsConfForm::IGLACONF},
        {"period emptied", [](TGpsConfForm& f) { f.IGLAP->SetText(QString()); }, Igla("0,0"),
         &TGpsConfForm::IGLACONF},
        {"item 13 ticked", [](TGpsConfForm& f) { Tick(f, QStringLiteral("IGLAF15"), 12); },
         Igla("120,0", {{15, "0F,1000"}}), &TGpsConfForm::IGLACONF},
    };
    for (const TCase& c : cases) {
        auto f = NewWindow();
        c.Act(*f);
        EXPECT_EQ(Text((*f).*c.PreviewEdit), c.Preview) << c.Name;
    }
}

TEST_F(Composers, ClearButtonsResetTheirPages)
{
    form->STRUNAP->SetText(QStringLiteral("120"));
    Edit(*form, QStringLiteral("STRUNAA4"))->SetText(QStringLiteral("7F"));
    Tick(*form, QStringLiteral("STRUNAF4"), 0);
    Tick(*form, QStringLiteral("STRUNAF15"), 15);
    form->Button82->Click();
    // The default pairs require that address 7F has gone back to 50 and that the ticks in both
    // lists are gone.
    EXPECT_EQ(Text(form->STRUNACONF), Struna("0"));
    EXPECT_EQ(form->STRUNAP->Text(), QStringLiteral("0"));

    // The RS-232 page keeps its addresses.
    Edit(*form, QStringLiteral("IGLAA3"))->SetText(QStringLiteral("7F"));
    Tick(*form, QStringLiteral("IGLAF3"), 2);
    form->IGLAPASSIVE->SetChecked(true);
    form->Button93->Click();
    // The passive flag survives the clear as the addresses do, but the period drops to 0, not to
    // the 120 of a new page.
    EXPECT_EQ(Text(form->IGLACONF), Igla("0,1", {{3, "7F,0"}}));
}

// A record pasted into the preview and decoded sets the page; the preview then
// shows the record as found, without its ";".
TEST_F(Composers, DecodeButtonsPutAPastedRecordOntoThePage)
{
    // Mask 3 ticks items 0 and 1, ffff ticks all sixteen and 8000 only item 15. Lower-case digits
    // are accepted in addresses and masks alike.
    const std::string struna = Struna("60", {{0, "1a,3"}, {3, "FF,ffff"}, {15, "0,8000"}});
    form->STRUNACONF->SetText(QString::fromStdString(struna));
    form->Button85->Click();
    EXPECT_EQ(form->STRUNAP->Text(), QStringLiteral("60"));
    EXPECT_EQ(Text(Edit(*form, QStringLiteral("STRUNAA0"))), "1A");
    EXPECT_EQ(Text(Edit(*form, QStringLiteral("STRUNAA3"))), "FF");
    EXPECT_EQ(Text(Edit(*form, QStringLiteral("STRUNAA15"))), "0");
    EXPECT_TRUE(List(*form, QStringLiteral("STRUNAF0"))->Checked(0));
    EXPECT_TRUE(List(*form, QStringLiteral("STRUNAF0"))->Checked(1));
    EXPECT_FALSE(List(*form, QStringLiteral("STRUNAF0"))->Checked(2));
    EXPECT_TRUE(List(*form, QStringLiteral("STRUNAF15"))->Checked(15));
    // The decode keeps the record's own spelling, so 1a and ffff are still in lower case here; the
    // composer run next rewrites them as 1A and FFFF.
    EXPECT_EQ(Text(form->STRUNACONF), struna.substr(0, struna.size() - 1));
    form->STRUNAA0Change(nullptr);
    EXPECT_EQ(Text(form->STRUNACONF), Struna("60", {{0, "1A,3"}, {3, "FF,FFFF"}, {15, "0,8000"}}));

    // Mask 1001 sets bits 0 and 12. The record is already spelled as the composer spells it, so
    // composing it again must return the same text.
    const std::string igla = Igla("300,1", {{5, "0A,1001"}});
    form->IGLACONF->SetText(QString::fromStdString(igla));
    form->Button94->Click();
    EXPECT_EQ(form->IGLAP->Text(), QStringLiteral("300"));
    EXPECT_TRUE(form->IGLAPASSIVE->Checked());
    EXPECT_EQ(Text(Edit(*form, QStringLiteral("IGLAA5"))), "0A");
    EXPECT_TRUE(List(*form, QStringLiteral("IGLAF5"))->Checked(12));
    form->IGLAF0Click(nullptr);
    EXPECT_EQ(Text(form->IGLACONF), igla);
}

// A record with a field missing, or another key, leaves the page as it was;
// the preview still shows what was found.
TEST_F(Composers, DecodeOfAShortRecordChangesNoSensor)
{
    form->IGLAF0Click(nullptr);
    const QStringList before = Lines(*form, QStringLiteral("^IGLA(P|PASSIVE|A\\d+|F\\d+)\\."));
    // Two empty lists would compare equal further down, so a pattern that matches no control has
    // to stop the test here.
    ASSERT_FALSE(before.isEmpty());

    std::string shortRecord = Igla("60,1", {{0, "11,1"}});
    // The erase runs from the last colon to the end and so takes the semicolon too. What remains
    // has a valid head and first pair, yet neither may reach the page: the record is applied whole
    // or not at all.
    shortRecord.erase(shortRecord.rfind(':'));   // fifteen sensors only
    form->IGLACONF->SetText(QString::fromStdString(shortRecord));
    form->Button94->Click();
    EXPECT_EQ(Lines(*form, QStringLiteral("^IGLA(P|PASSIVE|A\\d+|F\\d+)\\.")), before);
    EXPECT_EQ(Text(form->IGLACONF), shortRecord);

    EXPECT_FALSE(form->ApplyConfigText("STRUNA=1;IGLACONF"));
    EXPECT_EQ(Lines(*form, QStringLiteral("^IGLA(P|PASSIVE|A\\d+|F\\d+)\\.")), before);
    // A tab may stand before the key. True says that the record was found, not that it had enough
    // fields to fill the page.
    EXPECT_TRUE(form->ApplyConfigText("X=1\tSTRUNACONF=1"));
    EXPECT_EQ(Text(form->STRUNACONF), "STRUNACONF=1");
}

// Controls -> record -> decode into a fresh window -> the same controls.
TEST_F(Composers, RecordsRoundTripThroughAFreshWindow)
{
    form->STRUNAP->SetText(QStringLiteral("600"));
    form->IGLAP->SetText(QStringLiteral("5"));
    form->IGLAPASSIVE->SetChecked(true);
    for (int n = 0; n < 16; ++n) {
        // The mask keeps the address within one byte: n = 15 gives 15 * 17 + 1 = 256, which
        // becomes 0.
        Edit(*form, QStringLiteral("STRUNAA%1").arg(n))->SetText(QString::number((n * 17 + 1) & 0xFF, 16).toUpper());
        // Runs from FF down to 78, two digits throughout. A one-digit address would come back
        // padded with a zero, and the windows would then differ.
        Edit(*form, QStringLiteral("IGLAA%1").arg(n))->SetText(QString::number(255 - n * 9, 16).toUpper());
        for (int i = 0; i < 16; ++i) {
            // For n = 0 this ticks items 0, 3, 6, 9, 12 and 15, mask 9249; the rule below ticks 1,
            // 5, 9 and 13, mask 2222. Both patterns shift with n, so a list decoded into its
            // neighbour's column would show.
            if ((i * 7 + n) % 3 == 0)
                Tick(*form, QStringLiteral("STRUNAF%1").arg(n), i);
            if ((i + n) % 4 == 1)
                Tick(*form, QStringLiteral("IGLAF%1").arg(n), i);
        }
    }
    const QString strunaRecord = form->STRUNACONF->Text();
    const QString iglaRecord = form->IGLACONF->Text();
    ASSERT_TRUE(strunaRecord.endsWith(QLatin1Char(';')));

    auto fresh = NewWindow();
    fresh->STRUNACONF->SetText(strunaRecord);
    fresh->Button85->Click();
    fresh->IGLACONF->SetText(iglaRecord);
    fresh->Button94->Click();

    // Leaves out the two CONF previews, which lack their semicolon after a decode until the
    // composers run again below.
    const QString controls = QStringLiteral("^(STRUNA|IGLA)(P|PASSIVE|A\\d+|F\\d+)\\.");
    EXPECT_EQ(SnapshotDiff(Lines(*form, controls), Lines(*fresh, controls)), QString());
    fresh->STRUNAA0Change(nullptr);
    fresh->IGLAF0Click(nullptr);
    EXPECT_EQ(fresh->STRUNACONF->Text(), strunaRecord);
    EXPECT_EQ(fresh->IGLACONF->Text(), iglaRecord);
}

TEST_F(Composers, CopyButtonsPutThePreviewOnTheClipboard)
{
    const TScopedClipboard clipboard;
    form->STRUNAP->SetText(QStringLiteral("30"));
    form->Button86->Click();
    EXPECT_EQ(clipboard.AsText().toStdString(), Struna("30"));
    // Nothing on the RS-232 page has been changed in this test, so its composer is run by hand to
    // fill the preview before the copy.
    form->IGLAF0Click(nullptr);
    form->Button95->Click();
    EXPECT_EQ(clipboard.AsText().toStdString(), Igla("120,0"));
}

// The receiver on RS-232 speaks NMEA 0183 at 8-N-1; the clear buttons of the
// RS-232 and second RS-485 pages put the second port back to cameras.
TEST_F(Composers, SerialPortHandlers)
{
    // These controls start away from the values that OUT232GPS forces, so that mode 5 turning into
    // 2 and format 3 into 0 can be seen.
    form->GLONASS485->SetChecked(true);
    form->RS232MODE->SetItemIndex(5);
    form->RS232FORMAT->SetItemIndex(3);
    form->OUT232GPS->SetChecked(true);
    EXPECT_TRUE(form->OUT232GPS->Checked());
    EXPECT_FALSE(form->GLONASS485->Checked());
    EXPECT_EQ(form->RS232MODE->ItemIndex(), 2);
    EXPECT_EQ(form->RS232FORMAT->ItemIndex(), 0);

    for (TButton* clear : {form->Button40, form->Button121}) {
        form->RS485MODE2->SetItemIndex(2);
        // Checked before the click, since a group that had never appeared would otherwise pass as
        // hidden by the button.
        ASSERT_TRUE(form->GroupBoxGonets->Visible());
        clear->Click();
        EXPECT_EQ(form->RS485MODE2->ItemIndex(), 0) << clear->objectName().toStdString();
        EXPECT_FALSE(form->GroupBoxGonets->Visible());
    }
}

}   // namespace
