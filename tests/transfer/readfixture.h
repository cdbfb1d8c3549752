#pragma once
// A main window with a simulated terminal as its current device, in virtual
// time, for the read command and the old protocol's read and write.
#include "common/simwindow.h"
#include "core/frame/gpsconfform.h"
#include "core/services/clock.h"
#include "core/services/codec.h"
#include "pages/fields_form.h"
#include "vcl/dialogs_fake.h"

#include <QDir>
#include <algorithm>
#include <gtest/gtest.h>

class ReadFixture : public ::testing::Test {
protected:
    ReadFixture() : realClock(SetClock(&clock)) {}
    ~ReadFixture() override { SetClock(realClock); }

    void SetUp() override
    {
        form = std::make_unique<TGpsConfForm>();
        form->FLanguage = 1;
    }
    void TearDown() override
    {
        Detach();
        form.reset();
    }
    // The next case of a table on the same window: no terminal, an empty log.
    void NextCase(int language = 1)
    {
        Detach();
        form->HistoryMemo->Lines().Clear();
        form->FLanguage = language;
        form->UnReadBox->SetChecked(false);
        form->qwbnmzpk->SetText(QString());
        form->FCurrentDevice.Firmware.Family.clear();
    }
    void Detach() { terminal.Detach(); }
    // The terminal attached on the maker's branch and current.
    void Attach(TermSim::Profile p)
    {
        if (p.serial == "1234567")
            p.serial = "0250000"; // a short answer budget keeps silent cases brief
        terminal.Attach(*form, p);
        form->SerNum->SetCaption(QString::fromStdString(p.serial));
    }
    static TermSim::Profile Terminal(const std::string& version, int level = 0, const std::string& password = "Pass2345")
    {
        TermSim::Profile p;
        p.version = version;
        p.protectionLevel = level;
        p.password = password;
        return p;
    }

    QStringList Lines() const
    {
        QStringList lines = form->HistoryMemo->Lines().ToStringList();
        std::reverse(lines.begin(), lines.end()); // oldest first
        return lines;
    }
    bool Logged(const QString& line) const { return Lines().contains(line); }
    std::vector<std::string> Sent() const { return terminal.Sent(); }
    QString Text(const char* name) const { return FieldText(*form, QString::fromLatin1(name)); }
    bool Checked(const char* name) const { return FieldChecked(*form, QString::fromLatin1(name)); }

    TVirtualClock clock;
    TClock* realClock;
    TScopedDialogs dialogs;
    std::unique_ptr<TGpsConfForm> form;
    TSimWindow terminal;
};
