#pragma once
// A Kerberos realm of its own for one test: database, configuration and keytab
// in a temporary folder, a KDC on a free port of 127.0.0.1 run as a child
// process, and the library's environment pointed at them for this process
// only. The machine's own configuration and realms are never read or changed.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <utility>
#include <vector>

class TThrowawayRealm {
public:
    static constexpr const char* Name = "ZD.TEST";

    TThrowawayRealm();
    ~TThrowawayRealm();
    TThrowawayRealm(const TThrowawayRealm&) = delete;
    TThrowawayRealm& operator=(const TThrowawayRealm&) = delete;

    // Not empty when the KDC programs are not installed: the test is skipped.
    const QString& Missing() const { return FMissing; }
    // Not empty when the realm could not be made or its KDC did not start.
    const QString& Error() const { return FError; }
    bool Running() const { return FMissing.isEmpty() && FError.isEmpty(); }

    bool AddUser(const QString& name, const QString& password);
    // A service principal ("HTTP/127.0.0.1") with its keys in Keytab().
    bool AddService(const QString& principal);
    QString Keytab() const { return FDir.filePath(QStringLiteral("service.keytab")); }

private:
    bool Run(const QString& program, const QStringList& args, const QByteArray& expected = QByteArray());
    bool WriteConfiguration(quint16 port);
    bool StartKdc();
    void SetEnvironment(const char* name, const QByteArray& value);

    QTemporaryDir FDir;
    QString FMissing;
    QString FError;
    QString FKdc, FUtil, FAdmin;
    quint16 FPort = 0;
    QProcess FKdcProcess;
    std::vector<std::pair<QByteArray, std::pair<bool, QByteArray>>> FSavedEnvironment;
};
