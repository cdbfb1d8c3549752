// Golden files of what each firmware boundary, model and hardware bit changes
// in the window. Each section is the snapshot difference one step of a rule
// makes, so a reviewer holds it beside the rule's table. ZD_UPDATE_GOLDEN=1
// rewrites the files; a changed file is reviewed before it is committed.
#include "core/frame/gpsconfform.h"
#include "core/frame/snapshot_form.h"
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
    const QString path = GoldenPath(name);
    if (qEnvironmentVariableIntValue("ZD_UPDATE_GOLDEN") == 1) {
        QDir().mkpath(QFileInfo(path).path());
        QString error;
        ASSERT_TRUE(WriteSnapshotFile(path, lines, &error)) << error.toStdString();
        return;
    }
    QString error;
    const std::optional<QStringList> golden = ReadSnapshotFile(path, &error);
    ASSERT_TRUE(golden) << error.toStdString();
    EXPECT_EQ(*golden, lines) << name << ":\n" << SnapshotDiff(*golden, lines).toStdString();
}

void Section(QStringList& out, const QString& title, const QStringList& before, const QStringList& after)
{
    out << QStringLiteral("# ") + title;
    const QString diff = SnapshotDiff(before, after);
    if (!diff.isEmpty())
        out << diff.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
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
    const QSet<int32_t> boundaries(std::begin(kBoundaries), std::end(kBoundaries));
    QStringList out;
    for (int32_t b : kBoundaries) {
        Firmware(form, b - 1);
        const QStringList below = FormSnapshot(form);
        Firmware(form, b);
        const QStringList at = FormSnapshot(form);
        Section(out, QStringLiteral("%1 against %2").arg(b).arg(b - 1), below, at);
        if (boundaries.contains(b + 1))
            continue;
        Firmware(form, b + 1);
        EXPECT_EQ(FormSnapshot(form), at) << "nothing changes just above " << b << ":\n"
                                          << SnapshotDiff(at, FormSnapshot(form)).toStdString();
    }
    ExpectGolden("firmware_boundaries.txt", out);
}

TEST(VisibilityGolden, ModelsAndSerialRange)
{
    TScopedDialogs dialogs;
    TGpsConfForm form;
    const QStringList fresh = FormSnapshot(form);
    QStringList out;
    ASSERT_TRUE(form.IdentifyTerminal("JUNT-12.84;"));
    const QStringList junt = FormSnapshot(form);
    Section(out, QStringLiteral("JUNT-12.84; against the stored window"), fresh, junt);
    for (const char* version : {"BRIX-12.84;", "CORV-12.84;", "DURM-12.84;", "FENX-12.84;", "GORT-12.84;",
                                "HEXL-12.84;"}) {
        ASSERT_TRUE(form.IdentifyTerminal(version));
        Section(out, QStringLiteral("%1 against JUNT-12.84;").arg(QString::fromUtf8(version)), junt, FormSnapshot(form));
        ASSERT_TRUE(form.IdentifyTerminal("JUNT-12.84;"));
        ASSERT_EQ(FormSnapshot(form), junt) << version << " left something behind";
    }
    form.FProfile.SerialRangeA = true;
    form.UpdateVersionPanelsClick(nullptr);
    Section(out, QStringLiteral("serial range A against JUNT-12.84;"), junt, FormSnapshot(form));
    ExpectGolden("models.txt", out);
}

TEST(VisibilityGolden, EachHardwareBit)
{
    TScopedDialogs dialogs;
    TGpsConfForm form;
    const auto identify = [&form](uint32_t word) {
        Firmware(form, 1300);
        form.FProfile.HardwareGated = true;
        form.FProfile.HardwareMask = word;
        form.UpdateHardwarePanelClick(nullptr);
        return FormSnapshot(form);
    };
    QStringList out;
    const QStringList none = identify(0);
    for (int bit : {0, 1, 2, 3, 4, 5, 6, 9, 10, 11, 14, 25, 29, 30, 31})
        Section(out, QStringLiteral("bit %1 against none, firmware 1300").arg(bit), none, identify(1u << bit));
    const QStringList all = identify(~(1u << 25));
    Section(out, QStringLiteral("every bit but 25 against none"), none, all);
    Section(out, QStringLiteral("every bit against every bit but 25"), all, identify(0xFFFFFFFFu));
    ExpectGolden("hardware_bits.txt", out);
}

} // namespace
