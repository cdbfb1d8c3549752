/*
 * Checks how the server window reads and writes ConfServers.ini: which keys become list entries,
 * how a chosen terminal fills the server fields, how the refresh token is stored and which
 * addresses are refused. Loading is done by FormShow and saving by SaveServerEntry, so a test can
 * write the file and look at the fields, or save an entry and look at the file.
 */
#include "core/services/secrets.h"
#include "server_fixture.h"

#include <sys/stat.h>

namespace {

void WriteServerList(const QByteArray& text)
{
    QFile f(ProgramPath("ConfServers.ini"));
    // A failed assertion leaves only this helper, not the test that called it.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

} // namespace

TEST_F(ServerWindowTest, ListsComeFromTheFileAndTheTerminalPicksItsServer)
{
    WriteServerList("[DEVICES]\r\nabc=SRV_x\r\n0=SRV_x\r\n250123=SRV_conf.example\r\n777=SR\r\n"
                    "[SRV_conf.example]\r\nPort=4443\r\nUserName=eng\r\nUserDomain=CORP\r\nRefreshToken=clear-old\r\n"
                    "PasswordRequired=0\r\nWindowsAuth=1\r\n"
                    "[SRV_other]\r\n[srv_lower]\r\nPort=1\r\n");
    window->edUserPass->SetText("typed");
    window->cbDevice->SetText("250123");
    window->FormShow();

    // Of the four keys, abc is no number and 0 is no serial, so two remain.
    EXPECT_EQ(window->cbDevice->Items().ToStringList(), QStringList({"250123", "777"}));
    // The value SR lacks the SRV_ prefix: the terminal is kept, but with no server.
    EXPECT_EQ(window->DeviceEntry(1)->ServerAddress, QString());
    // The prefix is matched by case, so [srv_lower] is not a server.
    EXPECT_EQ(window->cbServerAddr->Items().ToStringList(), QStringList({"conf.example", "other"}));
    EXPECT_EQ(window->cbDevice->ItemIndex(), 0);
    EXPECT_EQ(window->cbServerAddr->Text(), "conf.example");
    EXPECT_EQ(window->edServerPort->Text(), "4443");
    EXPECT_EQ(window->edUserDomain->Text(), "CORP");
    EXPECT_TRUE(window->cbWinAuth->Checked());
    // The password typed before FormShow is dropped.
    EXPECT_EQ(window->edUserPass->Text(), QString());
    // A token written in clear by an older file is still read.
    EXPECT_EQ(window->ServerEntry(0)->RefreshToken, "clear-old");
    // A section without a Port line gets 2231.
    EXPECT_EQ(window->ServerEntry(1)->Port, 2231);

    // A terminal whose server is unknown changes only the address.
    window->edUserName->SetText("kept");
    window->cbDevice->SetItemIndex(1);
    window->cbDeviceChange();
    EXPECT_EQ(window->cbServerAddr->Text(), QString());
    EXPECT_EQ(window->edUserName->Text(), "kept");

    // A serial that is not listed stays as typed, in decimal.
    window->cbDevice->SetText("000555");
    window->FormShow();
    EXPECT_EQ(window->cbDevice->ItemIndex(), -1);
    EXPECT_EQ(window->cbDevice->Text(), "555");
}

TEST_F(ServerWindowTest, TheRefreshTokenIsStoredProtectedAndOnlyForTheOwner)
{
    // The chosen terminal is saved too, as the [DEVICES] line that points to the server.
    window->cbDevice->SetText("250123");
    TConfServerEntry entry;
    entry.Address = "conf.example";
    entry.Port = 4443;
    entry.UserName = "eng";
    entry.RefreshToken = "refresh-secret-42";
    window->SaveServerEntry(entry);

    const QByteArray text = ServerList();
    EXPECT_FALSE(text.contains("refresh-secret-42")) << text.constData();
    EXPECT_TRUE(text.contains("[DEVICES]\r\n250123=SRV_conf.example\r\n")) << text.constData();
    // A stored token starts with ZDP1:, unlike the clear one in the test above.
    EXPECT_TRUE(text.contains("Port=4443\r\nUserName=eng\r\nUserDomain=\r\nRefreshToken=ZDP1:")) << text.constData();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(ProgramPath("ConfServers.ini")).constData(), &st), 0);
    // The mask drops the file type bits; 0600 leaves reading and writing to the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    window->FormShow();
    ASSERT_NE(window->ServerEntry(0), nullptr);
    EXPECT_EQ(window->ServerEntry(0)->RefreshToken, "refresh-secret-42");

    // With a password asked every time no token is kept at all.
    window->cbRequirePass->SetChecked(true);
    window->SaveServerEntry(entry);
    // The entry still holds its token; the check box alone makes the saved value empty.
    EXPECT_TRUE(ServerList().contains("RefreshToken=\r\n")) << ServerList().constData();
}

// An address that would break its "[SRV_<address>]" section is refused before
// anything is sent or written.
TEST_F(ServerWindowTest, AnAddressThatWouldBreakItsSectionIsRefused)
{
    TFakeConfServer server;
    for (const char* address : {"127.0.0.1]", "[::1]", "127.0.0.1\n", "conf\r\nexample"}) {
        for (const int language : {0, 1}) {
            form->FLanguage = language;
            // Each of the eight cases needs an empty log, no list file and a new window.
            SetUp();
            Type(server, server.Password);
            window->cbServerAddr->SetText(QString::fromLatin1(address));
            EXPECT_EQ(window->PrepareServer(), nullptr) << address;
            EXPECT_TRUE(Logged(language == 0 ? "Адрес сервера не может содержать \"]\" или перевод строки"
                                             : "A server address cannot contain \"]\" or a line break"))
                << Log().toStdString();
            EXPECT_FALSE(QFile::exists(ProgramPath("ConfServers.ini")));
        }
    }
    // The form is shared by the suite, so later tests need English back.
    form->FLanguage = 1;
    EXPECT_TRUE(server.Requests.isEmpty());
}
