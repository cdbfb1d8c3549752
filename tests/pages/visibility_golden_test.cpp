// Golden files of what each firmware boundary, model and hardware bit changes
// in the window. Each section is the snapshot difference one step of a rule
// makes, so a reviewer holds it beside the rule's table. ZD_UPDATE_GOLDEN=1
// rewrites the files; a changed file is reviewed before it is committed.
#include "core/frame/gpsconfform.h"
#include "core/frame/snapshot_form.h"
#include "common/goldenfile.h"
#include "vcl/dialogs_fake.h"

#include <QDir>
#include <QSet>
#include <gtest/gtest.h>

namespace {

QString GoldenPath(const char* name)
{
    return QStringLiteral(ZD_TEST_SOURCE_DIR "/golden/") + QString::fromUtf8(name);
}

// Compares the lines with the golden file, or writes them when asked to.
void ExpectGolden(const char* name, const QStringList& lines)
{
    ExpectGoldenFile(GoldenPath(name), lines);
}

void Section(QStringList& out, const QString& title, const QStringList& before, const QStringList& after)
{
    out << QStringLiteral("# ") + title;
    const QString diff = SnapshotDiff(before, after);
    if (!diff.isEmpty())
        out << diff.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The window without the log, which every rule writes to.
QStringList Snapshot(const TGpsConfForm& f)
{
    QStringList lines = FormSnapshot(f);
    lines.removeIf([](const QString& l) {
        return l.startsWith(QLatin1String("HistoryMemo.")) || l.startsWith(QLatin1String("StatusBar."));
    });
    return lines;
}

void Firmware(TGpsConfForm& f, int32_t fw)
{
    f.FProfile.FirmwareNumber = fw;
    f.UpdateVersionPanelsClick(nullptr);
}

// Every firmware number at which a gate of the firmware rule opens or closes.
const int32_t kBoundaries[] = {
    21,   30,   33,   36,   37,   40,   42,   50,   52,   53,   55,   56,   57,   71,   72,   730,  950,
    951,  966,  970,  980,  990,  992,  1011, 1012, 1020, 1022, 1023, 1030, 1034, 1040, 1041, 1043, 1044,
    1045, 1051, 1060, 1061, 1062, 1063, 1064, 1100, 1113, 1114, 1121, 1130, 1131, 1132, 1141, 1143, 1144,
    1145, 1146, 1147, 1149, 1160, 1161, 1163, 1164, 1165, 1180, 1185, 1200, 1210, 1212, 1213, 1214, 1215,
    1216, 1217, 1218, 1219, 1232, 1233, 1236, 1251, 1255, 1270, 1271, 1272, 1276, 1278, 1282, 1284, 1285,
};

TEST(VisibilityGolden, EachFirmwareBoundary)
{
    TScopedDialogs dialogs;
    TGpsConfForm form;
    form.LanguageBoxChange(&form);
    const QSet<int32_t> boundaries(std::begin(kBoundaries), std::end(kBoundaries));
    QStringList out;
    for (int32_t b : kBoundaries) {
        Firmware(form, b - 1);
        const QStringList below = Snapshot(form);
        Firmware(form, b);
        const QStringList at = Snapshot(form);
        Section(out, QStringLiteral("%1 against %2").arg(b).arg(b - 1), below, at);
        if (boundaries.contains(b + 1))
            continue;
        Firmware(form, b + 1);
        const QStringList above = Snapshot(form);
        EXPECT_TRUE(above == at) << "nothing changes just above " << b << ":\n"
                                 << SnapshotDiff(at, above).toStdString();
    }
    ExpectGolden("firmware_boundaries.txt", out);
}

TEST(VisibilityGolden, ModelsAndSerialRange)
{
    TScopedDialogs dialogs;
    // Each on a window of its own: a model that hides a page leaves it to
    // the next terminal's mode handlers to show again.
    const auto identified = [](const char* version, bool serialRangeA = false) {
        TGpsConfForm form;
        form.LanguageBoxChange(&form);
        form.FProfile.SerialRangeA = serialRangeA;
        EXPECT_TRUE(form.IdentifyTerminal(version)) << version;
        return Snapshot(form);
    };
    QStringList out;
    TGpsConfForm stored;
    stored.LanguageBoxChange(&stored);
    const QStringList fresh = Snapshot(stored);
    const QStringList junt = identified("JUNT-12.84;");
    Section(out, QStringLiteral("JUNT-12.84; against the stored window"), fresh, junt);
    for (const char* version : {"BRIX-12.84;", "CORV-12.84;", "DURM-12.84;", "FENX-12.84;", "GORT-12.84;",
                                "HEXL-12.84;"})
        Section(out, QStringLiteral("%1 against JUNT-12.84;").arg(QString::fromUtf8(version)), junt,
                identified(version));
    Section(out, QStringLiteral("serial range A against JUNT-12.84;"), junt, identified("JUNT-12.84;", true));
    ExpectGolden("models.txt", out);
}

TEST(VisibilityGolden, EachHardwareBit)
{
    TScopedDialogs dialogs;
    // A fresh window each: a reduced board hides pages that only the next
    // terminal's firmware rule and mode handlers show again.
    const auto identified = [](uint32_t word, int32_t fw = 1300) {
        TGpsConfForm form;
        form.LanguageBoxChange(&form);
        form.FProfile.HardwareGated = true;
        Firmware(form, fw);
        form.FProfile.HardwareMask = word;
        form.UpdateHardwarePanelClick(nullptr);
        return Snapshot(form);
    };
    QStringList out;
    const QStringList none = identified(0);
    for (int bit : {0, 1, 2, 3, 4, 5, 6, 9, 10, 11, 14, 25, 29, 30, 31})
        Section(out, QStringLiteral("bit %1 against none, firmware 1300").arg(bit), none, identified(1u << bit));
    // Below 12.10 the CAN interface and inputs 7 and 8 count only by their bits.
    const QStringList none1209 = identified(0, 1209);
    for (int bit : {0, 3})
        Section(out, QStringLiteral("bit %1 against none, firmware 1209").arg(bit), none1209, identified(1u << bit, 1209));
    const QStringList all = identified(~(1u << 25));
    Section(out, QStringLiteral("every bit but 25 against none"), none, all);
    Section(out, QStringLiteral("every bit against every bit but 25"), all, identified(0xFFFFFFFFu));
    ExpectGolden("hardware_bits.txt", out);
}

} // namespace

namespace {

// What connecting and reading one terminal does to the pages: the version,
// from 9.10 on the hardware word, and the CAN mode the read leaves chosen.
void Connect(TGpsConfForm& f, const char* version, uint32_t word)
{
    ASSERT_TRUE(f.IdentifyTerminal(version)) << version;
    if (f.FFirmwareNumber >= 910) {
        f.FHardwareGated = true;
        f.FHardwareMask = word;
        f.UpdateHardwarePanelClick(nullptr);
    }
    f.CANMODEClick(nullptr);
}

// Lines that may differ after earlier terminals, each for its reason.
bool DeclaredDifference(const QString& line)
{
    static const char* const prefixes[] = {
        // Which page is in front, and so which pages are behind it, moves
        // when the front page is hidden.
        "PageControl1.ActivePage=",
        // The pages of the RS-232 modes follow the mode chosen; the stored
        // window shows them all until a firmware without the mode hides them.
        "TabSheet54.", "TabSheet57.", "TreeView1.Node[Расширенный вид|RS232|RS232 ИГЛА].",
        "TreeView1.Node[Расширенный вид|RS232|RS232 Iridium].",
        // Items cut away and added back carry the firmware's texts.
        "RS232MODE.Items=",
        // An old terminal's protection level; every read sets it again.
        "SuperLevel.Caption=",
    };
    for (const char* p : prefixes)
        if (line.startsWith(QString::fromUtf8(p)))
            return true;
    return line.startsWith(QLatin1String("TabSheet")) && line.contains(QLatin1String(".Visible="));
}

QStringList WithoutDeclared(QStringList lines)
{
    lines.removeIf(DeclaredDifference);
    return lines;
}

TEST(VisibilitySequence, AnEarlierTerminalLeavesNothingBehind)
{
    TScopedDialogs dialogs;
    struct Terminal {
        const char* version;
        uint32_t word;
    };
    const Terminal newest{"HEXL-12.84;", 0xE0000C7Fu};
    const Terminal sequences[][2] = {
        {{"DURM-9.50;", 0}, {"JUNT-10.40;", 0}},
        {{"BRIX-3.5;", 0}, {"FENX-11.45;", 0x0000003Fu}},
        {{"JUNT-12.84;", 0xFFFFFFFFu}, {"GORT-11.49;", 0}},
    };
    TGpsConfForm alone;
    alone.LanguageBoxChange(&alone);
    Connect(alone, newest.version, newest.word);
    const QStringList expected = WithoutDeclared(Snapshot(alone));
    for (const auto& earlier : sequences) {
        TGpsConfForm form;
        form.LanguageBoxChange(&form);
        Connect(form, newest.version, newest.word);
        for (const Terminal& t : earlier)
            Connect(form, t.version, t.word);
        Connect(form, newest.version, newest.word);
        const QStringList got = WithoutDeclared(Snapshot(form));
        EXPECT_TRUE(got == expected) << "after " << earlier[0].version << " and " << earlier[1].version << ":\n"
                                     << SnapshotDiff(expected, got).toStdString();
    }
}

} // namespace
