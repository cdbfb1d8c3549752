// Pictures of the device-record list with a few records, one selected, in
// both languages, for review (scripts/screenshots).
#include "common/shots_fixture.h"
#include "config/recordtable.h"
#include "vcl/vcl.h"

namespace {

class RecordListShots : public ShotsTest<WindowTest> {};

TEST_F(RecordListShots, RecordListScreenshots)
{
    // The table is shared and outlives this test, so it is emptied first to keep other records out
    // of the pictures, and again at the end to leave none behind.
    ClearRecordTable(*RecordTable);
    const char* records[] = {
        "1234567:\tPASSWORD=Ab12Cd34;\tTELNUM=+79001234567;\tPIN=0000;\tPERIODWR=30;\tPERIODSEND=60;",
        "2000001:\tVERSION=FENX-12.10;\tPASSWORD=Zz99Yy88;\tPERIODWR=45;\tIP=10.0.0.1;",
        "0004711:\tVERSION=DURM-9.3;\tPASSWORD=Qw12Er34;\tAPN=internet;",
    };
    for (const char* text : records) {
        int serial = 0;
        // The serial number stands before the colon of the record text, so it is read from there
        // and not listed twice.
        ScanC(text, "%d:", &serial);
        InsertRecord(*RecordTable, InitDeviceRecord(serial, text, false, "Ab12Cd34", QString()));
    }
    form->ShowClick(nullptr);
    form->List->SetItemIndex(2);
    // The handler is called by hand after the index is set, so the window treats the third row as
    // clicked.
    form->ListClick(nullptr);

    InEachLanguage([&](const QString& tag) {
        QCoreApplication::processEvents();
        EXPECT_TRUE(form->Panel79->grab().save(QStringLiteral("%1/Panel79_records_%2.png").arg(shotFolder, tag)));
    });
    ClearRecordTable(*RecordTable);
}

} // namespace
