/*
 * Runs a private Kerberos realm on 127.0.0.1. The constructor finds the MIT programs, points the
 * process environment at files in a temporary folder, writes the configuration, creates the
 * database and starts krb5kdc. Each step needs the one before, and the first to fail ends the
 * setup with its reason in FMissing or FError. AddUser and AddService then add principals through
 * kadmin.local, and the destructor stops the KDC and restores the environment.
 */
#include "throwawayrealm.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUdpSocket>

namespace {

// The KDC programs live in sbin, which an ordinary user's PATH may leave out.
QString FindProgram(const QString& name)
{
    // Without a folder list findExecutable searches PATH; an empty result from both searches means
    // the program is not installed there.
    QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(name, {"/usr/sbin", "/usr/local/sbin", "/sbin"});
    return path;
}

QString RandomText()
{
    QByteArray bytes(24, '\0');
    // fillRange counts 32-bit words, so 24 bytes are 6 of them; the text becomes 48 hex digits.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(bytes.toHex());
}

// A port that is free on 127.0.0.1 for both TCP and UDP at this moment.
quint16 FreePort()
{
    // Port 0 lets the system pick a TCP port, and the same number is then tried for UDP while tcp
    // still holds it. Both sockets close on return, so the port is found but not reserved. After
    // 20 misses the result is 0, which WriteConfiguration reports as an error.
    for (int attempt = 0; attempt < 20; ++attempt) {
        QTcpServer tcp;
        if (!tcp.listen(QHostAddress::LocalHost, 0))
            continue;
        QUdpSocket udp;
        if (udp.bind(QHostAddress::LocalHost, tcp.serverPort()))
            return tcp.serverPort();
    }
    return 0;
}

bool WriteFile(const QString& path, const QByteArray& text)
{
    QFile f(path);
    // A short write counts as a failure too, so a cut-off configuration is not used.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

QByteArray Tail(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives empty text, so an error message can be built from
    // whichever logs exist.
    return f.open(QIODevice::ReadOnly) ? f.readAll().right(2000) : QByteArray();
}

} // namespace

TThrowawayRealm::TThrowawayRealm()
{
    FKdc = FindProgram(QStringLiteral("krb5kdc"));
    FUtil = FindProgram(QStringLiteral("kdb5_util"));
    FAdmin = FindProgram(QStringLiteral("kadmin.local"));
    // All missing programs are collected, so one message names everything to install.
    QStringList missing;
    for (const auto& [path, name] : {std::pair{FKdc, "krb5kdc"}, {FUtil, "kdb5_util"}, {FAdmin, "kadmin.local"}})
        if (path.isEmpty())
            missing << QString::fromLatin1(name);
    if (!missing.isEmpty()) {
        FMissing = QStringLiteral("not installed: %1 (packages krb5-kdc, krb5-admin-server)").arg(missing.join(", "));
        return;
    }
    if (!FDir.isValid()) {
        FError = QStringLiteral("no temporary folder");
        return;
    }
    const QByteArray dir = FDir.path().toUtf8();
    // Set before any program is run: child processes inherit these variables, and so find this
    // realm's files instead of the machine's own.
    SetEnvironment("KRB5_CONFIG", dir + "/krb5.conf");
    SetEnvironment("KRB5_KDC_PROFILE", dir + "/kdc.conf");
    SetEnvironment("KRB5CCNAME", "FILE:" + dir + "/ccache");
    // The same file that AddService writes the service keys to.
    SetEnvironment("KRB5_KTNAME", "FILE:" + Keytab().toUtf8());
    SetEnvironment("KRB5_CLIENT_KTNAME", "FILE:" + dir + "/client.keytab");
    SetEnvironment("KRB5RCACHEDIR", dir);
    if (!WriteConfiguration(FreePort()))
        return;
    // The -s option stashes the master key in a file, so krb5kdc can open the database without
    // asking for the random password, which is kept nowhere else.
    if (!Run(FUtil, {"-r", Name, "create", "-s", "-P", RandomText()}))
        return;
    StartKdc();
}

TThrowawayRealm::~TThrowawayRealm()
{
    // The KDC is asked to stop and killed if it has not done so in 5 seconds, before the temporary
    // folder it works in is removed with the members.
    if (FKdcProcess.state() != QProcess::NotRunning) {
        FKdcProcess.terminate();
        if (!FKdcProcess.waitForFinished(5000)) {
            FKdcProcess.kill();
            FKdcProcess.waitForFinished(5000);
        }
    }
    // Undone in reverse, so that a variable set twice ends with its oldest value. One that did not
    // exist before is removed, not left empty.
    for (auto it = FSavedEnvironment.rbegin(); it != FSavedEnvironment.rend(); ++it) {
        if (it->second.first)
            qputenv(it->first.constData(), it->second.second);
        else
            qunsetenv(it->first.constData());
    }
}

void TThrowawayRealm::SetEnvironment(const char* name, const QByteArray& value)
{
    // The old state is saved before the change. The flag tells a variable that was set but empty
    // from one that was not set, since qgetenv returns empty for both.
    FSavedEnvironment.push_back({name, {qEnvironmentVariableIsSet(name), qgetenv(name)}});
    if (value.isEmpty())
        qunsetenv(name);
    else
        qputenv(name, value);
}

bool TThrowawayRealm::WriteConfiguration(quint16 port)
{
    if (port == 0) {
        FError = QStringLiteral("no free port on 127.0.0.1");
        return false;
    }
    // StartKdc probes this port, so it must change together with the files.
    FPort = port;
    const QByteArray dir = FDir.path().toUtf8();
    const QByteArray address = "127.0.0.1:" + QByteArray::number(port);
    // Names are taken as they stand: no DNS, no reverse lookup, so the service
    // principal keeps the host the client was given.
    const QByteArray client = QByteArray("[libdefaults]\n default_realm = ") + Name
                              + "\n dns_lookup_realm = false\n dns_lookup_kdc = false\n rdns = false\n"
                                " dns_canonicalize_hostname = false\n"
                                "[realms]\n "
                              + Name + " = {\n  kdc = " + address + "\n }\n[domain_realm]\n 127.0.0.1 = " + Name
                              + "\n localhost = " + Name + "\n";
    // The database, stash and logs all lie in the temporary folder and go with it. The realm's
    // section must carry the same name as the -r option given to the programs.
    const QByteArray kdc = "[kdcdefaults]\n kdc_listen = " + address + "\n kdc_tcp_listen = " + address
                           + "\n[realms]\n " + Name + " = {\n  database_name = " + dir + "/principal\n  key_stash_file = "
                           + dir + "/stash\n  acl_file = " + dir + "/kadm5.acl\n  max_life = 1h\n }\n"
                           + "[logging]\n kdc = FILE:" + dir + "/kdc.log\n admin_server = FILE:" + dir
                           + "/kadmin.log\n default = FILE:" + dir + "/krb5lib.log\n";
    if (!WriteFile(FDir.filePath("krb5.conf"), client) || !WriteFile(FDir.filePath("kdc.conf"), kdc)) {
        FError = QStringLiteral("cannot write the realm's configuration in %1").arg(FDir.path());
        return false;
    }
    return true;
}

bool TThrowawayRealm::StartKdc()
{
    // The port may be taken between choosing and binding it: try a few.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The first attempt uses the files the constructor wrote. Later ones rewrite them for a
        // new port; the paths stay the same, so the environment and the database need no change.
        if (attempt > 0 && !WriteConfiguration(FreePort()))
            return false;
        FKdcProcess.setStandardOutputFile(FDir.filePath("kdc.out"), QIODevice::Append);
        FKdcProcess.setStandardErrorFile(FDir.filePath("kdc.out"), QIODevice::Append);
        // With -n krb5kdc stays in the foreground, so FKdcProcess is the server itself and can be
        // stopped through it.
        FKdcProcess.start(FKdc, {"-n", "-r", Name});
        // A program that cannot be started is not a port problem, so there is no second attempt.
        if (!FKdcProcess.waitForStarted(5000)) {
            FError = QStringLiteral("krb5kdc does not start: %1").arg(FKdcProcess.errorString());
            return false;
        }
        QElapsedTimer waited;
        waited.start();
        // A TCP connection accepted on FPort counts as up. Probes repeat with a 50 ms pause for
        // about 10 seconds before the attempt is given up.
        while (FKdcProcess.state() == QProcess::Running && waited.elapsed() < 10000) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, FPort);
            if (probe.waitForConnected(500))
                return true;
            QThread::msleep(50);
        }
        // The same QProcess object is started again in the next attempt, so the old process must
        // have ended first.
        FKdcProcess.kill();
        FKdcProcess.waitForFinished(5000);
    }
    // Both output streams go to kdc.out, appended over the attempts, and kdc.log is the file named
    // under [logging].
    FError = QStringLiteral("krb5kdc did not come up on 127.0.0.1: %1")
                 .arg(QString::fromUtf8(Tail(FDir.filePath("kdc.out")) + Tail(FDir.filePath("kdc.log"))));
    return false;
}

bool TThrowawayRealm::Run(const QString& program, const QStringList& args, const QByteArray& expected)
{
    QProcess p;
    // Error text is merged into the output, so it is both searched for the expected words and
    // quoted in FError.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // False after 30 seconds, and also when the program could not be started at all.
    const bool finished = p.waitForFinished(30000);
    const QByteArray output = p.readAll();
    // kadmin.local reports a failed query in its output only.
    if (!finished || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !output.contains(expected)) {
        // The arguments may hold a password: only the program and its output.
        FError = QStringLiteral("%1 failed: %2").arg(program, QString::fromUtf8(output));
        return false;
    }
    return true;
}

bool TThrowawayRealm::AddUser(const QString& name, const QString& password)
{
    // Nothing is run unless the KDC is up. The password stands in quotes inside the query, so that
    // blanks do not split it.
    return Running()
           && Run(FAdmin, {"-r", Name, "-q", QStringLiteral("addprinc -pw \"%1\" %2").arg(password, name)}, "created.");
}

bool TThrowawayRealm::AddService(const QString& principal)
{
    // The principal gets a random key instead of a password. It must exist before ktadd can write
    // its key to the keytab, so the second command runs only if the first reported success.
    return Running() && Run(FAdmin, {"-r", Name, "-q", QStringLiteral("addprinc -randkey %1").arg(principal)}, "created.")
           && Run(FAdmin, {"-r", Name, "-q", QStringLiteral("ktadd -k %1 %2").arg(Keytab(), principal)}, "added to keytab");
}
