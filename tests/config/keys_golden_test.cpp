// The decoder's keys of inputs, buses, outputs and events as a whole: a rich
// text of every key decoded into a fresh window against a reviewed golden
// file, a text of every key at an odd value, and the registry rows built.
#include "config/decoderkeys_form.h"
#include "core/frame/snapshot_form.h"
#include "common/goldenfile.h"
#include "keys_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <set>

namespace {

// Every key of the block, with values a terminal writes.
const char* const kRichText =
    "INPFLAGS1=1,1,0,1,B,0,0,0,0;\r\nINPFLAGS2=0,0,1,0,C,1,0,0,0;\r\nINPFLAGS3=1,0,0,0,F,0,0,0,0;\r\n"
    "INPFLAGS4=0,1,1,1,A,1,0,0,0;\r\nMODEAD1=d;\r\nTUNECAN=y;\r\nMODEAD2=a;\r\nMODEANALOG=v;\r\nALEVEL1=900;\r\n"
    "ALEVEL2=800;\r\nPERIODUSR1=8;\r\nPERIODUSR2=63;\r\nPOROG1=500;\r\nPOROG2=1023;\r\nCANSPEED=500,125000;\r\n"
    "CANIRMASPEED=1000;\r\nEGTSOLDGOST=1;\r\nBLEADVMASK=t;\r\nCPALIAS1=Office;\r\nCPALIAS2=(null);\r\n"
    "CPALIAS3=\xD1\xEA\xEB\xE0\xE4;\r\nCPTELNUM1=+79001110001;\r\nCPTELNUM2=(null);\r\nCPTELNUM3=+79001110003;\r\n"
    "RADIUS1=150;\r\nRADIUS2=30000000;\r\nRADIUS3=2000;\r\nCONTROLPOINT1=554612345,N,373012345,E;\r\n"
    "CONTROLPOINT2=100000,S,1000000,W;\r\nCONTROLPOINT3=599999999,N,1795999999,E;\r\n"
    "CONTROLFLAGS1=1,0,0,0,1,0,0,1,30,2,3;\r\nCONTROLFLAGS2=0,1,1,0,0,1,1,0,0,0;\r\n"
    "CONTROLFLAGS3=1,1,1,1,1,1,1,1,9999,6,6;\r\nSPEEDPOROG=90.5;\r\nACCELPOROG=0.35;\r\nSPEEDFLAGS=1,0,0;\r\n"
    "ACCELFLAGS=0,1,0;\r\nLLSADDR=1,2,255,4,5,6,7,8;\r\nBLEADDR=-1,1,2,3,4,5,6,7;\r\nLLSPERIOD=600,60;\r\n"
    "CANCOMMON=18FEF100,18FEEE00,FFFFFFFF,18FEE900,18FEFC00,18FEE500,18FEC100,18FEF200;\r\n"
    "CANFUEL=18FEFC00,FFFFFFFF,1,2,3,4;\r\nCANNEW=18FD0900,0,18FEEA00,18FEE000,18FEF500;\r\n"
    "CANNOVA=18FEF000,0,18FEF400,FE6C00,0,0;\r\nCANWEIGHT=18FEEA00,18FEEA01,FFFFFFFF,0,1,2,3,4,5,6;\r\n"
    "COMPACT=1,36,0,0,0;\r\nCANADD=18FEF100,1,FFFFFFFF,0,18FEE900,2,1,0;\r\nCANPERIOD=30;\r\n"
    "TEMPADDR=28FF12345678,0,FFFFFFFFFFFF,1,0,0,0,0;\r\nIBUTTOUT=Y,N;\r\nIBUTTMODE=2,2;\r\nTEMPPERIOD=120;\r\n"
    "ONLYTEMP=Y;\r\nPERIODROAMING=600;\r\nROAMINGMODE=R;\r\nGLONASSMODE=3;\r\nRPMFILTER=3;\r\n"
    "IBUTTADDR=1A2B3C4D5E6F,0,0,FFFFFFFFFFFF;\r\nNOSENDSMS=1,1;\r\nSPEEDOUT=1,0;\r\nNOMOVEOUTSET=1,0,0,1;\r\n"
    "TELSMS5=+79002220005;\r\nTELSMS6=(null);\r\nTELSMS7=\xFF\xFF\xFF;\r\nTELSMS8=+79002220008;\r\nINALIAS5=Door;\r\n"
    "INALIAS6=(null);\r\nINALIAS7=Hood;\r\nINALIAS8=Trunk;\r\nINPFLAGS5=1,1,1,0,B,0,0,0,0;\r\n"
    "INPFLAGS6=0,0,0,1,F,1,0,0,0;\r\nINPFLAGS7=1,0,0,0,C,0,0,0,0;\r\nINPFLAGS8=0,1,0,0,A,1,0,0,0;\r\n"
    "PERIODCOUNT56=60;\r\nPERIODCOUNT78=120;\r\nSMSFORMAT=%LAT %LON %SPD;\r\nRASHPERIOD=30;\r\n"
    "RASHFLAGS=1,0,0,0,0,0,0,0;\r\nDPALIAS1=Base;\r\nDPALIAS2=(null);\r\nDPALIAS3=Field;\r\nDPTELNUM1=+79003330001;\r\n"
    "DPTELNUM2=(null);\r\nDPTELNUM3=+79003330003;\r\nDPRADIUS1=0;\r\nDPRADIUS2=0;\r\nDPRADIUS3=500;\r\n"
    "DPFLAGS1=1,0,1,0,1,0,1,0,10,1,2,3,4;\r\nDPFLAGS2=0,1,0,1,0,1,0,1,20,9,10;\r\n"
    "DPFLAGS3=1,1,0,0,0,0,1,1,30,12,0,0,6;\r\nIRIDIUMIMEI=300234010123450;\r\nGONETSATNUM=(null);\r\n"
    "EVENTTELNUM1=+79004440001;\r\nEVENTTELNUM2=(null);\r\nEVENTTELNUM3=+79004440003;\r\nEVENTTELNUM4=+79004440004;\r\n"
    "EVENTTELNUM5=+79004440005;\r\nEVENTTELNUM6=+79004440006;\r\nEVENTTELNUM7=+79004440007;\r\n"
    "EVENTTELNUM8=+79004440008;\r\nEVENTALIAS1=(null);\r\nEVENTALIAS2=Roam;\r\nEVENTALIAS3=(null);\r\n"
    "EVENTALIAS4=Accel;\r\nEVENTALIAS5=(null);\r\nEVENTALIAS6=(null);\r\nEVENTALIAS7=Rpm1;\r\nEVENTALIAS8=(null);\r\n"
    "EVENTFLAGS1=1,0,1,0,0,1,0,0,0,0;\r\nEVENTFLAGS2=0,1,0,1,0,0,0,0,0,0;\r\nEVENTFLAGS3=1,1,0,0,1,0,0,0,0,0;\r\n"
    "EVENTFLAGS4=0,0,1,1,0,1,0,0,0,0;\r\nEVENTFLAGS5=1,0,0,0,1,1,0,0,0,0;\r\nEVENTFLAGS6=0,1,1,0,0,0,0,0,0,0;\r\n"
    "EVENTFLAGS7=1,1,1,1,1,1,0,0,0,0;\r\nEVENTFLAGS8=0,0,0,0,0,1,0,0,0,0;\r\n"
    "FREQCONF=60,10,1.5,3000,9000,1,0,5000,0,1;\r\nVOCONF=F,120;\r\nAPNROAMING=\"roam.apn\",\"ru\",\"pw\";\r\n"
    "MAINDOMAIN=main.example;\r\nMODEM2MAINDOMAIN=(null);\r\nCANCAR1=CANTUNE=1,2,3;\r\nCANCAR2=CANTUNE2=4;\r\n"
    "CANCAR3=CANTUNE3=5;\r\nCANCAR4=CANTUNE4=6;\r\nCANCAR5=CANTUNE5=7;\r\nCANCAR6=CANTUNE6=8;\r\nCANCAR7=CANTUNE7=9;\r\n"
    "RESDOMAIN=res.example;\r\nMODEM2RESDOMAIN=\xFF\xFF;\r\nPARALLELDOMAIN=par.example;\r\n485SPEED=9600;\r\n"
    "PPADDR=1,2,3;\r\nPPPERIOD=60;\r\n";

// Every key at an empty, negative, too long, out of range or cut value.
const char* const kOddText =
    "INPFLAGS1=;\r\nINPFLAGS2=-1,-1,-1,-1,;\r\nINPFLAGS3=99999999999999999999;\r\nINPFLAGS4=,,,,,,;\r\nMODEAD1=;\r\n"
    "TUNECAN=;\r\nMODEAD2=-;\r\nMODEANALOG=2;\r\nALEVEL1=;\r\nALEVEL2=-1;\r\nPERIODUSR1=;\r\nPERIODUSR2=-63;\r\n"
    "POROG1=-5;\r\nPOROG2=99999999999;\r\nCANSPEED=;\r\nCANIRMASPEED=-1;\r\nEGTSOLDGOST=;\r\nBLEADVMASK=;\r\n"
    "CPALIAS1=;\r\nCPALIAS2=\xFF;\r\nCPALIAS3=A very long point name indeed;\r\nCPTELNUM1=;\r\nCPTELNUM2=-1;\r\n"
    "CPTELNUM3=(null);\r\nRADIUS1=;\r\nRADIUS2=-5;\r\nRADIUS3=99999999999;\r\nCONTROLPOINT1=;\r\n"
    "CONTROLPOINT2=1,N,2;\r\nCONTROLPOINT3=-1,X,-1,Y;\r\nCONTROLFLAGS1=;\r\nCONTROLFLAGS2=1,1,1,1,1,1,1,1;\r\n"
    "CONTROLFLAGS3=-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1;\r\nSPEEDPOROG=-1;\r\nACCELPOROG=-1;\r\nSPEEDFLAGS=1,1;\r\n"
    "ACCELFLAGS=;\r\nLLSADDR=-1,-1,-1,-1,-1,-1,-1;\r\nBLEADDR=;\r\nLLSPERIOD=-1;\r\nCANCOMMON=;\r\n"
    "CANFUEL=1,2,3,4,5;\r\nCANNEW=;\r\nCANNOVA=1,2,3,4;\r\nCANWEIGHT=Z;\r\nCOMPACT=-1,0,999,-36;\r\n"
    "CANADD=1,1,1,1,1,1,1;\r\nCANPERIOD=;\r\nTEMPADDR=;\r\nIBUTTOUT=Y;\r\nIBUTTMODE=-1;\r\nTEMPPERIOD=;\r\n"
    "ONLYTEMP=;\r\nPERIODROAMING=;\r\nROAMINGMODE=;\r\nGLONASSMODE=;\r\nRPMFILTER=;\r\nIBUTTADDR=1,2,3;\r\n"
    "NOSENDSMS=;\r\nSPEEDOUT=1;\r\nNOMOVEOUTSET=1,1,1;\r\nTELSMS5=;\r\nTELSMS6=\xFF;\r\nTELSMS7=;\r\nTELSMS8=(null);\r\n"
    "INALIAS5=;\r\nINALIAS6=(null);\r\nINALIAS7=\xFF;\r\nINALIAS8=;\r\nINPFLAGS5=;\r\nINPFLAGS6=x;\r\nINPFLAGS7=-9;\r\n"
    "INPFLAGS8=1,1,1,1,1,1,1,1,1,1,1,1;\r\nPERIODCOUNT56=;\r\nPERIODCOUNT78=-1;\r\nSMSFORMAT=;\r\nRASHPERIOD=;\r\n"
    "RASHFLAGS=1;\r\nDPALIAS1=;\r\nDPALIAS2=(null);\r\nDPALIAS3=\xFF;\r\nDPTELNUM1=;\r\nDPTELNUM2=(null);\r\n"
    "DPTELNUM3=;\r\nDPRADIUS1=;\r\nDPRADIUS2=-1;\r\nDPRADIUS3=99999999999;\r\nDPFLAGS1=;\r\nDPFLAGS2=1,1,1,1,1,1,1,1,1,1;\r\n"
    "DPFLAGS3=-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1;\r\nIRIDIUMIMEI=;\r\nGONETSATNUM=\xFF;\r\nEVENTTELNUM1=;\r\n"
    "EVENTTELNUM2=(null);\r\nEVENTTELNUM3=;\r\nEVENTTELNUM4=;\r\nEVENTTELNUM5=;\r\nEVENTTELNUM6=;\r\nEVENTTELNUM7=;\r\n"
    "EVENTTELNUM8=;\r\nEVENTALIAS1=;\r\nEVENTALIAS2=(null);\r\nEVENTALIAS3=;\r\nEVENTALIAS4=;\r\nEVENTALIAS5=;\r\n"
    "EVENTALIAS6=;\r\nEVENTALIAS7=;\r\nEVENTALIAS8=;\r\nEVENTFLAGS1=;\r\nEVENTFLAGS2=1;\r\nEVENTFLAGS3=1,1;\r\n"
    "EVENTFLAGS4=1,1,1;\r\nEVENTFLAGS5=1,1,1,1;\r\nEVENTFLAGS6=1,1,1,1,1;\r\nEVENTFLAGS7=;\r\nEVENTFLAGS8=-1,-1,-1,-1,-1,-1;\r\n"
    "FREQCONF=1,2,3;\r\nVOCONF=;\r\nAPNROAMING=;\r\nMAINDOMAIN=;\r\nMODEM2MAINDOMAIN=\xFF;\r\nCANCAR1=;\r\n"
    "CANCAR2=;\r\nCANCAR3=;\r\nCANCAR4=;\r\nCANCAR5=;\r\nCANCAR6=;\r\nCANCAR7=;\r\nRESDOMAIN=;\r\n"
    "MODEM2RESDOMAIN=(null);\r\nPARALLELDOMAIN=;\r\n485SPEED=;\r\nPPADDR=;\r\nPPPERIOD=\xFF;\r\n";

// ZD_TEST_SOURCE_DIR has to be defined by the build as a string literal, because it is joined to
// "/golden/" at compile time. A name passed here is a plain file name inside that directory.
QString GoldenPath(const char* name)
{
    return QStringLiteral(ZD_TEST_SOURCE_DIR "/golden/") + QString::fromUtf8(name);
}

// The lines a decode changed, in their new state; compared with the golden
// file, or written to it with ZD_UPDATE_GOLDEN=1 for review.
void ExpectGolden(const char* name, const QStringList& before, const QStringList& after)
{
    // Lines are compared as whole texts, wherever they stand in the snapshot. If the old state
    // holds A=1 and B=2 and the new one A=1 and B=3, only B=3 is kept. A control that ends up as
    // it began leaves no trace, so the golden file lists effects and not every control that was
    // written.
    const QSet<QString> old(before.begin(), before.end());
    // A list and not a set, so the changed lines keep the snapshot's order and the golden file
    // reads the same from run to run. The prefixes skipped below end in a dot, which limits them
    // to those two controls and spares others whose names merely begin alike.
    QStringList changed;
    // The log is checked by the tests themselves; it also holds start-up
    // lines that differ from machine to machine.
    for (const QString& line : after)
        if (!old.contains(line) && !line.startsWith(QLatin1String("HistoryMemo.")) &&
            !line.startsWith(QLatin1String("StatusBar.")))
            changed << line;
    ExpectGoldenFile(GoldenPath(name), changed);
}

// Collects the registry keys that begin a line of the text. A key must follow a line break or open
// the text, because some keys are the tail of others: RADIUS1 also occurs inside DPRADIUS1, and
// MAINDOMAIN inside MODEM2MAINDOMAIN, and neither place may count as the shorter key. New records
// in the two texts therefore have to start on a line of their own, or they will not be found.
std::set<std::string> KeysOf(const char* text)
{
    std::set<std::string> keys;
    // The second test covers the first record, which has no line break before it; rfind from
    // position 0 can match only at the very start.
    for (const TDecoderKey& row : DecoderKeysInputs())
        if (std::string(text).find(std::string("\n") + row.Key) != std::string::npos ||
            std::string(text).rfind(row.Key, 0) == 0)
            keys.insert(row.Key);
    return keys;
}

using KeysGolden = KeysTest;

// A registry row may exist with an empty Apply, and this test fails as long as one does. It needs
// no window, so it is a plain TEST without the fixture.
TEST(KeysRegistry, EveryKeyOfInputsBusesOutputsAndEventsIsBuilt)
{
    // The names are gathered instead of stopping at the first, so that one failure prints the
    // whole list of such keys.
    std::vector<std::string> notBuilt;
    for (const TDecoderKey& row : DecoderKeysInputs())
        if (!row.Apply)
            notBuilt.push_back(row.Key);
    EXPECT_EQ(notBuilt, std::vector<std::string>());
}

// Keeps the golden tests below complete. A row added to the registry without a record in both
// texts fails here, where otherwise its key would simply never be decoded by them.
TEST(KeysRegistry, TheTwoTextsHoldEveryKeyOfTheBlock)
{
    // KeysOf returns a set, so equal sizes also require that no two rows share a key: a repeated
    // one would count twice here and once there.
    const size_t all = std::size(DecoderKeysInputs());
    EXPECT_EQ(KeysOf(kRichText).size(), all);
    EXPECT_EQ(KeysOf(kOddText).size(), all);
}

// Of all the keys in the text, few run a page handler, and the list pins both which ones and their
// order. TUNECAN=y gives CanTuneCheckClick, CANSPEED gives CANSPEEDChange and 485SPEED gives
// speed485Change. A key that starts or stops running a handler fails here even if the controls end
// up the same.
TEST_F(KeysGolden, ARichTextOfEveryKeyFillsAFreshWindow)
{
    // Must be taken before the decode, since the golden file holds only the difference between the
    // two snapshots.
    const QStringList before = FormSnapshot(*form);
    const QStringList handlers = Decode(kRichText);
    EXPECT_EQ(handlers, (QStringList{"CanTuneCheckClick", "CANSPEEDChange", "RecordsCleanClick",
                                     "TEMPERPERIODChange", "speed485Change"}));
    ExpectGolden("keys_inputs.txt", before, FormSnapshot(*form));
}

// Odd values after a rich text: whatever a key cannot read leaves what the
// rich text put there, and nothing is logged but the unreadable driving event.
TEST_F(KeysGolden, OddValuesApplyWholeOrNotAtAll)
{
    // The rich text goes first so that the controls hold real values that a wrongly applied odd
    // value would visibly replace. The snapshot follows it, so the golden file shows only what the
    // odd text changed.
    Decode(kRichText);
    const QStringList before = FormSnapshot(*form);
    // Counted after the rich text, so its own log lines do not matter. In the odd text EVENTFLAGS2
    // to EVENTFLAGS5 have one to four fields and EVENTFLAGS1 and EVENTFLAGS7 are empty, all
    // shorter than the six an event needs, yet the count may grow by one line only, the one for
    // EVENTFLAGS6.
    const int lines = LogLines();
    Decode(kOddText);
    EXPECT_EQ(LogLines(), lines + 1);
    // The logged record is the key with its value after an exclamation mark, without the closing
    // semicolon; the newest line is at index 0 of the log.
    EXPECT_EQ(LastLog(), "!EVENTFLAGS6=1,1,1,1,1");
    ExpectGolden("keys_inputs_odd.txt", before, FormSnapshot(*form));
}

} // namespace
