// The write's commands beside the other tables over the same settings, for the
// all-options terminal and a window filled from the rich configuration text:
// each key it sends is one the decoder knows and the simulator keeps, no echo
// of an earlier setter passes for a later one, and the server queue gets the
// commands the terminal gets.
#include "transfer/write_fixture.h"

#include "config/decoderkeys_form.h"
#include "transfer/writetable.h"

#include <set>
#include <utility>

namespace {

std::string KeyOfCommand(const std::string& command)
{
    return command.substr(0, command.find('='));
}

// The key a row names: its own, else its format's ("PERIODWR=%s;$").
std::string RowKey(const TWriteRow& row)
{
    if (row.Key)
        return row.Key;
    const std::string format = row.Format ? row.Format : "";
    return format.substr(0, format.find('='));
}

// A command less its end character ("$", or the CR of a recorded command).
std::string Body(const std::string& command)
{
    return command.substr(0, command.size() - 1);
}

// The server window's queue replaced for the life of the object.
class TScopedQueue {
public:
    explicit TScopedQueue(TLoadFromServer& queue) : FPrevious(std::exchange(LoadFromServer, &queue)) {}
    ~TScopedQueue() { LoadFromServer = FPrevious; }

private:
    TLoadFromServer* FPrevious;
};

class WriteTables : public WriteTest {
protected:
    // The all-options terminal written from the rich text, successfully.
    void WriteRich()
    {
        Attach(1284, 0xFDFFFFFFu, true);
        form->FInternalGlonass = 1;
        ASSERT_TRUE(form->ApplyConfigText(RichConfigText()));
        form->WriteDeviceConfig(0);
        ASSERT_TRUE(Logged("Data is successfully written to the device 0250000 for 0 sec."))
            << LogLines().join('\n').toStdString();
    }
};

} // namespace

TEST_F(WriteTables, EveryKeySentIsDecodedAndKeptByTheSimulator)
{
    ASSERT_NO_FATAL_FAILURE(WriteRich());
    std::set<std::string> decoded;
    for (const TDecoderKey& key : DecoderKeys())
        decoded.insert(key.Key);
    // The serial number is the terminal's identity: set on the terminal only,
    // never recorded, so no configuration text carries it.
    decoded.insert("SERNUM=");
    const TermSim::Profile kept = terminal.Terminal().CurrentProfile();
    ASSERT_FALSE(Sent().empty());
    for (const std::string& command : Sent()) {
        const std::string key = KeyOfCommand(command);
        EXPECT_TRUE(decoded.count(key + "=")) << "not in the decoder: " << Shown(command);
        EXPECT_TRUE(kept.settings.Has(key)) << "not kept by the simulator: " << Shown(command);
    }
}

// Under the prefix rule a setter is taken when the answer begins with its
// first L - 2 characters (the command less its ";" and its end character).
// An echo of an earlier setter that comes late must never pass that test, or
// the later setter would be taken without the terminal having seen it. The
// same command sent again is harmless: its echo is the one awaited.
TEST_F(WriteTables, NoEarlierEchoPassesForALaterPrefixSetter)
{
    ASSERT_NO_FATAL_FAILURE(WriteRich());
    std::set<std::string> exact; // keys under the server and PIN rules
    for (const TWriteRow& row : WriteTable())
        if (row.Rule != TWriteRule::Prefix)
            exact.insert(RowKey(row));
    const std::vector<std::string> sent = Sent();
    for (size_t i = 0; i < sent.size(); ++i) {
        if (exact.count(KeyOfCommand(sent[i])))
            continue;
        const std::string compared = sent[i].substr(0, sent[i].size() - 2);
        for (size_t j = 0; j < i; ++j) {
            const std::string echo = Body(sent[j]) + "\r\n";
            EXPECT_FALSE(sent[j] != sent[i] && echo.rfind(compared, 0) == 0)
                << "the echo of " << Shown(sent[j]) << " passes for " << Shown(sent[i]);
        }
    }
}

// The queue mode makes the same commands as a write to the terminal, one
// queued command per command sent (a list's lines each on their own), but
// for the blocks only a write to the terminal has; nothing goes to the
// terminal and nothing is recorded.
TEST_F(WriteTables, QueueModeQueuesWhatTheTerminalGets)
{
    ASSERT_NO_FATAL_FAILURE(WriteRich());
    const std::vector<std::string> direct = Sent();
    std::set<std::string> directOnly;
    TTerminalProfile p = form->FProfile;
    for (const TWriteRow& row : WriteTable()) {
        p.WriteMode = 0;
        const bool toTerminal = row.Reached(p) && row.Sent(p);
        p.WriteMode = 1;
        if (toTerminal && !(row.Reached(p) && row.Sent(p)))
            directOnly.insert(RowKey(row));
    }
    EXPECT_TRUE(directOnly.count("SERNUM")); // the serial number goes to the terminal only

    QDir(ProgramPath("CONF")).removeRecursively();
    form->HistoryMemo->Lines().Clear();
    TRecordingQueue queue;
    {
        TScopedQueue scoped(queue);
        form->WriteDeviceConfig(1);
    }
    EXPECT_EQ(Sent().size(), direct.size());
    EXPECT_FALSE(QDir(ProgramPath("CONF")).exists());
    EXPECT_EQ(LogLines().first(), "Send commands via server, version 1284 (fdffffff)");
    EXPECT_EQ(LogLines().last(), "Command list is completed");

    std::vector<std::string> expected;
    for (const std::string& command : direct)
        if (!directOnly.count(KeyOfCommand(command)))
            expected.push_back(Body(command));
    std::vector<std::string> queued;
    for (const std::string& command : queue.Queued) {
        // Not recorded: the end character is the command's own, never a CR.
        EXPECT_EQ(command.find_first_of("\r\n"), std::string::npos) << Shown(command);
        queued.push_back(Body(command));
    }
    EXPECT_EQ(queued, expected);
}
