// The vehicle data of the state monitoring protocol: VIN, type and kinds of
// energy packed into the 25 bytes of VEHICLEDATA, and back.
#include "config/blocks.h"
#include "config/recordtext.h"
#include "pages/composer_page.h"
#include "vcl/clipbrd.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

#include <vector>

namespace {

// Turns the composed record back into its raw bytes. The expected length is 12 characters of
// "VEHICLEDATA=", 36 of Base64 (25 bytes make nine groups of four) and the closing semicolon;
// substr drops the first 12 and the last one. A failed EXPECT is reported but does not stop the
// function.
std::vector<uint8_t> Bytes(const QString& preview)
{
    std::string value = preview.toStdString();
    EXPECT_EQ(value.rfind("VEHICLEDATA=", 0), 0u) << value;
    EXPECT_EQ(value.size(), 12u + 36u + 1u) << value;
    value = value.substr(12, value.size() - 13);
    std::vector<uint8_t> bytes(TVehicleData::Size);
    EXPECT_EQ(Base64Decode(value.data(), int(value.size()), bytes.data(), int(bytes.size())), TVehicleData::Size);
    return bytes;
}

// Builds the block a case expects: the VIN filled with zero bytes to 17, then the eight given
// bytes, four for the type and four for the energy kinds, 25 in all.
std::vector<uint8_t> Block(const std::string& vin, std::vector<uint8_t> typeAndFuels)
{
    std::vector<uint8_t> b(vin.begin(), vin.end());
    b.resize(17, 0);
    b.insert(b.end(), typeAndFuels.begin(), typeAndFuels.end());
    return b;
}

class VehicleDataComposer : public ComposerPage {
protected:
    void SetUp() override
    {
        // The base class goes first, because the next line already uses the form.
        ComposerPage::SetUp();
        form->LanguageBoxChange(form.get());
    }
};

// Runs each case on a new window, so a type or energy kind ticked by one case cannot leak into the
// next, and compares the decoded record with the expected block.
TEST_F(VehicleDataComposer, BlockFollowsThePage)
{
    struct TCase {
        const char* Name;
        std::function<void(TGpsConfForm&)> Act;
        // The type is stored low byte first, so item 13 gives 0D 00 00 00. Energy kinds are bits
        // by index: 1 and 5 make 0x02 + 0x20 = 0x22.
        std::vector<uint8_t> Bytes;
    };
    const TCase cases[] = {
        {"empty VIN, item 0, no energy", [](TGpsConfForm& f) { f.VINChange(nullptr); },
         Block("", {0, 0, 0, 0, 0, 0, 0, 0})},
        {"short VIN", [](TGpsConfForm& f) { f.VIN->SetText(QStringLiteral("AB123")); },
         Block("AB123", {0, 0, 0, 0, 0, 0, 0, 0})},
        {"type 13, diesel and hydrogen",
         [](TGpsConfForm& f) {
             f.VHT->setCurrentIndex(13);
             // In Qt, setCurrentIndex does not emit activated, so the signal is sent by hand as if
             // the user had picked the item.
             emit f.VHT->activated(13);
             Tick(f, QStringLiteral("VPST"), 1);
             Tick(f, QStringLiteral("VPST"), 5);
         },
         Block("", {0x0D, 0, 0, 0, 0x22, 0, 0, 0})},
        {"no type chosen",
         [](TGpsConfForm& f) {
             // No choice is index -1, which fills the four type bytes with FF. The VIN set next
             // composes the record with that index in place.
             f.VHT->SetItemIndex(-1);
             f.VIN->SetText(QStringLiteral("XTA21099043456789"));
         },
         Block("XTA21099043456789", {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0})},
        {"composed as typed, lower case included", [](TGpsConfForm& f) { f.VIN->SetText(QStringLiteral("xta-1")); },
         Block("xta-1", {0, 0, 0, 0, 0, 0, 0, 0})},
    };
    for (const TCase& c : cases) {
        auto f = NewWindow();
        f->LanguageBoxChange(f.get());
        c.Act(*f);
        EXPECT_EQ(Bytes(f->VEHICLEDATA->Text()), c.Bytes) << c.Name;
    }

    form->VINChange(nullptr);
    // 25 zero bytes are 200 bits, which take 34 Base64 characters of six bits, all "A", and two
    // padding signs.
    EXPECT_EQ(form->VEHICLEDATA->Text(), QStringLiteral("VEHICLEDATA=") + QString(34, QLatin1Char('A')) +
                                             QStringLiteral("==;"));
}

// A VIN longer than 17 characters keeps its first 17; the rest of the block
// is the type and the energy kinds.
TEST_F(VehicleDataComposer, LongVinKeepsItsFirstSeventeen)
{
    // 24 characters are typed; the seven beyond the limit must not push the type and energy bytes
    // from their places.
    form->VIN->SetText(QStringLiteral("XTA21099043456789ABCDEFG"));
    EXPECT_EQ(Bytes(form->VEHICLEDATA->Text()), Block("XTA21099043456789", {0, 0, 0, 0, 0, 0, 0, 0}));
}

// Composes a record in one window, copies it through the clipboard button, and decodes it in
// another window, which must end with the same record and the same controls.
TEST_F(VehicleDataComposer, DecodeCopyAndRoundTrip)
{
    form->VIN->SetText(QStringLiteral("XTA21099043456789"));
    form->VHT->SetItemIndex(6);
    Tick(*form, QStringLiteral("VPST"), 0);
    Tick(*form, QStringLiteral("VPST"), 4);
    const QString record = form->VEHICLEDATA->Text();
    // Energy kinds 0 and 4 give 0x01 + 0x10 = 0x11.
    EXPECT_EQ(Bytes(record), Block("XTA21099043456789", {6, 0, 0, 0, 0x11, 0, 0, 0}));

    const TScopedClipboard clipboard;
    form->Button119->Click();
    EXPECT_EQ(clipboard.AsText(), record);

    // The VIN is set first and composes before type and energy are set; the
    // decoder composes once more after them.
    auto fresh = NewWindow();
    fresh->LanguageBoxChange(fresh.get());
    fresh->VEHICLEDATA->SetText(record);
    fresh->Button118->Click();
    EXPECT_EQ(fresh->VEHICLEDATA->Text(), record);
    // The anchor and the escaped dot limit the comparison to these three names, leaving out
    // controls whose names merely begin the same way.
    const QString controls = QStringLiteral("^(VIN|VHT|VPST)\\.");
    EXPECT_EQ(SnapshotDiff(Lines(*form, controls), Lines(*fresh, controls)), QString());

    // A VIN outside "A".."Z" and "0".."9" is emptied when decoded.
    form->VIN->SetText(QStringLiteral("xta21099043456789"));
    // The other window still holds the upper-case VIN decoded above, so an empty box proves that
    // decoding cleared it and did not just skip it. The type in the same record is still accepted.
    fresh->VEHICLEDATA->SetText(form->VEHICLEDATA->Text());
    fresh->Button118->Click();
    EXPECT_EQ(fresh->VIN->Text(), QString());
    EXPECT_EQ(fresh->VHT->ItemIndex(), 6);
}

}   // namespace
