// The write command: its refusals before anything is opened, the fields it
// corrects, the factory password it replaces, and the protection it sets
// after a write.
#include "transfer/write_fixture.h"
#include "core/protection/protection.h"
#include "common/pageshot.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <functional>

namespace {

class WriteCommand : public WriteTest {
protected:
    // Every check passes: no auto-protection, a PIN, a password, no roaming
    // restriction; no terminal, so a command that passes ends at the open.
    void Valid()
    {
        // Each case runs on the same form, so everything an earlier case may have changed has to
        // be set again here. A new case that touches another control needs that control reset in
        // this method too.
        NextCase();
        TGpsConfForm& f = *form;
        f.FFirmwareNumber = 1284;
        // A zero mask also means a single SIM. The cases that need two set the mask to 16, which
        // is bit 4.
        f.FHardwareMask = 0;
        f.AutoSecure->SetChecked(false);
        f.RandomPassword->SetChecked(false);
        f.TabSheet14->SetTabVisible(true);
        f.qwbnmzpk->SetText("Abcd2345");
        f.RadioButton9->SetChecked(true);
        // These two lists and two grid cells are the places where the cases below enter operator
        // identifiers. An entry left over from an earlier case could satisfy a restriction that is
        // meant to be refused.
        SetText("SIM1Operators", "");
        SetText("SIM2Operators", "");
        Cell(1, 1, "");
        Cell(2, 1, "");
        f.PIN->SetText("1234");
        f.Edit6->SetText("Abcd2345");
        f.ChangeDefaultPassword1->SetChecked(false);
        // A refusal over the PIN or password leaves the button disabled, so it is enabled again
        // for the next case.
        f.Button5->SetEnabled(true);
        // Cleared last, so that Box() finds only messages shown by the command itself and none
        // from the setup above.
        dialogs->Calls.clear();
    }
    // With no terminal attached, a command that gets past its checks fails at the open and logs
    // this line. The line therefore proves that nothing was refused.
    bool Opened() const { return Logged("Error opening USB"); }
    QString Box() const
    {
        const TDialogCall* call = dialogs->Last(TDialogCall::Message);
        return call ? call->text : QString();
    }
public:
    // Public because the case lambdas call it through a WriteCommand reference, and C++ doesn't
    // let a derived test class reach a protected member that way.
    void Cell(int col, int row, const char* text)
    {
        form->FindControl<TStringGrid>("PriorityGrid")->SetCells(col, row, text);
    }
};

const char* const ShortPassword = "Attention!\r\nThe program is configured to automatically install protection to the "
                                  "device!\r\nThe length of password is less than 8 characters!\r\nPlease enter a "
                                  "valid password.";
const char* const BadPassword = "Attention!\r\nThe program is configured to automatically install protection to the "
                                "device!\r\nThe password contains invalid characters!\r\nPlease enter a valid password.";

const char* const ListBox = "Warning! You chose the option \"Connection to chosen network operators only\"\r\nwithout "
                            "pointing any operator`s identification!";
const char* const HomeBox = "Warning! You chose the option \"Registration in home network only\"\r\nwithout pointing "
                            "any operator`s identification!";

TEST_F(WriteCommand, RefusalsComeBeforeTheTerminalIsOpened)
{
    // The lambdas capture nothing and get the fixture and form as arguments, so the table can be
    // built before Valid() runs. Each one changes only what its case needs on top of the valid
    // state.
    struct Case {
        const char* name;
        std::function<void(WriteCommand&, TGpsConfForm&)> setUp;
        const char* box;  // English text of the refusal box, or null
        const char* line; // the refusal's log line, or null
    } cases[] = {
        {"Valid", [](WriteCommand&, TGpsConfForm&) {}, nullptr, nullptr},
        {"ProtectionPasswordShort", [](WriteCommand&, TGpsConfForm& f) {
             f.AutoSecure->SetChecked(true);
             // Seven characters, one below the minimum, and all of them acceptable, so only the
             // length check can refuse it.
             f.qwbnmzpk->SetText("Abcd234");
         }, ShortPassword, nullptr},
        {"ProtectionPasswordBadCharacter", [](WriteCommand&, TGpsConfForm& f) {
             f.AutoSecure->SetChecked(true);
             // Eight characters long, so the length check passes and the colon is what gets it
             // refused.
             f.qwbnmzpk->SetText("Abcd:234");
         }, BadPassword, nullptr},
        {"RandomPasswordIsNotTested", [](WriteCommand&, TGpsConfForm& f) {
             f.AutoSecure->SetChecked(true);
             f.RandomPassword->SetChecked(true);
             // This text would be too short if it were tested, so passing shows that the random
             // password option skips the check.
             f.qwbnmzpk->SetText("Abc");
         }, nullptr, nullptr},
        {"HiddenSecurityPageIsNotTested", [](WriteCommand&, TGpsConfForm& f) {
             f.AutoSecure->SetChecked(true);
             f.TabSheet14->SetTabVisible(false);
             f.qwbnmzpk->SetText("Abc");
         }, nullptr, nullptr},
        {"ListRestrictionBefore951", [](WriteCommand&, TGpsConfForm& f) {
             // 950 and 951 are the two sides of the limit: the same missing identifier is ignored
             // here and refused in the next case.
             f.FFirmwareNumber = 950;
             f.RadioButton10->SetChecked(true);
         }, nullptr, nullptr},
        {"ListRestrictionWithoutIdentifier", [](WriteCommand&, TGpsConfForm& f) {
             f.FFirmwareNumber = 951;
             f.FHardwareMask = 16;
             f.RadioButton10->SetChecked(true);
         }, ListBox, nullptr},
        {"ListRestrictionGridCellTwoSims", [](WriteCommand& t, TGpsConfForm& f) {
             f.FFirmwareNumber = 951;
             f.FHardwareMask = 16;
             f.RadioButton10->SetChecked(true);
             // The cell at column 2 counts only when the mask shows a second SIM. The next case
             // fills the same cell with a mask of 0 and is refused.
             t.Cell(2, 1, "25001");
         }, nullptr, nullptr},
        {"ListRestrictionGridCellOneSim", [](WriteCommand& t, TGpsConfForm& f) {
             f.FFirmwareNumber = 951;
             f.RadioButton10->SetChecked(true);
             t.Cell(2, 1, "25001");
         }, ListBox, nullptr},
        {"HomeRestrictionSim2TwoSims", [](WriteCommand& t, TGpsConfForm& f) {
             f.FHardwareMask = 16;
             f.RadioButton11->SetChecked(true);
             t.SetText("SIM2Operators", "25002\n25099");
         }, nullptr, nullptr},
        {"HomeRestrictionSim2OneSim", [](WriteCommand& t, TGpsConfForm& f) {
             f.RadioButton11->SetChecked(true);
             t.SetText("SIM2Operators", "25002");
         }, HomeBox, nullptr},
        {"HomeRestrictionUnreadableIdentifier", [](WriteCommand& t, TGpsConfForm& f) {
             f.RadioButton11->SetChecked(true);
             // The list is not empty, but letters are no identifier, so the command treats it as
             // if nothing had been entered.
             t.SetText("SIM1Operators", "MTS");
         }, HomeBox, nullptr},
        {"PinAndPasswordMissing", [](WriteCommand&, TGpsConfForm& f) {
             // When both fields are wrong there is one combined line instead of two separate ones.
             // These refusals go to the log and not to a message box, which is why box is null.
             f.PIN->SetText("123");
             f.Edit6->SetText("");
         }, nullptr, "Please enter the PIN-code and password"},
        {"PinMissing", [](WriteCommand&, TGpsConfForm& f) { f.PIN->SetText("123"); }, nullptr,
         "Please enter the PIN-code"},
        {"PasswordSeven", [](WriteCommand&, TGpsConfForm& f) { f.Edit6->SetText("Abcd234"); }, nullptr,
         "Password must be 8 characters long"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        Valid();
        c.setUp(*this, *form);
        form->Button5Click(nullptr);
        const bool refused = c.box || c.line;
        // Checked for every case: a refusal must come before the open, and a case without one must
        // reach it. A refusal that still opened the terminal would fail here even if its text were
        // right.
        EXPECT_EQ(Opened(), !refused) << LogLines().join('\n').toStdString();
        EXPECT_EQ(Box(), c.box ? QString::fromUtf8(c.box) : QString());
        if (c.box) {
            EXPECT_EQ(dialogs->Last(TDialogCall::Message)->flags, MB_OK | MB_ICONERROR);
        }
        if (c.line) {
            EXPECT_TRUE(Logged(QString::fromUtf8(c.line)));
            EXPECT_FALSE(form->Button5->isEnabled());
        }
    }
}

// AnalogTime is held within 10 to 3600, and Ain1 and Ain2 have an upper limit of 1023. Text that
// is not a number goes to the low end for the period, so "x" becomes 10, but to the high end for
// the threshold, so "abc" becomes 1023.
TEST_F(WriteCommand, PeriodsAndThresholdsAreClamped)
{
    struct Case {
        const char* control;
        const char* typed;
        const char* written;
    } cases[] = {
        {"AnalogTime", "5", "10"},   {"AnalogTime", "4000", "3600"}, {"AnalogTime", "", "10"},
        {"AnalogTime", "x", "10"},   {"AnalogTime", "600", "600"},   {"Ain1", "1024", "1023"},
        {"Ain1", "abc", "1023"},     {"Ain1", "1023", "1023"},       {"Ain2", "5000", "1023"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " " + c.typed);
        Valid();
        SetText(c.control, c.typed);
        form->Button5Click(nullptr);
        // The value is read back from the control after a command that ended at the open, so the
        // correction is made on the form itself and doesn't depend on a terminal.
        EXPECT_EQ(ControlText(*form, c.control), QString::fromUtf8(c.written));
    }
}

TEST_F(WriteCommand, FactoryPasswordIsReplacedWhenTheOptionSaysSo)
{
    Valid();
    form->Edit6->SetText("qwbnmzpk");
    form->Button5Click(nullptr);
    EXPECT_EQ(form->Edit6->Text(), "qwbnmzpk"); // the option is off

    Valid();
    form->ChangeDefaultPassword1->SetChecked(true);
    form->Edit6->SetText("qwbnmzpk");
    form->Button5Click(nullptr);
    // The replacement is read back from the field. It is random, so the test can only check its
    // properties: eight characters, different from the factory password, and each character from
    // PasswordAlphabet.
    const std::string made = form->Edit6->Text().toStdString();
    ASSERT_EQ(made.size(), 8u);
    EXPECT_NE(made, "qwbnmzpk");
    for (char c : made)
        EXPECT_NE(std::string(PasswordAlphabet).find(c), std::string::npos) << c;

    // the factory password is a setting
    Valid();
    // With another factory password set, the text typed below is an ordinary password and must
    // survive even though the option is on.
    form->FSettings.FactoryPassword = "Fact0ry1";
    form->ChangeDefaultPassword1->SetChecked(true);
    form->Edit6->SetText("qwbnmzpk");
    form->Button5Click(nullptr);
    EXPECT_EQ(form->Edit6->Text(), "qwbnmzpk");
}

TEST_F(WriteCommand, ProtectionIsSetAfterTheWriteFromFirmware42)
{
    // 12.84: the write engine, then the protection raised from level 0 to 1
    Valid();
    // The terminal is attached after Valid(), which describes a state without one and also zeroes
    // the hardware mask.
    Attach(1284, 1u << 25, true);
    form->AutoSecure->SetChecked(true);
    form->SuperBox->SetItemIndex(0);
    // Differs from the password in Edit6, so the check on the last command shows that the
    // protection uses this field and not the terminal password.
    form->qwbnmzpk->SetText("Prot2345");
    form->Button5Click(nullptr);
    EXPECT_EQ(SentCount("PASSWORD"), 1);
    EXPECT_EQ(form->SuperBox->ItemIndex(), 1);
    ASSERT_FALSE(Sent().empty());
    // rfind with position 0 matches only at the start, so this is a prefix test and whatever
    // follows the password is left open. Looking at the last command shows that the protection
    // comes after the whole write. The assertion above keeps back() off an empty list.
    EXPECT_EQ(Sent().back().rfind("SUPERPASSWORD=1,Prot2345", 0), 0u) << Sent().back();

    // the auto-protection option off: nothing after the write
    Valid();
    Attach(1284, 1u << 25, true);
    form->Button5Click(nullptr);
    // Without this, a write that sent nothing at all would also give a count of 0 and pass.
    ASSERT_FALSE(Sent().empty());
    EXPECT_EQ(SentCount("SUPERPASSWORD"), 0) << Sent().back();
}

// The refusal boxes as the engineer sees them: the real message box, pictured
// while it is open and then closed by its OK button.
TEST_F(WriteCommand, RefusalBoxesScreenshots)
{
    const QString folder = PageShotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "ZD_PAGE_SHOTS names no folder";
    struct Case {
        const char* tag;
        std::function<void(WriteCommand&, TGpsConfForm&)> setUp;
    } cases[] = {
        {"password_short", [](WriteCommand&, TGpsConfForm& f) {
             f.AutoSecure->SetChecked(true);
             f.qwbnmzpk->SetText("Abcd234");
         }},
        {"password_characters", [](WriteCommand&, TGpsConfForm& f) {
             f.AutoSecure->SetChecked(true);
             f.qwbnmzpk->SetText("Abcd:234");
         }},
        {"roaming_list", [](WriteCommand&, TGpsConfForm& f) {
             // Valid() leaves the firmware at 1284, above the 951 limit for this restriction, and
             // the identifiers empty, so choosing the option is enough to be refused.
             f.FHardwareMask = 16;
             f.RadioButton10->SetChecked(true);
         }},
        {"roaming_home", [](WriteCommand&, TGpsConfForm& f) { f.RadioButton11->SetChecked(true); }},
    };
    for (const char* language : {"ru", "en"}) {
        ShowLanguage(*form, QByteArray(language) == "ru" ? 0 : 1);
        for (Case& c : cases) {
            SCOPED_TRACE(std::string(c.tag) + " " + language);
            Valid();
            c.setUp(*this, *form);
            const QString file = QStringLiteral("%1/Button5_refusal_%2_%3.png").arg(folder, c.tag, language);
            bool saved = false;
            // The real box is modal and Button5Click doesn't return until it closes, so the
            // picture has to be taken from inside the box's own event loop. The timer fires there,
            // and the test would hang if nothing closed the box.
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [&] {
                for (QWidget* w : QApplication::topLevelWidgets()) {
                    auto* box = qobject_cast<QMessageBox*>(w);
                    if (box && box->isVisible()) {
                        // The picture is taken before accept(), which hides the box. The return
                        // then leaves the widget list, since one box is handled per tick.
                        saved = box->grab().save(file);
                        box->accept();
                        return;
                    }
                }
            });
            poll.start(10);
            auto fake = SetDialogService(nullptr); // the real box, for this command only
            form->Button5Click(nullptr);
            // The fake service is put back as soon as the command returns, so the real box can't
            // open anywhere else, where no timer would close it.
            SetDialogService(std::move(fake));
            poll.stop();
            // Stays false if no box appeared or if the picture could not be saved.
            EXPECT_TRUE(saved) << file.toStdString();
            EXPECT_FALSE(Opened());
        }
    }
}

} // namespace
