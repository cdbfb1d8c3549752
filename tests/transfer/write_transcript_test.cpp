// What a write sends, command by command, for named terminals, and the backup
// file it leaves, compared with reviewed golden files.
#include "transfer/write_fixture.h"
#include "config/recordtable.h"

namespace {

struct TranscriptCase {
    const char* name;
    int firmware;
    uint32_t hardware;
    bool gated;
    uint32_t lockMask;
};

void PrintTo(const TranscriptCase& c, std::ostream* out)
{
    *out << c.name;
}

class WriteTranscript : public WriteTest, public ::testing::WithParamInterface<TranscriptCase> {};

TEST_P(WriteTranscript, CommandsAsSent)
{
    const TranscriptCase& c = GetParam();
    Attach(c.firmware, c.hardware, c.gated);
    form->FInternalGlonass = (c.hardware >> 6) & 1;
    ParameterLockMask = c.lockMask;
    form->WriteDeviceConfig(0);
    ASSERT_TRUE(Logged("Data is successfully written to the device 0250000 for 0 sec."))
        << LogLines().join('\n').toStdString();
    std::string text;
    for (const std::string& command : Sent())
        text += Shown(command) + "\n";
    ExpectGolden((std::string(c.name) + ".txt").c_str(), text);
}

INSTANTIATE_TEST_SUITE_P(WriteEngine, WriteTranscript,
                         ::testing::Values(TranscriptCase{"write_all_options_1284", 1284, 0xFDFFFFFFu, true, 0},
                                           TranscriptCase{"write_reduced_board_1284", 1284, 0x02000000u, true, 0},
                                           TranscriptCase{"write_server_locked_1284", 1284, 0xFDFFFFFFu, true, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WriteTest, BackupFileOfAWriteAndOfAnAbortedOne)
{
    Attach(1284, 1u << 25, true);
    form->Alias->SetText("Car1");
    form->WriteDeviceConfig(0);
    ExpectGolden("backup_reduced_board.zqc", BackupBytes().toStdString());

    // The terminal refuses the sending period: the file ends where the write stopped.
    NextCase();
    Attach(1284, 1u << 25, true);
    form->Alias->SetText("Car1");
    form->Edit2->SetText("60");
    terminal.Terminal().SetOverride("PERIODSEND=60;\r", "PERIODSEND=61;", -1);
    form->WriteDeviceConfig(0);
    ExpectGolden("backup_aborted.zqc", BackupBytes().toStdString());
}

// The device record a finished write leaves in the database: the serial, the
// firmware, every accepted answer, the program and the comment, one field a
// line in the golden file; its password is the terminal's.
TEST_F(WriteTest, DeviceRecordOfAWrite)
{
    ClearRecordTable(*RecordTable);
    Attach(1284, 1u << 25, true);
    SetText("Comment", "Bus 12");
    form->WriteDeviceConfig(0);
    const int at = FindRecordBySerial(*RecordTable, 250000);
    ASSERT_GE(at, 0);
    const VornField1& record = *RecordTable->Items[size_t(at)];
    EXPECT_EQ(record.Password, "Abcd2345");
    std::string fields;
    for (const QByteArray& field : QByteArray::fromStdString(record.Text).split('\t'))
        fields += Shown(field.toStdString()) + "\n";
    ExpectGolden("record_reduced_board.txt", fields);

    // An aborted write stores nothing.
    NextCase();
    ClearRecordTable(*RecordTable);
    Attach(1284, 1u << 25, true);
    form->Edit2->SetText("60");
    terminal.Terminal().SetOverride("PERIODSEND=60;\r", "PERIODSEND=61;", -1);
    form->WriteDeviceConfig(0);
    EXPECT_EQ(RecordTable->Count, 0);
}

} // namespace
