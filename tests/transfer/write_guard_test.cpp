// The write after a read that did not come to its end: the fields that read
// did not reach hold defaults, so the write asks first; No sends nothing.
// What came before the write decides whether it asks.
#include "readfixture.h"

#include "transfer/writeguard_form.h"

#include "config/commandfile.h"
#include "termsim/profile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <functional>

namespace {

// These tests put the main window through a read of a simulated terminal and then a write, and
// check whether the write first asks about an unfinished read. A read is made to fail by giving
// one query an empty answer, and a write is then started on the same window. The table of cases
// shows what raises the question and what clears it. The other two tests check the box, its
// answers and the write key. The tests share one fixture, whose dialog service records the boxes
// and supplies their answers.
const char* const QuestionEn =
    "The last read of this terminal did not finish: the settings not read hold defaults. Write anyway?";
const char* const QuestionRu = "Последнее считывание этого прибора не завершено: несчитанные настройки имеют значения "
                               "по умолчанию. Всё равно записать?";
const char* const CancelledEn = "Write cancelled: the read of the terminal did not finish";
const char* const CancelledRu = "Запись отменена: считывание прибора не завершено";

class WriteGuard : public ReadFixture {
protected:
    // A profile with another serial number stands for another terminal, which is how the cases
    // plug in a second one.
    static TermSim::Profile Full(const std::string& serial = "0250000")
    {
        TermSim::Profile p = LoadSimProfile("read_1284_all");
        p.serial = serial;
        return p;
    }
    // The write up to its first own check: an empty PIN refuses it there, so
    // a write that got past the question logs the PIN line and sends nothing.
    void TryWrite()
    {
        // The PIN is emptied after this call because the call fills it; the other way round the
        // write would pass its PIN check and start sending.
        PassTheChecks();
        form->PIN->SetText(QString());
        form->Button5Click(nullptr);
    }
    // Every check of the write passes: no auto-protection, no roaming
    // restriction, a PIN and a password.
    void PassTheChecks()
    {
        form->AutoSecure->SetChecked(false);
        form->RadioButton9->SetChecked(true);
        form->ChangeDefaultPassword1->SetChecked(false);
        form->PIN->SetText("1234");
        form->Edit6->SetText("Abcd2345");
        form->Button5->SetEnabled(true);
    }
    // The guard's own question, not the boxes the checks themselves may show.
    bool Asked() const
    {
        // Looks through every recorded box, so the caller must clear Calls first or a question
        // from an earlier step would count.
        for (const TDialogCall& call : dialogs->Calls)
            if (call.kind == TDialogCall::Message &&
                (call.text == QString::fromUtf8(QuestionEn) || call.text == QString::fromUtf8(QuestionRu)))
                return true;
        return false;
    }
    // The text is English, so this holds only for a window that logs in English.
    bool PastTheQuestion() const { return Lines().join('\n').contains("Please enter the PIN-code"); }
    // The empty answer is limited to this one read: the faults are cleared afterwards, so the
    // write that follows meets a terminal that answers as usual.
    void ReadFailingAt(const char* query)
    {
        terminal.Terminal().SetOverride(query, "");
        EXPECT_FALSE(form->Button1Click(nullptr));
        terminal.Terminal().ClearFaults();
    }
};

} // namespace

TEST_F(WriteGuard, AsksOnlyWhileTheLastReadDidNotEnd)
{
    QTemporaryDir dir;
    const QString zqc = dir.filePath("saved.zqc");
    {
        // The inner scope closes the file, so its contents are on disk before a case loads it.
        QFile f(zqc);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kCommandFileHeader);
        f.write("PERIODWR=120;\r\n");
    }
    // The step in before runs on a freshly attached terminal, and asks tells whether the write
    // after it must show the question.
    struct Case {
        const char* name;
        std::function<void()> before;
        bool asks;
    } cases[] = {
        {"read ended", [this] { EXPECT_TRUE(form->Button1Click(nullptr)); }, false},
        {"failed at block 1", [this] { ReadFailingAt("GIP$"); }, true},
        {"failed midway", [this] { ReadFailingAt("GALIAS$"); }, true},
        {"failed at the version", [this] { ReadFailingAt("FL_READ_VERSION$"); }, true},
        {"stopped by protection",
         [this] {
             TermSim::Profile p = Full();
             p.protectionLevel = 2;
             p.password = "Pass2345";
             Attach(p);
             form->qwbnmzpk->SetText("Wrong234");
             // The read returns true here although protection stopped it, so its return value
             // alone cannot tell whether the window holds the terminal's settings.
             EXPECT_TRUE(form->Button1Click(nullptr));
         },
         true},
        {"failed, then unplugged and another found and read",
         [this] {
             ReadFailingAt("GALIAS$");
             // The second terminal's finished read replaces the first one's failure: the question
             // concerns the last read, not any earlier one.
             Attach(Full("0250001"));
             EXPECT_TRUE(form->Button1Click(nullptr));
         },
         false},
        {"ended, then unplugged and another found whose read failed",
         [this] {
             EXPECT_TRUE(form->Button1Click(nullptr));
             Attach(Full("0250001"));
             ReadFailingAt("GALIAS$");
         },
         true},
        {"a .zqc loaded after the failed read",
         [this, &zqc] {
             ReadFailingAt("GALIAS$");
             // The file dialog's answer is queued before the click, since the dialog asks for it
             // during the call.
             dialogs->OpenAnswers << zqc;
             form->ButtonLoadCanClick(nullptr);
             EXPECT_TRUE(Logged(QString::fromUtf8("Configuration file %1 opened").arg(zqc)))
                 << Lines().join('\n').toStdString();
         },
         false},
        {"the user's own edit after the failed read",
         [this] {
             ReadFailingAt("GALIAS$");
             auto* edit = form->FindControl<QWidget>(QStringLiteral("Edit1"));
             ASSERT_NE(edit, nullptr);
             // Typed as key events, the way a user edits, and not set through the control's text.
             QTest::keyClicks(edit, "5");
         },
         false},
        {"\"do not read\" ticked after a read that ended",
         [this] {
             EXPECT_TRUE(form->Button1Click(nullptr));
             form->UnReadBox->SetChecked(true);
             EXPECT_TRUE(form->Button1Click(nullptr));
         },
         false},
        {"\"do not read\" ticked after a failed read: the fields stay as that read left them",
         [this] {
             ReadFailingAt("GALIAS$");
             form->UnReadBox->SetChecked(true);
             EXPECT_TRUE(form->Button1Click(nullptr));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        // All cases share one window, so the state an earlier case's read left is cleared before
        // this case's own steps.
        NoteFieldsTaken(*form);
        Attach(Full());
        c.before();
        PassTheChecks();
        // Only boxes shown by the write itself may count.
        dialogs->Calls.clear();
        // Yes lets the write go on when it asks, so each case, asked or not, must end at the PIN
        // line.
        dialogs->MessageAnswers = {IDYES};
        TryWrite();
        EXPECT_EQ(Asked(), c.asks);
        EXPECT_TRUE(PastTheQuestion()) << Lines().join('\n').toStdString();
    }
}

TEST_F(WriteGuard, NoSendsNothingAndSaysSoInTheShownLanguage)
{
    // Language 0 shows the Russian texts and 1 the English ones.
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        NextCase(language);
        Attach(Full());
        ReadFailingAt("GALIAS$");
        // Drops the failed read's queries, so that Sent() can be empty after a refused write.
        terminal.Terminal().ClearLog();
        // The mark is set to -1 beforehand to show that No leaves it alone, with neither success
        // nor failure shown.
        form->Button5->SetImageIndex(-1);
        PassTheChecks();
        dialogs->Calls.clear();
        dialogs->MessageAnswers = {IDNO};
        const int linesBefore = int(Lines().size());
        form->Button5Click(nullptr);

        const TDialogCall* box = dialogs->Last(TDialogCall::Message);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text, QString::fromUtf8(language == 0 ? QuestionRu : QuestionEn));
        EXPECT_EQ(box->flags & MB_TYPEMASK, MB_YESNO);
        EXPECT_EQ(box->flags & MB_DEFMASK, MB_DEFBUTTON2); // Enter keeps the terminal's settings
        EXPECT_TRUE(Sent().empty());
        ASSERT_EQ(Lines().size(), linesBefore + 1);
        EXPECT_EQ(Lines().last(), QString::fromUtf8(language == 0 ? CancelledRu : CancelledEn));
        EXPECT_EQ(form->Button5->ImageIndex(), -1);

        // Yes writes what the window holds.
        dialogs->MessageAnswers = {IDYES};
        // Answering No did not settle the matter: the same window asks a second time, which makes
        // two boxes since Calls was cleared.
        form->Button5Click(nullptr);
        EXPECT_FALSE(Sent().empty());
        EXPECT_EQ(dialogs->Count(TDialogCall::Message), 2);
    }
}

TEST_F(WriteGuard, TheWriteKeyTypedInAFieldIsNoEditOfIt)
{
    Attach(Full());
    ReadFailingAt("GALIAS$");
    auto* edit = form->FindControl<QWidget>(QStringLiteral("Edit1"));
    ASSERT_NE(edit, nullptr);
    PassTheChecks();
    dialogs->Calls.clear();
    dialogs->MessageAnswers = {IDNO};
    // A typed character in Edit1 drops the question in the table above, while Ctrl+Enter in that
    // same field must start the write and still be asked.
    QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(Asked());
    EXPECT_TRUE(Logged(QString::fromUtf8(CancelledEn)));
}
