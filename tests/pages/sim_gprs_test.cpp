// The SIM and GPRS pages, the operator presets of "operators.ini" and the
// simple view's mirror: the write button's rule, the roaming copies, the keys
// that leave a preset, the presets and their file, and both directions of the
// mirror with the number of change handlers each edit sets off.
#include "core/frame/gpsconfform.h"
#include "core/services/inifile.h"
#include "core/services/programdir.h"
#include "frame/frame_fixture.h"
#include "pages/operatorpresets.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

#include <QTest>

namespace {

class SimPages : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        WriteQuietSettings();
        QFile::remove(ProgramPath("operators.ini"));
        form = std::make_unique<TGpsConfForm>();
        form->FLanguage = 1;
        form->OperatorReadClick(nullptr);
    }
    QString Log() const { return form->HistoryMemo->Lines().Text(); }
    // A user's choice in a list: the index, then the list's change event.
    static void Choose(TComboBox* list, int index)
    {
        list->SetItemIndex(index);
        if (list->OnChange)
            list->OnChange(list);
    }
    // A key typed into a field (the edit inside a labelled edit).
    static void Type(TLabeledEdit* field, char key) { QTest::keyClick(field->Edit(), key); }

    // Counts the change handlers the twins run from now on.
    void CountMirrorRuns()
    {
        form->Edit1Change(nullptr); // as start-up leaves the twins: equal
        static const char* const names[] = {
            "WriteMethod", "Edit1",   "Edit2",     "OperatorList", "ip",        "port",       "Edit6",  "DOMAIN",
            "PIN",         "TelNum",  "SIM2PIN",   "SIM2TelNum",   "SIM2OperatorList", "SIM2Edit2", "Alias",
            "WriteMethod1", "Edit11", "Edit21",    "OperatorList1", "ip1",      "port1",      "Edit61", "DOMAIN1",
            "PIN1",        "TelNum_1", "SIM2PIN1", "SIM2TelNum_1", "SIM2OperatorList1", "SIM2Edit21", "Alias1",
            "Apn",         "User",    "Password",  "USSD",
        };
        for (const char* name : names) {
            QObject* c = form->FindControl(QLatin1String(name));
            TNotifyEvent* event = nullptr;
            if (auto* e = qobject_cast<TEdit*>(c))
                event = &e->OnChange;
            else if (auto* l = qobject_cast<TLabeledEdit*>(c))
                event = &l->OnChange;
            else if (auto* b = qobject_cast<TComboBox*>(c))
                event = &b->OnChange;
            ASSERT_NE(event, nullptr) << name;
            const TNotifyEvent old = *event;
            *event = [this, old](TObject* s) {
                ++runs;
                if (old)
                    old(s);
            };
        }
        runs = 0;
    }

    std::unique_ptr<TGpsConfForm> form;
    int runs = 0;
};

TEST_F(SimPages, WriteButtonRule)
{
    struct Case {
        const char* ip;
        const char* pin;
        const char* password;
        bool enabled;
    } cases[] = {
        {"192.168.1.1", "1234", "12345678", true},
        {"192.168.1.256", "1234", "12345678", false},
        {"192.168.1", "1234", "12345678", false},
        {"10.0.0.1abc", "1234", "12345678", true}, // text after the fourth number does not count
        {"192.168.1.1", "123", "12345678", false},
        {"192.168.1.1", "12345", "12345678", true},
        {"192.168.1.1", "1234", "1234567", false},
        {"192.168.1.1", "1234", "123456789", false},
        {"", "1234", "12345678", false},
    };
    for (const Case& c : cases) {
        form->ip->SetText(c.ip);
        form->PIN->SetText(c.pin);
        form->Edit6->SetText(c.password);
        EXPECT_EQ(form->Button5->Enabled(), c.enabled) << c.ip << " " << c.pin << " " << c.password;
    }
    // the second SIM's PIN ticks the simple view's box, emptied it unticks it
    form->SIM2PIN->SetText("1");
    EXPECT_TRUE(form->EnableSim2->Checked());
    EXPECT_TRUE(form->SIM2PIN1->Enabled());
    form->SIM2PIN->SetText("");
    EXPECT_FALSE(form->EnableSim2->Checked());
    EXPECT_FALSE(form->SIM2PIN1->Enabled());
}

TEST_F(SimPages, RoamingFollowsHomeUntilSetApart)
{
    form->RoamApnBox->SetChecked(true);
    form->RoamApnBox->SetChecked(false);
    form->Apn->SetText("home.apn");
    form->User->SetText("u");
    EXPECT_EQ(form->RoamApn->Text(), "home.apn");
    EXPECT_EQ(form->RoamUser->Text(), "u");
    EXPECT_FALSE(form->RoamApn->Enabled());

    form->RoamApnBox->SetChecked(true);
    EXPECT_TRUE(form->RoamApn->Enabled());
    form->RoamApn->SetText("roam.apn");
    form->RoamPassword->SetText("rp");
    form->Apn->SetText("home2");
    EXPECT_EQ(form->RoamApn->Text(), "roam.apn");
    form->RoamApnBox->SetChecked(false);
    EXPECT_EQ(form->RoamApn->Text(), "home2");
    EXPECT_EQ(form->RoamPassword->Text(), form->Password->Text());

    form->SIM2RoamApnBox->SetChecked(true);
    form->SIM2RoamApn->SetText("x");
    form->SIM2RoamApnBox->SetChecked(false);
    form->SIM2Apn->SetText("sim2.apn");
    EXPECT_EQ(form->SIM2RoamApn->Text(), "sim2.apn");
    EXPECT_FALSE(form->SIM2RoamApn->Enabled());

    form->ROAMINGMODE->SetChecked(true);
    form->ROAMINGMODE->SetChecked(false);
    EXPECT_FALSE(form->Edit3->Enabled());
    form->ROAMINGMODE->SetChecked(true);
    EXPECT_TRUE(form->Edit3->Enabled());
    form->RESSERV->SetChecked(true);
    EXPECT_TRUE(form->RESDOMAIN->Enabled());
    form->RESSERV->SetChecked(false);
    EXPECT_FALSE(form->RESIP->Enabled());
}

TEST_F(SimPages, TypedAccessPointLeavesItsOwnPreset)
{
    Choose(form->OperatorList, 1);
    Choose(form->SIM2OperatorList, 1);
    form->ComboBox14->SetItemIndex(1);
    const int other = form->FOperatorPresetCount;

    struct Case {
        const char* field;
        TComboBox* list;
    } cases[] = {
        {"SIM2Apn", form->SIM2OperatorList},  {"SIM2Password", form->SIM2OperatorList},
        {"MODEM2APNAPN", form->ComboBox14},   {"MODEM2APNUSER", form->ComboBox14},
        {"MODEM2APNPASS", form->ComboBox14},  {"USSD", form->OperatorList},
        {"RoamUser", form->OperatorList},
    };
    for (const Case& c : cases) {
        TComboBox* lists[] = {form->OperatorList, form->SIM2OperatorList, form->ComboBox14};
        for (TComboBox* l : lists)
            l->SetItemIndex(1);
        Type(form->FindControl<TLabeledEdit>(c.field), 'x');
        for (TComboBox* l : lists)
            EXPECT_EQ(l->ItemIndex(), l == c.list ? other : 1) << c.field << " " << l->Name().toStdString();
    }
    // the typed value survives the next edit on the simple view
    form->OperatorList->SetItemIndex(1);
    Choose(form->OperatorList, 1);
    Type(form->Password, 'z');
    EXPECT_EQ(form->OperatorList1->ItemIndex(), other);
    const QString typed = form->Password->Text();
    form->Edit21->SetText("77");
    EXPECT_EQ(form->Password->Text(), typed);

    // another layout: the key is dropped and logged, the list keeps its preset
    form->OperatorList->SetItemIndex(2);
    QTest::sendKeyEvent(QTest::Press, form->Apn->Edit(), Qt::Key(0x0424), QString::fromUtf8("ф"), Qt::NoModifier);
    EXPECT_EQ(form->OperatorList->ItemIndex(), 2);
    EXPECT_TRUE(Log().contains("Illegal layout"));
}

TEST_F(SimPages, PresetButtons)
{
    form->Button15->click();
    EXPECT_EQ(form->Edit2->Text(), "60");
    EXPECT_EQ(form->Edit21->Text(), "60");
    EXPECT_EQ(form->Edit3->Text(), "21600");
    EXPECT_TRUE(form->ROAMINGMODE->Checked());
    EXPECT_TRUE(form->Edit3->Enabled());
    form->Button7->click();
    EXPECT_EQ(form->Edit21->Text(), "120");
    form->WriteMethod->SetItemIndex(0);
    form->StaticBox->SetChecked(false);
    form->Button13->click();
    EXPECT_EQ(form->WriteMethod->ItemIndex(), 1);
    EXPECT_TRUE(form->StaticBox->Checked());
    EXPECT_EQ(form->Edit1->Text(), "10");
    EXPECT_EQ(form->Edit11->Text(), "10");
    EXPECT_EQ(form->ADAPTIVESENS->Text(), "100");
    form->Button4->click();
    EXPECT_EQ(form->Edit11->Text(), "5");
}

TEST_F(SimPages, OperatorsFileOnFirstStart)
{
    const QString path = ProgramPath("operators.ini");
    const TIniFile ini(path);
    ASSERT_TRUE(ini.Loaded());
    EXPECT_EQ(ini.ReadInteger("COMMON", "OperatorsNum", 0), 4);
    EXPECT_EQ(ini.ReadString("OPERATOR2", "NAME", ""), QString::fromUtf8("Билайн"));
    EXPECT_EQ(ini.ReadString("OPERATOR2", "USER", ""), "dorvack");
    EXPECT_EQ(ini.ReadString("OPERATOR3", "APN", ""), "internet");
    EXPECT_EQ(ini.ReadString("OPERATOR4", "USSD", ""), "*100#");
    EXPECT_TRUE(FileBytes(path).contains("NAME=\xcc\xd2\xd1")); // "МТС" in Windows-1251
    const QStringList want = {QString::fromUtf8("МТС"), QString::fromUtf8("Билайн"), QString::fromUtf8("Мегафон"),
                              "Tele2", "other"};
    for (TComboBox* list : {form->OperatorList, form->OperatorList1, form->SIM2OperatorList,
                            form->SIM2OperatorList1, form->ComboBox14}) {
        EXPECT_EQ(list->Items().ToStringList(), want) << list->Name().toStdString();
        EXPECT_EQ(list->ItemIndex(), -1);
    }
    Choose(form->OperatorList, 2);
    EXPECT_EQ(form->Apn->Text(), "internet");
    EXPECT_EQ(form->User->Text(), "");
    EXPECT_EQ(form->Password->Text(), "");
    EXPECT_EQ(form->USSD->Text(), "*100#");
    EXPECT_EQ(form->RoamApn->Text(), "internet");
    EXPECT_EQ(form->apnapn->Text(), "internet");
    // "other" changes no field but still refreshes the simple view
    form->Apn->SetText("mine");
    Choose(form->OperatorList, 4);
    EXPECT_EQ(form->Apn->Text(), "mine");
    EXPECT_EQ(form->OperatorList1->ItemIndex(), 4);
    EXPECT_FALSE(Log().contains("operators from file"));
}

TEST_F(SimPages, OperatorsFileAsWritten)
{
    const QString path = ProgramPath("operators.ini");
    struct Case {
        QByteArray file;
        QStringList names;
        const char* logged;
    } cases[] = {
        {"[COMMON]\r\nOperatorsNum=2\r\n[OPERATOR1]\r\nNAME=A\r\nAPN=a\r\n[OPERATOR2]\r\nNAME=B\r\nUSER=b\r\n",
         {"A", "B", "other"}, "2 operators from file"},
        // a section missing within the count gives an empty preset
        {"[COMMON]\r\nOperatorsNum=2\r\n[OPERATOR1]\r\nNAME=A\r\n", {"A", "", "other"}, "2 operators from file"},
    };
    for (const Case& c : cases) {
        WriteFile("operators.ini", c.file);
        form->HistoryMemo->Lines().Clear();
        form->OperatorReadClick(nullptr);
        EXPECT_EQ(form->OperatorList->Items().ToStringList(), c.names);
        EXPECT_EQ(form->FOperatorPresetCount, c.names.size() - 1);
        EXPECT_TRUE(Log().contains(c.logged)) << Log().toStdString();
        EXPECT_TRUE(Log().contains(path)) << Log().toStdString();
        EXPECT_EQ(FileBytes(path), c.file); // a readable file is not rewritten
    }
    // the second preset of the file fills SIM 2, and the second modem's list has it too
    Choose(form->SIM2OperatorList, 1);
    EXPECT_EQ(form->SIM2Apn->Text(), "");
    EXPECT_EQ(form->ComboBox14->Items().Count(), 3);
}

// Each operator list applies the preset of its chosen item to its own fields
// through its change event; "other" fills nothing. The second modem's list
// then composes its record list with the preset's access point.
TEST_F(SimPages, EachOperatorListAppliesTheChosenPresetOfTheFile)
{
    WriteFile("operators.ini", "[COMMON]\r\nOperatorsNum=4\r\n"
                               "[OPERATOR1]\r\nNAME=A\r\nAPN=a1\r\nUSER=u1\r\nPASSWORD=p1\r\n"
                               "[OPERATOR2]\r\nNAME=B\r\nAPN=a2\r\nUSER=u2\r\nPASSWORD=p2\r\n"
                               "[OPERATOR3]\r\nNAME=C\r\nAPN=a3\r\nUSER=u3\r\nPASSWORD=p3\r\n"
                               "[OPERATOR4]\r\nNAME=D\r\nAPN=a4\r\nUSER=u4\r\nPASSWORD=p4\r\n");
    form->OperatorReadClick(nullptr);
    struct Case {
        TComboBox* list;
        TLabeledEdit* apn;
        TLabeledEdit* user;
        TLabeledEdit* password;
    } cases[] = {
        {form->OperatorList, form->Apn, form->User, form->Password},
        {form->SIM2OperatorList, form->SIM2Apn, form->SIM2User, form->SIM2Password},
        {form->ComboBox14, form->MODEM2APNAPN, form->MODEM2APNUSER, form->MODEM2APNPASS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list->Name().toStdString());
        Choose(c.list, 3);
        EXPECT_EQ(c.apn->Text(), "a4");
        EXPECT_EQ(c.user->Text(), "u4");
        EXPECT_EQ(c.password->Text(), "p4");
        c.apn->SetText("mine");
        Choose(c.list, 4);
        EXPECT_EQ(c.apn->Text(), "mine");
        EXPECT_EQ(c.user->Text(), "u4");
        Choose(c.list, 0);
        EXPECT_EQ(c.apn->Text(), "a1");
    }
    // The second modem's list keeps its choice after its fields changed.
    Choose(form->ComboBox14, 3);
    EXPECT_EQ(form->ComboBox14->ItemIndex(), 3);
    EXPECT_TRUE(form->ListBox2Modem->Items().ToStringList().contains(R"(MODEM2APN="a4","u4","p4";)"));
}

TEST_F(SimPages, DamagedOperatorsFile)
{
    const QString path = ProgramPath("operators.ini");
    for (const QByteArray& count : {QByteArray("abc"), QByteArray("0"), QByteArray("-3"), QByteArray("")}) {
        WriteFile("operators.ini", "\x01\x02 noise line\r\n[COMMON]\r\nOperatorsNum=" + count +
                                       "\r\n[OPERATOR2]\r\nNAME=Old\r\n[OPERATOR9]\r\nNAME=Kept\r\n[OTHER]\r\nKey=1\r\n");
        form->HistoryMemo->Lines().Clear();
        form->OperatorReadClick(nullptr);
        EXPECT_TRUE(Log().contains("holds no operator count")) << count.toStdString();
        EXPECT_EQ(form->FOperatorPresetCount, 4);
        const TIniFile ini(path);
        EXPECT_EQ(ini.ReadInteger("COMMON", "OperatorsNum", 0), 4);
        EXPECT_EQ(ini.ReadString("OPERATOR2", "NAME", ""), QString::fromUtf8("Билайн"));
        EXPECT_EQ(ini.ReadString("OPERATOR9", "NAME", ""), "Kept");
        EXPECT_EQ(ini.ReadString("OTHER", "Key", ""), "1");
        EXPECT_TRUE(FileBytes(path).startsWith("\x01\x02 noise line\r\n"));
    }

    // a count far too large is cut, with a line that says so
    QByteArray big = "[COMMON]\r\nOperatorsNum=5000000\r\n[OPERATOR1000]\r\nNAME=Last\r\n";
    WriteFile("operators.ini", big);
    form->HistoryMemo->Lines().Clear();
    form->OperatorReadClick(nullptr);
    EXPECT_EQ(form->FOperatorPresetCount, MaxOperatorPresets);
    EXPECT_EQ(form->OperatorList->Items()[MaxOperatorPresets - 1], "Last");
    EXPECT_TRUE(Log().contains("is above 1000")) << Log().toStdString();
}

TEST(OperatorPresets, Matching)
{
    const std::vector<TOperatorPreset> presets = DefaultOperatorPresets();
    ASSERT_EQ(presets.size(), 4u);
    struct Case {
        QString apn, user, password;
        int index;
    } cases[] = {
        {presets[1].Apn, "dorvack", "dorvack", 1},
        {presets[1].Apn, "dorvack", "other", 4},
        {"internet", "", "", 2},
        {"internet", "x", "", 4},
        {"", "", "", 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchOperatorPreset(presets, c.apn, c.user, c.password), c.index) << c.apn.toStdString();
}

TEST_F(SimPages, MirrorSettlesBothWays)
{
    CountMirrorRuns();
    // simple view to detailed: the twin's change, and nothing more
    form->Edit21->SetText("60");
    EXPECT_EQ(form->Edit2->Text(), "60");
    EXPECT_EQ(runs, 2);

    // detailed to simple view
    runs = 0;
    form->Edit2->SetText("90");
    EXPECT_EQ(form->Edit21->Text(), "90");
    EXPECT_EQ(runs, 2);

    // a preset chosen on the simple view reaches the detailed page and its fields
    runs = 0;
    Choose(form->OperatorList1, 1);
    EXPECT_EQ(form->OperatorList->ItemIndex(), 1);
    EXPECT_EQ(form->User->Text(), "dorvack");
    EXPECT_EQ(form->USSD->Text(), "*102#");
    EXPECT_LE(runs, 8);

    // the device password through the simple view re-runs the write button's rule
    form->ip->SetText("10.0.0.1");
    form->PIN->SetText("1234");
    form->Edit61->SetText("12345678");
    EXPECT_EQ(form->Edit6->Text(), "12345678");
    EXPECT_TRUE(form->Button5->Enabled());

    // a click into the device password runs the mirror too
    form->GSMIPText->SetText(QStringLiteral("stale"));
    QTest::mouseClick(form->Edit6, Qt::LeftButton);
    EXPECT_EQ(form->GSMIPText->Text(), form->ip->Text());

    // a longer text than the simple view takes is shown whole
    form->SIM2Edit2->SetText("86400");
    EXPECT_EQ(form->SIM2Edit21->Text(), "86400");

    // the GSM check page shows the SIM its list names
    form->SIM2PIN->SetText("4321");
    form->SIM2Apn->SetText("two.apn");
    form->SIMComboBox->SetItemIndex(1);
    form->SIMComboBox->OnChange(form->SIMComboBox);
    EXPECT_EQ(form->GSMPinText->Text(), "4321");
    EXPECT_EQ(form->apnapn->Text(), "two.apn");
    form->SIM2Apn->SetText("later");
    EXPECT_EQ(form->apnapn->Text(), "two.apn"); // until the mirror runs again
}

// What a whole-form reset leaves: lists set without their handlers. One run
// of the mirror brings the simple view to them, so the next simple-view edit
// copies no stale choice back.
TEST_F(SimPages, MirrorAfterListsSetFromCode)
{
    Choose(form->OperatorList1, 1);
    ASSERT_EQ(form->Apn->Text(), form->FOperatorPresets[1].Apn);
    form->OperatorList->SetItemIndex(form->FOperatorPresetCount);
    form->WriteMethod->SetItemIndex(0);
    form->Apn->SetText("");
    form->Edit1Change(nullptr);
    EXPECT_EQ(form->OperatorList1->ItemIndex(), form->FOperatorPresetCount);
    EXPECT_EQ(form->WriteMethod1->ItemIndex(), 0);
    form->Edit21->SetText("33");
    EXPECT_EQ(form->Apn->Text(), "");
    EXPECT_EQ(form->WriteMethod->ItemIndex(), 0);
}

}   // namespace

namespace {

// Start-up with no "operators.ini" and with a damaged one: the window comes
// up, the file holds the built-in operators, only the damaged one is logged
// about, and the settings file keeps what it had.
TEST_F(FrameTest, StartsWithNoOrDamagedOperatorsFile)
{
    WriteQuietSettings();
    const QString path = ProgramPath("operators.ini");
    static const char bytes[] = "OperatorsNum\x00\xff\r\n[COMMON\r\nOperatorsNum=four\r\n[OPERATOR7]\r\nNAME=Own\r\n";
    const QByteArray damaged(bytes, sizeof bytes - 1);
    for (const bool present : {false, true}) {
        QFile::remove(path);
        if (present)
            WriteFile("operators.ini", damaged);
        TGpsConfForm form;
        form.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.FOperatorPresetCount, 4) << present;
        EXPECT_EQ(form.OperatorList->Items().Count(), 5);
        const TIniFile ini(path);
        EXPECT_EQ(ini.ReadInteger("COMMON", "OperatorsNum", 0), 4);
        EXPECT_EQ(ini.ReadString("OPERATOR4", "NAME", ""), "Tele2");
        EXPECT_EQ(ini.ReadString("OPERATOR7", "NAME", ""), present ? "Own" : "");
        // the settings file chooses Russian
        EXPECT_EQ(form.HistoryMemo->Lines().Text().contains(QString::fromUtf8("не содержит числа операторов")), present);
        form.close();
    }
    EXPECT_TRUE(FileBytes(SettingsFilePath()).contains("LastVornDB=" + QFile::encodeName(ProgramPath("quiet.zdb"))));
}

// A program folder whose "operators.ini" and "roaming.txt" are there but
// cannot be read (here: folders) keeps them: the built-in lists serve the
// run, a line says why, nothing is written over them.
TEST_F(FrameTest, UnreadableOperatorAndRoamingFilesAreKept)
{
    WriteQuietSettings();
    for (const char* name : {"operators.ini", "roaming.txt"}) {
        QFile::remove(ProgramPath(name));
        ASSERT_TRUE(QDir().mkpath(ProgramPath(name)));
    }
    TGpsConfForm form;
    form.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(form.FOperatorPresetCount, 4);
    EXPECT_GT(form.OperatorsComboBox->Items().Count(), 0);
    const QString log = form.HistoryMemo->Lines().Text();
    EXPECT_TRUE(log.contains(QString::fromUtf8("Не удалось прочитать файл ") + ProgramPath("operators.ini"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QString::fromUtf8("Не удалось прочитать файл ") + ProgramPath("roaming.txt"))) << log.toStdString();
    for (const char* name : {"operators.ini", "roaming.txt"}) {
        EXPECT_TRUE(QFileInfo(ProgramPath(name)).isDir()) << name;
        QDir(ProgramPath(name)).removeRecursively();
    }
}

}   // namespace
