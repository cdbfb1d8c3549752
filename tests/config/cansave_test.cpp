// Saving the CAN settings alone: the records of each CAN mode against golden
// files, the values as they stand in the edits, the name rule, and a value
// that would split its record.
#include "config/configfiles_form.h"
#include "config/configfiles_fixture.h"
#include "config/savetable.h"
#include "vcl/grids.h"

#include <QBuffer>
#include <QFileInfo>

namespace {

// The file's bytes against a golden file, or the golden file rewritten from
// them when ZD_UPDATE_GOLDEN=1 (a changed file is reviewed before it is
// committed).
void ExpectGoldenBytes(const char* name, const QByteArray& bytes)
{
    const QString path = QStringLiteral(ZD_TEST_SOURCE_DIR "/golden/") + name;
    if (qEnvironmentVariableIntValue("ZD_UPDATE_GOLDEN") == 1) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return;
    }
    EXPECT_EQ(FileBytes(path).toStdString(), bytes.toStdString()) << path.toStdString();
}

} // namespace

class CanSaveTest : public ConfigFilesTest {
protected:
    // Saves under the name given to the dialog; the bytes of the file written.
    QByteArray Save(const QString& chosen, const QString& written)
    {
        dialogs->SaveAnswers = {chosen};
        MarkLog();
        form->ButtonSaveCANClick(form->ButtonSaveCAN);
        return FileBytes(written);
    }

    // One row of the CAN extension grid in use, so its record carries a block.
    void FillExtensionRow()
    {
        TStringGrid& grid = *form->CANEXTGRID;
        const char* cells[] = {"18FEF100", "FFFF", "8", "1", "2"};
        for (int col = 1; col <= 5; ++col)
            grid.SetCells(col, 1, cells[col - 1]);
    }
};

TEST_F(CanSaveTest, SimpleModeWritesTheStateRecordsTheFreeParametersAndTheExtension)
{
    form->CANMODE->SetItemIndex(0);
    form->ActiveCan->SetChecked(true);
    form->CanSimpleCheck->SetChecked(false);
    SetControlText(*form, "ID_PARAM03", "18FEE000");
    SetControlText(*form, "TYPE_PARAM03", "2");
    FillExtensionRow();
    const QByteArray saved = Save(dir.filePath("can"), dir.filePath("can.zqc"));
    ExpectGoldenBytes("can_save_simple.zqc", saved);
    EXPECT_EQ(saved.count("\r\n"), 4);
    EXPECT_EQ(NewLog(), Joined({"Сохранение конфигурационного файла " + dir.filePath("can.zqc"),
                                          "CANACTIVE=1;", "TUNECAN=1;",
                                          QString::fromLatin1(saved.split('\r')[2].mid(1))}));
    EXPECT_TRUE(saved.split('\n')[3].startsWith("CANEXT=") && !saved.split('\n')[3].startsWith("CANEXT=;"));
}

TEST_F(CanSaveTest, ProtocolModeWritesEightRecordsWithTheEditsAsTheyStand)
{
    form->ActiveCan->SetChecked(false);
    form->CanSimpleCheck->SetChecked(true);
    form->CANMODE->SetItemIndex(1); // unticks the simple setup: TUNECAN=1
    ASSERT_EQ(form->CANMODE->ItemIndex(), 1);
    ASSERT_FALSE(form->CanSimpleCheck->Checked());
    form->CANSPEED->SetItemIndex(3);
    form->CAN2SPEED->SetText("fast");           // not a number: 250000
    SetControlText(*form, "ID_RPM", "");         // an empty field between its commas
    SetControlText(*form, "COEFF_OIL", " 0,5 "); // as typed, not reformatted
    SetControlText(*form, "START_DISCRET10", "63");
    const QByteArray saved = Save(dir.filePath("can.zqc"), dir.filePath("can.zqc"));
    ExpectGoldenBytes("can_save_protocol.zqc", saved);
    const QList<QByteArray> lines = saved.split('\n');
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[2], "CANSPEED=500,250000;\r");
    EXPECT_EQ(NewLogLines().size(), 1 + 7) << "every record but the extension is logged";

    // The records load back into the pages.
    SetControlText(*form, "START_DISCRET10", "0");
    SetControlText(*form, "CAN2SPEED", "1");
    LoadConfigFile(*form, dir.filePath("can.zqc"), TConfigFileLoader::Chosen);
    EXPECT_EQ(Text("START_DISCRET10"), "63");
    EXPECT_EQ(Text("CAN2SPEED"), "250000");
}

// The second bus speed is a decimal number in the CAN file and in the full
// save alike; anything else is 250000.
TEST_F(CanSaveTest, SecondBusSpeedIsADecimalNumberInBothSaves)
{
    const struct {
        const char* Text;
        const char* Record;
    } cases[] = {
        {"125000", "CANSPEED=250,125000;"},
        {" 125000 ", "CANSPEED=250,125000;"},
        {"-1", "CANSPEED=250,-1;"},
        {"0x10", "CANSPEED=250,250000;"},
        {"$10", "CANSPEED=250,250000;"},
        {"1e3", "CANSPEED=250,250000;"},
        {"", "CANSPEED=250,250000;"},
    };
    form->CANMODE->SetItemIndex(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        SetControlText(*form, "CAN2SPEED", c.Text);
        const QList<QByteArray> canFile = Save(dir.filePath("can"), dir.filePath("can.zqc")).split('\n');
        ASSERT_GE(canFile.size(), 3);
        EXPECT_EQ(canFile[2].toStdString(), std::string(c.Record) + "\r");

        QBuffer full;
        full.open(QIODevice::WriteOnly);
        WriteFullSaveEntries(*form, full);
        EXPECT_TRUE(full.data().contains("\r\n" + QByteArray(c.Record) + "\r\n")) << c.Record;
    }
}

TEST_F(CanSaveTest, NameRuleAndCancel)
{
    Save(dir.filePath("can.ZQC"), {});
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("can.ZQC.zqc")));
    Save(dir.filePath("b.zqc"), {});
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("b.zqc")));

    const QStringList before = QDir(dir.path()).entryList(QDir::Files);
    Save(QString(), {});
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before);
    EXPECT_TRUE(NewLogLines().isEmpty());
}

TEST_F(CanSaveTest, AValueThatWouldSplitItsRecordIsLeftOutAndNamed)
{
    form->CANMODE->SetItemIndex(1);
    SetControlText(*form, "MASK_FUEL", "FF;CANACTIVE=0");
    SetControlText(*form, "TYPE_PARAM10", "1$");
    const QByteArray saved = Save(dir.filePath("split"), dir.filePath("split.zqc"));
    EXPECT_FALSE(saved.contains("CANTUNEMAIN="));
    EXPECT_FALSE(saved.contains("CANTUNEOTHER="));
    EXPECT_TRUE(saved.contains("\r\nCANTUNECOMMON="));
    EXPECT_TRUE(saved.contains("\r\nCANEXT="));
    EXPECT_TRUE(NewLogLines().contains("CANTUNEMAIN не сохранён: в значении есть разделитель записи"));
    EXPECT_TRUE(NewLogLines().contains("CANTUNEOTHER не сохранён: в значении есть разделитель записи"));
}

TEST_F(CanSaveTest, AFileThatCannotBeWrittenIsKeptAndNamedInTheLog)
{
    const QString taken = dir.filePath("taken.zqc");
    ASSERT_TRUE(QDir().mkpath(taken));
    Save(taken, {});
    EXPECT_EQ(LastLogLine(), QString("Ошибка сохранения файла " + taken).toStdString());
    EXPECT_TRUE(QFileInfo(taken).isDir());
}
