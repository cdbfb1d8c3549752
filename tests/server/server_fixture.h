/*
 * Gives each test a fresh server window around one main form that the whole suite shares.
 * SetUpTestSuite makes the form, the constructor swaps in the virtual clock, and SetUp clears the
 * old state and points the globals at the new window and wait box. Tests fill the fields with
 * Type, act on the window and read the outcome from the form's log.
 */
#pragma once
// The configuration-server window with its wait box and a main window that
// logs for it, the test CA trusted, virtual time, scripted dialogs and a fake
// server on 127.0.0.1.
#include "common/fakeconfserver.h"
#include "core/frame/gpsconfform.h"
#include "core/services/clock.h"
#include "core/services/programdir.h"
#include "server/negotiate.h"
#include "server/serverwindow_form.h"
#include "vcl/dialogs_fake.h"

#include <QFile>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

class ServerWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        form = new TGpsConfForm;
        // Language 1 is English, which the expected texts are written in.
        form->FLanguage = 1;
    }
    static void TearDownTestSuite()
    {
        delete form;
        form = nullptr;
    }

    // SetClock hands back the clock it replaces, kept here for the destructor to restore.
    ServerWindowTest() : realClock(SetClock(&clock)) { clock.Advance(1000000); }
    ~ServerWindowTest() override
    {
        // The globals are cleared in the destructor's body, while the window, wait box and clock
        // they point to still exist.
        LoadFromServer = nullptr;
        WaitForm = nullptr;
        SetClock(realClock);
        SetExtraServerCertificates({});
        SetNegotiateFactory({});
    }
    void SetUp() override
    {
        QFile::remove(ProgramPath("ConfServers.ini"));
        // The form outlives a single test, so lines logged by the previous one must go.
        form->HistoryMemo->Lines().Clear();
        SetExtraServerCertificates({TestPki().Ca});
        // A repeated SetUp replaces the window, so LoadFromServer has to be set again below.
        window = std::make_unique<TLoadFromServerWindow>();
        window->SetMainForm(form);
        LoadFromServer = window.get();
        WaitForm = &wait;
    }

    // The fields as the engineer types them for the fake server.
    void Type(const TFakeConfServer& server, const QString& password)
    {
        window->cbDevice->SetText(QString::number(server.Serial));
        window->cbServerAddr->SetText(QStringLiteral("127.0.0.1"));
        window->edServerPort->SetText(QString::number(server.Port()));
        window->edUserName->SetText(server.User);
        window->edUserPass->SetText(password);
    }

    QStringList LogLines() const
    {
        QStringList lines;
        TStrings& memo = form->HistoryMemo->Lines();
        for (int i = memo.Count() - 1; i >= 0; --i)
            lines << memo[i];
        return lines;
    }
    bool Logged(const QString& part) const { return !LogLines().filter(part).isEmpty(); }
    QString Log() const { return LogLines().join('\n'); }

    // Neither the log as written to its file nor the saved server list holds
    // any of these.
    static void ExpectNotWrittenInClear(const QList<QByteArray>& secrets)
    {
        form->FlushLog();
        QFile dialog(ProgramPath("dialog.txt"));
        const QByteArray log = dialog.open(QIODevice::ReadOnly) ? dialog.readAll() : QByteArray();
        // An unreadable or empty log would pass the checks below without proving anything.
        EXPECT_FALSE(log.isEmpty());
        const QByteArray list = ServerList();
        for (const QByteArray& secret : secrets) {
            EXPECT_FALSE(log.contains(secret)) << secret.constData();
            EXPECT_FALSE(list.contains(secret)) << secret.constData();
        }
    }

    static QByteArray ServerList()
    {
        QFile f(ProgramPath("ConfServers.ini"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static inline TGpsConfForm* form = nullptr;
    TVirtualClock clock;
    TClock* realClock;
    TScopedDialogs dialogs;
    TWaitForm wait;
    std::unique_ptr<TLoadFromServerWindow> window;
};
