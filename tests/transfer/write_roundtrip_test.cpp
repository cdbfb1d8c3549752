// Write and read back through the keys a user presses: a window read from the
// simulated terminal (F5) and filled from the rich configuration text is
// written to the terminal (Ctrl+Enter), then a fresh window reads it (F5);
// both windows must show the same settings, but for those declared below.
#include "transfer/write_fixture.h"

#include "core/frame/snapshot_form.h"
#include "vcl/stdctrls.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <set>

namespace {

struct TRoundTrip {
    const char* Name;
    const char* Profile; // of tools/termsim/profiles
    uint32_t Hardware;
    uint32_t LockMask;
    // Written with Ctrl+Enter; else the write itself runs, as the write
    // command refuses the window (a reduced board has no second SIM card for
    // the rich text's roaming choice).
    bool ByKeys = true;
};

void PrintTo(const TRoundTrip& c, std::ostream* out)
{
    *out << c.Name;
}

// Snapshot lines ("Control.Property=" or a whole control) that differ between
// the written window and the one read back for a reason other than a setting
// lost on the way, each with its reason.
const char* const NotRoundTripped[] = {
    "HistoryMemo",        // the log: the written window also logged its write
    "StatusBar.Panels",   // the status line says what was done last
    "Button5.ImageIndex", // the written window shows the write's success mark
    "List.Items",         // the device database: the write stored the terminal's record
    "SerNumPanel.Caption", // the database record shown, after the write's store
    // 65535 is the terminal's erased value: the read shows it as 0, a
    // configuration text keeps it.
    "PeriodWritePP.Text",
    "PeriodWritePP1.Text",
    // From 9.65 the tenth weight address goes out as FFFFFFFF (unused) and
    // comes back empty.
    "AxisGrid.Cells[0,9]",
    // The text turns the one-sensor mode on after sensor 1's address, which
    // clears sensor 1's box; an address without its box goes out as zero and
    // comes back empty.
    "temper1id.Text",
    // Below 12.85 the write sends the first CAN bus's speed alone, so the
    // second bus reads back as what the terminal had.
    "CAN2SPEED.Text",
    // Previews, not settings: the write composes them anew from their fields
    // before it sends them (with the record's ";"), while a read shows the
    // record as answered, without its ";" (STRUNACONF, IGLACONF), or fills
    // the fields only and leaves the Gonets preview at "-". Their fields
    // round-trip and are compared.
    "STRUNACONF.Text", "IGLACONF.Text", "GONETSCONF.Text",
    // The seed's MODBUSCOMMANDS is empty, so the sensors' function codes
    // (fifth column) are empty in the written window; the write sends an
    // empty code as 03, its default, and that reads back.
    "MODBUSSENSOR.Cells[5,",
};

bool Declared(const QString& line)
{
    for (const char* entry : NotRoundTripped) {
        const QString e = QString::fromLatin1(entry);
        // "Control.Property" names that property, "Grid.Cells[5," a column,
        // a bare name the whole control.
        const QString tail = e.endsWith(QLatin1Char(',')) ? QString()
                             : e.contains(QLatin1Char('.')) ? QStringLiteral("=")
                                                            : QStringLiteral(".");
        if (line.startsWith(e + tail))
            return true;
    }
    return false;
}

// Keys the write sets that no read query names, each with its reason.
const std::set<std::string> NotAskedBack = {
    "SERNUM",     // the terminal's serial number: its identity, not a setting read
    "SPEEDFLAGS", // asked as "GSPEEDLAGS", the terminal's own spelling
    "APCOUT485",  // asked as "GHISENSE", the name 11.61 knew
    "CANECONOMY", // on a reduced board its block goes out (no board test), its query does not
};

// The keys of the read's queries among commands ("GKEY$", "GKEY;$").
std::set<std::string> AskedKeys(const std::vector<std::string>& commands)
{
    std::set<std::string> asked;
    for (std::string q : commands) {
        while (!q.empty() && (q.back() == '$' || q.back() == ';'))
            q.pop_back();
        if (q.size() > 1 && q[0] == 'G' && q.find('=') == std::string::npos)
            asked.insert(q.substr(1));
    }
    return asked;
}

// The records of text that a terminal's read asked for: the settings that
// terminal has, so the text fills no control its firmware or board does not
// know.
std::string AskedRecords(const std::string& text, const std::vector<std::string>& queries)
{
    const std::set<std::string> asked = AskedKeys(queries);
    std::string kept;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(at, end - at);
        if (asked.count(line.substr(0, line.find('='))))
            kept += line;
        at = end;
    }
    return kept;
}

// The rich text with the Gonets modem on the second RS-485 port and its
// subscriber at the sign bit, which must come back whole. (The seed keeps
// the port's camera mode, which the read goldens show.)
std::string RoundTripText()
{
    std::string text = RichConfigText();
    const std::string key = "\nGONETSCONF=";
    const size_t at = text.find(key);
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos)
        text.replace(at + 1, text.find('\n', at + 1) - at - 1, "GONETSCONF=80001234,3600,FF;\r");
    return text;
}

QStringList Settings(const TGpsConfForm& form)
{
    QStringList lines = FormSnapshot(form);
    lines.removeIf(Declared);
    return lines;
}

class WriteRoundTrip : public WriteTest, public ::testing::WithParamInterface<TRoundTrip> {
protected:
    void TearDown() override
    {
        Detach();
        back.reset();
        WriteTest::TearDown();
    }
    // A key pressed in a field of window w, as the user presses it.
    static void Press(TGpsConfForm& w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(w.Edit1, &press);
    }
    // The read command (F5) on window w against the attached terminal.
    void Read(TGpsConfForm& w)
    {
        w.FLanguage = 1;
        // Protecting the terminal after a write is a program option of its own.
        w.AutoSecure->SetChecked(false);
        w.SerNum->SetCaption(Serial);
        Press(w, Qt::Key_F5);
        ASSERT_TRUE(w.HistoryMemo->Lines().Text().contains("Data successfully read from the device"))
            << w.HistoryMemo->Lines().Text().toStdString();
    }

    // The message boxes shown, for a failure's message.
    std::string Boxes() const
    {
        std::string text;
        for (const TDialogCall& call : dialogs->Calls)
            text += "\nbox: " + call.text.toStdString();
        return text;
    }

    std::unique_ptr<TGpsConfForm> back; // the window that reads the terminal back
};

} // namespace

TEST_P(WriteRoundTrip, AReadBackWindowShowsWhatWasWritten)
{
    const TRoundTrip& c = GetParam();
    TermSim::Profile profile = LoadSimProfile(c.Profile);
    profile.serial = Serial;
    profile.hardware = c.Hardware;
    profile.lockMask = c.LockMask;
    terminal.Attach(*form, profile);
    ASSERT_NO_FATAL_FAILURE(Read(*form));
    ASSERT_TRUE(form->ApplyConfigText(AskedRecords(RoundTripText(), terminal.Sent())));
    if (AskedKeys(terminal.Sent()).count("GONETSCONF")) {
        ASSERT_EQ(form->RS485MODE2->ItemIndex(), 2);
        ASSERT_EQ(form->GonetsConf_SubscriberNumber->Text(), "80001234");
    }

    // The terminal forgets its settings, so what is read back is what the
    // write set; what the write does not set (identity, read-only values,
    // settings locked or gated away) comes back as it was.
    const TermSim::SettingsStore before = terminal.Terminal().CurrentProfile().settings;
    terminal.Terminal().UpdateProfile([](TermSim::Profile& p) { p.settings = TermSim::SettingsStore(); });
    if (c.ByKeys) {
        form->Button5->SetEnabled(true); // as the connection leaves it
        Press(*form, Qt::Key_Return, Qt::ControlModifier);
    } else {
        ASSERT_TRUE(form->OpenDevice(form->FCurrentDevice));
        form->WriteDeviceConfig(0);
        form->CloseDevice(form->FCurrentDevice);
    }
    ASSERT_TRUE(form->HistoryMemo->Lines().Text().contains("Data is successfully written to the device"))
        << form->HistoryMemo->Lines().Text().toStdString() << Boxes();
    EXPECT_EQ(form->HistoryMemo->Lines().Text().contains("Server configuration can not be changed"),
              (c.LockMask & 2u) != 0);
    terminal.Terminal().UpdateProfile([&](TermSim::Profile& p) {
        for (const auto& [key, value] : before.Values())
            if (!p.settings.Has(key))
                p.settings.Set(key, value);
    });

    back = std::make_unique<TGpsConfForm>();
    terminal.MoveTo(*back);
    ASSERT_NO_FATAL_FAILURE(Read(*back));
    EXPECT_EQ(SnapshotDiff(Settings(*form), Settings(*back)).toStdString(), "");

    // What the write set, the read asks back: a setter kept under another key
    // than the query's would pass unseen above, as the terminal then answers
    // with the value it had.
    const std::set<std::string> asked = AskedKeys(terminal.Sent());
    for (const std::string& command : terminal.Sent()) {
        const std::string key = command.substr(0, command.find('='));
        if (key.size() < command.size() && !asked.count(key)) {
            EXPECT_TRUE(NotAskedBack.count(key)) << "written, never read back: " << Shown(command);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    WriteEngine, WriteRoundTrip,
    ::testing::Values(TRoundTrip{"all_options_1284", "read_1284_all", 0xFDFFFFFFu, 0},
                      TRoundTrip{"reduced_board_1284", "read_1284_reduced", 0x02000000u, 0, false},
                      TRoundTrip{"old_firmware_910", "read_910_all", 0xE0004C5Fu, 0},
                      TRoundTrip{"server_locked_1284", "read_1284_all", 0xFDFFFFFFu, 2},
                      // the terminal scripts/run starts
                      TRoundTrip{"demo_terminal", "../demo", 0xE0004C5Fu, 0}),
    [](const auto& info) { return std::string(info.param.Name); });
