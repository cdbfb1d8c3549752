// The camera page's tools against the simulated terminal.
#include "diag_fixture.h"
#include "vcl/checklst.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

namespace {

class CameraTools : public DiagTest {
protected:
    // Joins prefix and number into the control's name, so "Setupcamera" and 7 find "Setupcamera7".
    // Callers use the result unchecked, so the name must exist on the form.
    TButton* Button(const char* prefix, int n) { return form->FindControl<TButton>(QString::fromLatin1(prefix) + QString::number(n)); }
};

TEST_F(CameraTools, NumberingAndShots)
{
    TermSim::Profile p;
    p.serial = "0250004";
    Attach(p);

    // The answers are used in order: the first click is declined and sends nothing, the second is
    // confirmed and sends the command.
    dialogs->MessageAnswers = {IDNO, IDYES};
    Button("Setupcamera", 7)->Click();
    EXPECT_TRUE(terminal.Sent().empty());
    Button("Setupcamera", 7)->Click();
    EXPECT_TRUE(dialogs->Last(TDialogCall::Message)->text.endsWith("\"number 7\"."));
    EXPECT_EQ(terminal.Sent(), std::vector<std::string>{"CAMERASET=7;$"});
    EXPECT_TRUE(Log().startsWith("The camera is configured"));
    // The simulated terminal stored the number, so the command was carried out as well as sent.
    EXPECT_EQ(terminal.Terminal().CurrentProfile().storage.cameraNumbers, std::vector<int>{7});

    // more text after the command's start still counts
    terminal.Terminal().SetOverride("CAMERASET=7;$", "CAMERASET=7;OK;");
    Button("Setupcamera", 7)->Click();
    EXPECT_TRUE(Log().startsWith("The camera is configured"));

    // Drops the CAMERASET commands, so the comparison below sees only what this click sends.
    terminal.Terminal().ClearLog();
    Button("Makeshot", 12)->Click();
    EXPECT_EQ(terminal.Sent(), std::vector<std::string>{"PHOTOMAKE=12,2;"});
    // The newest entry stands first in the log, so startsWith tests the latest result.
    EXPECT_TRUE(Log().startsWith("Command to create a snapshot is sent"));
    EXPECT_TRUE(Log().contains("> PHOTOMAKE=12,2;"));
    // The shot is the first file in the card's first folder, and its name carries camera number
    // 12.
    EXPECT_EQ(terminal.Terminal().CurrentProfile().storage.card.root.children.at(0).children.at(0).name,
              "CAM12_0001.JPG");

    // the command further in is not an answer to it
    terminal.Terminal().SetOverride("PHOTOMAKE=12,2;", "OK PHOTOMAKE=12,2;");
    Button("Makeshot", 12)->Click();
    EXPECT_TRUE(Log().startsWith("Photo make error: OK PHOTOMAKE=12,2;"));
    terminal.Terminal().SetSilence(true);
    Button("Setupcamera", 7)->Click();
    EXPECT_TRUE(Log().startsWith("Camera configuration error: "));
}

TEST_F(CameraTools, WithoutTerminal)
{
    // Confirms the setup question, so that click gets as far as the check for a device.
    dialogs->DefaultMessageAnswer = IDYES;
    Button("Makeshot", 1)->Click();
    EXPECT_TRUE(Log().startsWith("Device is not connected"));
    Button("Setupcamera", 1)->Click();
    EXPECT_TRUE(Log().startsWith("Device is not connected"));
}

TEST_F(CameraTools, EventListOpensAndCloses)
{
    auto* list = form->FindControl<TCheckListBox>("CheckListBoxCam3");
    ASSERT_TRUE(list->isHidden());
    Button("Eventexpand", 3)->Click();
    EXPECT_FALSE(list->isHidden());
    // Button 3 opens its own list only; the neighbouring camera's stays hidden.
    EXPECT_TRUE(form->FindControl<TCheckListBox>("CheckListBoxCam2")->isHidden());
    Button("Eventexpand", 3)->Click();
    EXPECT_TRUE(list->isHidden());
}

} // namespace
