// The read table's blocks 123 to 246: which blocks a terminal is asked, the
// step between blocks 147 and 148, and that the decoder knows every key read.
#include "config/decoderkeys_form.h"
#include "core/frame/gpsconfform.h"
#include "frame/frame_fixture.h"
#include "transfer/readtable.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

// The shift is done on an unsigned 32-bit value, so Bit(31) is well defined; n must stay within 0
// to 31.
constexpr uint32_t Bit(int n) { return uint32_t(1) << n; }
// Every option the gates test: CAN, RS-485, voice, inputs 7-8, second SIM,
// GLONASS, Wi-Fi, SD card, second modem, Bluetooth, cameras, SSL.
constexpr uint32_t kAllOptions = Bit(0) | Bit(1) | Bit(2) | Bit(3) | Bit(4) | Bit(6) | Bit(10) | Bit(11) | Bit(14) |
                                 Bit(29) | Bit(30) | Bit(31);
// Bit 25 is deliberately absent from kAllOptions, so the "all options" cases describe a full board
// and a case adds kReduced when it wants the reduced one.
constexpr uint32_t kReduced = Bit(25);

// The blocks from..to whose gate holds, as "123,125,127-130".
std::string SentBlocks(const TTerminalProfile& profile, int from, int to)
{
    // A runStart of 0 means that no run is open. Block numbers here start at 123, so 0 can't
    // collide with a real block.
    std::string out;
    int runStart = 0;
    int runEnd = 0;
    // Closes the open run and appends it in the shortest form the expected strings use: one block
    // as "123", two neighbours as "162,163", three or more as "127-130". With no run open it does
    // nothing, so it may be called before the first block and when nothing was sent, which leaves
    // an empty string.
    auto flush = [&] {
        if (runStart == 0)
            return;
        if (!out.empty())
            out += ",";
        out += std::to_string(runStart);
        if (runEnd > runStart)
            out += (runEnd == runStart + 1 ? "," : "-") + std::to_string(runEnd);
        runStart = 0;
    };
    for (const TReadRow& row : ReadRows123to246()) {
        if (row.Block < from || row.Block > to || !row.Sent(profile))
            continue;
        // A run grows only when the next sent row is exactly one block higher, so this relies on
        // the rows coming in ascending order. The wire order test below checks that order. For
        // sent blocks 123, 125, 127, 128, 129 and 130 the result is "123,125,127-130".
        if (runStart != 0 && row.Block == runEnd + 1) {
            runEnd = row.Block;
            continue;
        }
        flush();
        runStart = runEnd = row.Block;
    }
    // A run is normally written when a later block breaks it. The last run has no such block, so
    // without this call it would be lost.
    flush();
    return out;
}

// Want is compared as text with the output of SentBlocks, so a pair of neighbours must be written
// with a comma and an empty string means that no block in the range is sent. RangeA has a default,
// so just the case that needs it names it.
struct TGateCase {
    const char* Name;
    int32_t Firmware;
    uint32_t Mask;
    int From;
    int To;
    const char* Want;
    bool RangeA = false;
};

} // namespace

TEST(ReadTableLate, BlocksAskedFollowFirmwareHardwareAndSerialRange)
{
    // Firmware is the version without its dot: 12.84 is 1284, and 7.3 is 73. Most groups put cases
    // on both sides of a limit, so a gate moved by one version fails. For example, 10.22 gives
    // "146,147" and 10.23 gives "146-148", which fixes the start of block 148 at 1023. When a gate
    // changes, change both neighbours of its limit.
    const TGateCase cases[] = {
        // Whole terminals.
        {"12.84 all options", 1284, kAllOptions, 123, 246, "123-246"},
        {"12.84 word 0", 1284, 0, 123, 246,
         "123,125,127,135-140,142-160,162,163,165-167,170-173,178,179,186,187,191,192,194,197,199-228,241-246"},
        {"12.84 reduced board", 1284, kReduced, 123, 246, "123,125,127,138,144,163,165-167,170-172,186,241-246"},
        {"13.00 reduced board, every option", 1300, kAllOptions | kReduced, 123, 246,
         "123-134,138,144,163,165-168,170-172,174-177,186,241-246"},
        {"11.45 all options", 1145, kAllOptions, 123, 246, "123-185"},
        {"10.45 all options", 1045, kAllOptions, 123, 246, "123-169,174-177"},
        {"9.10 all options", 910, kAllOptions, 123, 246, "168,169,174-177"},
        {"7.3 word 0", 73, 0, 123, 246, ""},
        {"firmware 50", 50, 0, 123, 246, ""},
        // SIM cards.
        {"9.50", 950, kAllOptions, 123, 134, ""},
        {"9.51 without a second SIM", 951, kAllOptions & ~Bit(4), 123, 134, "123,125,127"},
        {"9.51 with a second SIM", 951, Bit(4), 123, 134, "123-134"},
        // CAN present by its bit, or by firmware 12.10 on.
        {"10.00 without CAN", 1000, kAllOptions & ~Bit(0), 135, 143, "136-138,141"},
        {"10.00 with CAN", 1000, kAllOptions, 135, 143, "135-143"},
        {"12.10 word 0", 1210, 0, 135, 143, "135-140,142,143"},
        // iButton mode and SMS format.
        {"10.11", 1011, kAllOptions, 146, 148, "146"},
        {"10.12", 1012, kAllOptions, 146, 148, "146,147"},
        {"10.22", 1022, kAllOptions, 146, 148, "146,147"},
        {"10.23", 1023, kAllOptions, 146, 148, "146-148"},
        {"10.23 reduced board", 1023, kAllOptions | kReduced, 146, 148, ""},
        // Order 285 and the parallel server on two firmware lines.
        {"10.39", 1039, kAllOptions, 163, 163, "163"},
        {"10.40", 1040, kAllOptions, 163, 163, ""},
        {"10.42", 1042, kAllOptions, 163, 163, ""},
        {"10.43", 1043, kAllOptions, 163, 163, "163"},
        {"10.99", 1099, 0, 165, 172, "165-167,170-172"},
        {"11.00", 1100, 0, 165, 172, ""},
        {"11.13", 1113, 0, 165, 172, ""},
        {"11.14", 1114, 0, 165, 172, "165-167"},
        {"11.21", 1121, 0, 165, 172, "165-167,170-172"},
        {"11.13 with RS-485", 1113, Bit(1), 164, 164, "164"},
        {"11.12 with RS-485", 1112, Bit(1), 164, 164, ""},
        // SSL and cameras at any firmware.
        {"6.0 SSL and cameras", 60, Bit(30) | Bit(31), 168, 169, "168,169"},
        {"6.0 SSL and cameras, reduced board", 60, Bit(30) | Bit(31) | kReduced, 168, 169, "168"},
        // Wi-Fi at any firmware, also on a reduced board.
        {"6.0 Wi-Fi, reduced board", 60, Bit(10) | kReduced, 173, 215, "174-177"},
        {"12.84 without Wi-Fi", 1284, kAllOptions & ~Bit(10), 174, 177, ""},
        // RS-232 skipped on serial range A.
        {"12.84 range A", 1284, kAllOptions, 178, 179, "", true},
        // Radio tags, card reader, alarm on two firmware lines.
        {"10.99 with RS-485", 1099, Bit(1), 173, 187, "173,180,186,187"},
        {"11.00 with RS-485", 1100, Bit(1), 173, 187, ""},
        {"11.29 with RS-485", 1129, Bit(1), 173, 187, ""},
        {"11.30 with RS-485", 1130, Bit(1), 173, 187, "173"},
        {"11.32 with RS-485", 1132, Bit(1), 173, 187, "173,178-180"},
        {"11.46 with RS-485", 1146, Bit(1), 173, 187, "173,178-187"},
        {"11.46 without RS-485", 1146, 0, 173, 187, "173,178,179,186,187"},
        // SD card.
        {"11.62 with SD", 1162, Bit(11), 188, 190, "188"},
        {"11.63 with SD", 1163, Bit(11), 188, 190, "188,190"},
        {"11.63 without SD", 1163, 0, 188, 190, ""},
        // Differential corrections, Bluetooth, tachograph.
        {"12.09", 1209, 0, 192, 194, "192,194"},
        {"12.10", 1210, 0, 192, 194, ""},
        {"12.11", 1211, 0, 192, 194, ""},
        {"12.12", 1212, 0, 192, 194, "192"},
        {"12.12 with Bluetooth", 1212, Bit(29), 192, 194, "192,193"},
        {"12.13", 1213, 0, 192, 194, "192,194"},
        // STRUNA+, dispensers, RS-232 format, MODBUS commands.
        {"12.14 without RS-485", 1214, 0, 195, 198, "197"},
        {"12.14 with RS-485", 1214, Bit(1), 195, 198, "195-198"},
        {"11.90 with RS-485", 1190, Bit(1), 195, 198, "198"},
        {"11.84 with RS-485", 1184, Bit(1), 195, 198, ""},
        // Inputs, driving quality, IGLA, MVAM from their firmware on.
        {"12.15", 1215, 0, 199, 215, "199-209"},
        {"12.16", 1216, 0, 199, 215, "199-213"},
        {"12.19", 1219, 0, 199, 215, "199-215"},
        {"12.84 reduced board, every option", 1284, kAllOptions | kReduced, 173, 215, "174-177,186"},
        // CAN states and car profiles.
        {"11.90 with CAN", 1190, Bit(0), 216, 223, "216-222"},
        {"11.90 without CAN", 1190, 0, 216, 223, ""},
        {"12.00 with CAN", 1200, Bit(0), 216, 223, ""},
        {"12.29 with CAN", 1229, Bit(0), 216, 223, ""},
        {"12.30", 1230, 0, 216, 223, "216"},
        {"12.31", 1231, 0, 216, 223, "216-222"},
        {"12.72", 1272, 0, 216, 223, "216-222"},
        {"12.73", 1273, 0, 216, 223, "216-223"},
        {"11.90 with CAN, reduced board", 1190, Bit(0) | kReduced, 216, 223, ""},
        // Second modem.
        {"12.54 with second modem", 1254, Bit(14), 224, 240, "224-240"},
        {"12.54 without second modem", 1254, 0, 229, 240, ""},
        {"12.53 with second modem", 1253, Bit(14), 229, 240, ""},
        {"12.84 second modem, reduced board", 1284, Bit(14) | kReduced, 229, 240, ""},
        // The last blocks from their firmware on, on any board.
        {"12.54", 1254, kReduced, 241, 246, ""},
        {"12.55", 1255, kReduced, 241, 246, "241"},
        {"12.83", 1283, kReduced, 241, 246, "241-245"},
        {"12.84", 1284, kReduced, 241, 246, "241-246"},
    };
    for (const TGateCase& c : cases) {
        TTerminalProfile p;
        p.FirmwareNumber = c.Firmware;
        p.HardwareMask = c.Mask;
        p.SerialRangeA = c.RangeA;
        // These blocks test their bits as they stand, gated or not.
        for (bool gated : {false, true}) {
            // Want is the same for both passes, so a row here that began to depend on
            // HardwareGated would fail in one of them, and the message says which.
            p.HardwareGated = gated;
            EXPECT_EQ(SentBlocks(p, c.From, c.To), c.Want) << c.Name << (gated ? ", gated" : ", not gated");
        }
    }
}

TEST(ReadTableLate, EveryBlockIsOneDecoderQueryInWireOrderWithAKeyTheDecoderApplies)
{
    const auto rows = ReadRows123to246();
    // The count is 246 - 123 + 1 = 124. It is checked first because the loop below would pass
    // without testing anything on an empty table.
    ASSERT_EQ(rows.size(), 124u);
    const auto& keys = DecoderKeys();
    for (size_t i = 0; i < rows.size(); ++i) {
        const TReadRow& row = rows[i];
        // Tying the block number to the index catches a gap, a duplicate and a swap alike: index 0
        // must be block 123 and index 123 must be block 246.
        EXPECT_EQ(row.Block, int(123 + i));
        const std::string query = row.Query;
        // The size is tested first, so front() and back() are not reached on an empty string. The
        // assertion ends the test on a malformed query, because the substr below subtracts 2 from
        // an unsigned size, which would wrap on a shorter one.
        ASSERT_TRUE(query.size() > 2 && query.front() == 'G' && query.back() == '$') << query;
        EXPECT_EQ(row.Rule, TReadRule::Decoder) << query;
        EXPECT_EQ(row.Apply, nullptr) << query;
        EXPECT_EQ(row.Maximum, 999) << query;
        for (const char* line : {row.StepRu, row.StepEn, row.ErrorRu, row.ErrorEn})
            EXPECT_TRUE(line && *line) << query;
        // Drops the leading G and the closing $ and adds the equals sign with which decoder keys
        // end, so a query GABC$ is looked up as "ABC=". The lookup compares the whole key, so a
        // longer key with the same beginning doesn't count.
        const std::string key = query.substr(1, query.size() - 2) + "=";
        const auto known =
            std::find_if(keys.begin(), keys.end(), [&](const TDecoderKey& k) { return key == k.Key; });
        // This has to stop the test, since known is dereferenced on the next line and must not be
        // the end iterator.
        ASSERT_NE(known, keys.end()) << key;
        EXPECT_NE(known->Apply, nullptr) << key << " is not decoded";
    }
}

class IButtonModeAfterRead : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // The settings are written before the form is constructed, so they are in place by the
        // time it starts up.
        WriteQuietSettings();
        form = std::make_unique<TGpsConfForm>();
        form->show();
        form->FCurrentDevice.Serial = -1;
    }

    std::unique_ptr<TGpsConfForm> form;
};

TEST_F(IButtonModeAfterRead, OnlyBlock147HasTheStepAndItDropsTheCardModeBefore1022)
{
    // Stays null if block 147 is absent or has no step, and the assertion after the loop then
    // stops the test before the pointer is called.
    TReadAfter after = nullptr;
    for (const TReadRow& row : ReadRows123to246()) {
        if (row.Block == 147)
            after = row.After;
        else
            EXPECT_EQ(row.After, nullptr) << row.Block;
    }
    ASSERT_NE(after, nullptr);

    struct TCase {
        int32_t Firmware;
        TRadioButton* Selected;
        TRadioButton* Want;
    };
    // 1021 and 1022 are the two sides of the limit for the card mode. The last two cases show that
    // older firmware loses just that mode: switching and constant stay selected at 1015.
    const TCase cases[] = {
        {1015, form->ButtonCARD, form->ButtonConstant},
        {1021, form->ButtonCARD, form->ButtonConstant},
        {1022, form->ButtonCARD, form->ButtonCARD},
        {1015, form->ButtonSwitching, form->ButtonSwitching},
        {1015, form->ButtonConstant, form->ButtonConstant},
    };
    for (const TCase& c : cases) {
        // The step is handed only the form and a null second argument, so the firmware must be set
        // on the form before the call.
        form->FFirmwareNumber = c.Firmware;
        c.Selected->SetChecked(true);
        after(*form, nullptr);
        const std::string context = std::to_string(c.Firmware) + " " + c.Selected->objectName().toStdString();
        // All three buttons are checked, not just the wanted one, so a step that selected the new
        // mode but left the old one selected would fail.
        for (TRadioButton* b : {form->ButtonConstant, form->ButtonSwitching, form->ButtonCARD})
            EXPECT_EQ(b->Checked(), b == c.Want) << context << ": " << b->objectName().toStdString();
        // The switch runs the mode's click handler: a held card no longer
        // blocks the output pulses, and the indication is off.
        EXPECT_EQ(form->IBUTTOUT1->Enabled(), c.Want != form->ButtonCARD) << context;
        // Together the two controls tell the modes apart. A card kept at 1022 leaves IBUTTOUT1
        // disabled and CHIBUTTOUT1 enabled, a card dropped at 1015 gives the reverse, and
        // switching leaves both enabled.
        EXPECT_EQ(form->CHIBUTTOUT1->Enabled(), c.Want != form->ButtonConstant) << context;
    }
}
