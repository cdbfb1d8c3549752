// The configuration-server window's known terminals and servers, kept in
// "ConfServers.ini" beside the program.
#include "core/frame/gpsconfform.h"
#include "core/services/inifile.h"
#include "core/services/programdir.h"
#include "core/services/secrets.h"
#include "server/negotiate.h"
#include "server/serverwindows_form.h"
#include "vcl/stdctrls.h"

#include <QAction>
#include <QKeyEvent>
#include <QTreeWidget>

namespace {

// Each key in this section is a terminal's serial number, and its value is the name of the server
// section last used with it, "SRV_" included.
const QString DevicesSection = QStringLiteral("DEVICES");
const QString ServerPrefix = QStringLiteral("SRV_");
constexpr int DefaultPort = 2231;

QString ServerListPath()
{
    return ProgramPath(QStringLiteral("ConfServers.ini"));
}

// A whole decimal number, 0 when the text is none.
int DecimalOrZero(const QString& text)
{
    bool ok = false;
    // A number beyond the range of int also fails: "3000000000" gives 0, just as "abc" does.
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? value : 0;
}

} // namespace

// The child controls are still alive here, since the QWidget base deletes them later. FormDestroy
// can therefore still clear their item lists.
TLoadFromServer::~TLoadFromServer()
{
    FormDestroy();
}

// Must run once the child widgets exist and before the window is shown. Controls are looked up by
// object name, and LoadServerList uses the pointers without testing them.
void TLoadFromServer::BindControls()
{
    FDevice = findChild<TComboBox*>(QStringLiteral("cbDevice"));
    FServerAddr = findChild<TComboBox*>(QStringLiteral("cbServerAddr"));
    FServerPort = findChild<TEdit*>(QStringLiteral("edServerPort"));
    FUserName = findChild<TEdit*>(QStringLiteral("edUserName"));
    FUserPass = findChild<TEdit*>(QStringLiteral("edUserPass"));
    FUserDomain = findChild<TEdit*>(QStringLiteral("edUserDomain"));
    FRequirePass = findChild<TCheckBox*>(QStringLiteral("cbRequirePass"));
    FWinAuth = findChild<TCheckBox*>(QStringLiteral("cbWinAuth"));
    FConfFiles = findChild<QTreeWidget*>(QStringLiteral("lvConfFiles"));
    // The full date text of a file rides in a column that is not shown.
    FConfFiles->setColumnCount(2);
    FConfFiles->hideColumn(1);
    FDevice->OnChange = [this](TObject*) { cbDeviceChange(); };
    FServerAddr->OnChange = [this](TObject*) { cbServerAddrChange(); };
    connect(FConfFiles, &QTreeWidget::itemDoubleClicked, this, [this] { lvConfFilesDblClick(); });
    const std::pair<const char*, void (TLoadFromServer::*)()> actions[] = {
        {"Action2", &TLoadFromServer::btnGetLastClick},
        {"Action3", &TLoadFromServer::btnGetAllClick},
    };
    // An action that the form does not have is passed over, unlike the controls above, which are
    // needed.
    for (const auto& [name, handler] : actions)
        if (auto* action = findChild<QAction*>(QString::fromLatin1(name)))
            connect(action, &QAction::triggered, this, handler);
    BindQueueControls();
}

// The index is that of the address box, whose items stand in the same order as FServers. A typed
// address without an item gives nullptr. The entry stays owned by FServers, and the pointer holds
// until ClearServerList.
TConfServerEntry* TLoadFromServer::ServerEntry(int index) const
{
    return index >= 0 && index < int(FServers.size()) ? FServers[size_t(index)].get() : nullptr;
}

// FDevices and the items of the device box must likewise grow and be cleared together, since one
// index serves both.
const TConfDevEntry* TLoadFromServer::DeviceEntry(int index) const
{
    return index >= 0 && index < int(FDevices.size()) ? FDevices[size_t(index)].get() : nullptr;
}

void TLoadFromServer::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // A spontaneous event comes from the window system, for example when a minimised window is
    // restored. Reloading then would throw away the entries and their access tokens.
    if (!e->spontaneous())
        FormShow();
}

void TLoadFromServer::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TLoadFromServer::FormShow()
{
    // Taken from the field before the lists are rebuilt; 0 stands for no usable serial number.
    const int preselected = DecimalOrZero(FDevice->Text());
    FConfFiles->clear();
    LoadServerList(preselected);
}

void TLoadFromServer::FormDestroy()
{
    ClearServerList();
    ClearDeviceList();
}

void TLoadFromServer::ClearServerList()
{
    // The text is read before the items are cleared and put back afterwards, so a typed address
    // survives. The null tests let the destructor run even if BindControls never did.
    const QString typed = FServerAddr ? FServerAddr->Text() : QString();
    if (FServerAddr)
        FServerAddr->Items().Clear();
    // This also drops the access tokens, which SaveServerEntry does not write, and leaves every
    // pointer obtained from ServerEntry or PrepareServer invalid.
    FServers.clear();
    if (FServerAddr)
        FServerAddr->SetText(typed);
}

void TLoadFromServer::ClearDeviceList()
{
    if (FDevice)
        FDevice->Items().Clear();
    FDevices.clear();
}

// Every showing rebuilds both lists from the file.
void TLoadFromServer::LoadServerList(int preselected)
{
    // The fields keep what they held; only the item lists are new.
    const QString typedServer = FServerAddr->Text();
    const QString typedDevice = FDevice->Text();
    ClearServerList();
    ClearDeviceList();
    const TIniFile ini(ServerListPath());
    int remembered = -1;
    for (const QString& key : ini.ReadSection(DevicesSection)) {
        const int serial = DecimalOrZero(key);
        // Keys that are no number, and 0 itself, are no terminals.
        if (serial == 0)
            continue;
        auto entry = std::make_unique<TConfDevEntry>();
        entry->Serial = serial;
        // Cuts off the four characters of ServerPrefix: "SRV_alpha" gives "alpha", and a missing
        // value gives an empty address. The number must follow the prefix if that changes.
        entry->ServerAddress = ini.ReadString(DevicesSection, key, QString()).mid(4);
        FDevice->Items().Add(QString::number(serial));
        FDevices.push_back(std::move(entry));
        // The entry has just been added, so its index is the size less one.
        if (serial == preselected)
            remembered = int(FDevices.size()) - 1;
    }
    for (const QString& section : ini.ReadSections()) {
        // Passes over "DEVICES" and any other section that does not describe a server.
        if (!section.startsWith(ServerPrefix, Qt::CaseSensitive))
            continue;
        auto entry = std::make_unique<TConfServerEntry>();
        entry->Address = section.mid(ServerPrefix.size());
        entry->Port = ini.ReadInteger(section, QStringLiteral("Port"), DefaultPort);
        entry->UserName = ini.ReadString(section, QStringLiteral("UserName"), QString());
        entry->UserDomain = ini.ReadString(section, QStringLiteral("UserDomain"), QString());
        bool ok = true;
        // A token that cannot be revealed costs one log line; the server itself still joins the
        // list.
        entry->RefreshToken = RevealSecret(ini.ReadString(section, QStringLiteral("RefreshToken"), QString()), &ok);
        if (!ok)
            LogServerEvent(2, QStringLiteral("The stored refresh token of server \"%1\" cannot be read; "
                                             "the next login asks for the password")
                                  .arg(entry->Address));
        entry->PasswordRequired = ini.ReadBool(section, QStringLiteral("PasswordRequired"), false);
        entry->WindowsAuth = ini.ReadBool(section, QStringLiteral("WindowsAuth"), false);
        FServerAddr->Items().Add(entry->Address);
        FServers.push_back(std::move(entry));
    }
    // Both texts go back before the remembered terminal is applied, because cbDeviceChange
    // compares the server field with the terminal's address and does nothing when they agree.
    FServerAddr->SetText(typedServer);
    FDevice->SetText(typedDevice);
    if (remembered >= 0) {
        FDevice->SetItemIndex(remembered);
        cbDeviceChange();
    } else if (preselected != 0) {
        // A serial number that is not in the file stays in the field in its plain form: "0123"
        // becomes "123".
        FDevice->SetText(QString::number(preselected));
    }
}

// Compares exactly, including case. The position in FServers serves directly as the index in the
// address box.
bool TLoadFromServer::SelectServerByAddress(const QString& address)
{
    for (size_t i = 0; i < FServers.size(); ++i)
        if (FServers[i]->Address == address) {
            FServerAddr->SetItemIndex(int(i));
            return true;
        }
    return false;
}

void TLoadFromServer::cbDeviceChange()
{
    const TConfDevEntry* device = DeviceEntry(FDevice->ItemIndex());
    // Stops when the serial number is only typed, and also when the address already fits, so that
    // port and login fields edited by hand are not overwritten.
    if (!device || FServerAddr->Text() == device->ServerAddress)
        return;
    // The address is shown even if it has no section of its own; the remaining fields then keep
    // their values.
    FServerAddr->SetText(device->ServerAddress);
    if (SelectServerByAddress(device->ServerAddress))
        cbServerAddrChange();
}

void TLoadFromServer::cbServerAddrChange()
{
    const TConfServerEntry* server = ServerEntry(FServerAddr->ItemIndex());
    // For a typed address that is not in the list the fields stay as they are, ready for a new
    // server.
    if (!server)
        return;
    FServerPort->SetText(QString::number(unsigned(server->Port)));
    FUserName->SetText(server->UserName);
    // Entries hold no password. Emptying the field keeps a password typed for one server from
    // being used for the next.
    FUserPass->SetText(QString());
    FUserDomain->SetText(server->UserDomain);
    FRequirePass->SetChecked(server->PasswordRequired);
    FWinAuth->SetChecked(server->WindowsAuth);
}

// The address names its own section of the list, "[SRV_<address>]": a "]"
// would end the section's name early and a line break would split the line.
bool TLoadFromServer::FitsServerList(const QString& address) const
{
    if (!address.contains(QLatin1Char(']')) && !address.contains(QLatin1Char('\r'))
        && !address.contains(QLatin1Char('\n')))
        return true;
    // Without a main form the refusal leaves no message, but the result is false all the same, and
    // PrepareServer stops before the login and before the list is saved.
    if (FMainForm)
        FMainForm->LogBilingual("Адрес сервера не может содержать \"]\" или перевод строки: запрос не отправлен, "
                                "список серверов не изменён",
                                "A server address cannot contain \"]\" or a line break: nothing is sent and the "
                                "server list is not changed");
    return false;
}

QString TLoadFromServer::InLanguage(const char* russian, const char* english) const
{
    // Russian is the default: it is used for language 0 and when there is no main form.
    return QString::fromUtf8(FMainForm && FMainForm->FLanguage.load() != 0 ? english : russian);
}

// Puts down the chosen terminal's link to this server and the server's own section, then writes
// the file once at the end. A failed write is only logged, and the entry in memory stays usable.
void TLoadFromServer::SaveServerEntry(const TConfServerEntry& entry)
{
    TIniFile ini(ServerListPath());
    // The prefix must be part of the value, since LoadServerList cuts it off again.
    ini.WriteString(DevicesSection, FDevice->Text(), ServerPrefix + entry.Address);
    const QString section = ServerPrefix + entry.Address;
    // Written below even when it is empty, so ticking the password box replaces a token saved
    // earlier with an empty text.
    QString stored;
    if (!FRequirePass->Checked() && !entry.RefreshToken.isEmpty()) {
        bool ok = false;
        stored = ProtectSecret(entry.RefreshToken, &ok);
        if (!ok)
            LogServerEvent(2, QStringLiteral("The refresh token cannot be protected (%1); it is not stored")
                                  .arg(SecretKeyPath()));
    }
    ini.WriteInteger(section, QStringLiteral("Port"), entry.Port);
    ini.WriteString(section, QStringLiteral("UserName"), entry.UserName);
    ini.WriteString(section, QStringLiteral("UserDomain"), entry.UserDomain);
    ini.WriteString(section, QStringLiteral("RefreshToken"), stored);
    ini.WriteBool(section, QStringLiteral("PasswordRequired"), entry.PasswordRequired);
    ini.WriteBool(section, QStringLiteral("WindowsAuth"), entry.WindowsAuth);
    QString error;
    if (!ini.UpdateFile(&error, true))
        LogServerEvent(2, QStringLiteral("\"%1\" cannot be written: %2").arg(ini.FileName(), error));
}
