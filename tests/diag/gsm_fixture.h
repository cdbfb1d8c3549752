/*
 * Puts the same PIN and GPRS login on both sides of a GSM test and reads back what the window and
 * the modem show. A test attaches the profile from Modem(), fills the window with TypeSettings(),
 * and can make the two disagree through ChangeModem(). The lamp and label helpers look controls up
 * by name in the window that the base SetUp builds, so they work only after it has run.
 */
#pragma once
// A terminal whose modem asks a PIN and a GPRS login, and a window whose
// settings carry them, for the GSM check pages.
#include "diag_fixture.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

class GsmTest : public DiagTest {
protected:
    static constexpr const char* kPin = "4921";
    static constexpr const char* kApnPassword = "Zq7pass";
    static constexpr const char* kTerminalPassword = "Tq8Wx2Lm";

    static TermSim::Profile Modem()
    {
        TermSim::Profile p;
        p.serial = "0250002";
        p.modem.script.pin = {kPin, "7777"};
        p.modem.script.gprsUser = "fleet";
        p.modem.script.gprsPassword = kApnPassword;
        return p;
    }
    // The settings the wizard's mirrors and steps take, as the engineer typed them.
    void TypeSettings()
    {
        form->PIN->SetText(kPin);
        form->Apn->SetText("fleet.apn");
        form->User->SetText("fleet");
        form->Password->SetText(kApnPassword);
        form->ip->SetText("203.0.113.5");
        form->port->SetText("2225");
        form->GSMCallNum->SetText("+79160000000");
        form->qwbnmzpk->SetText(kTerminalPassword);
        // Called once after the last field is filled, so the handler sees the complete set.
        form->Edit1Change(nullptr);
    }
    void ChangeModem(const std::function<void(TermSim::ModemScript&)>& change)
    {
        terminal.Terminal().UpdateProfile([&](TermSim::Profile& p) { change(p.modem.script); });
    }
    // A snapshot by value: take a new one after each step.
    TermSim::Modem ModemNow() const { return terminal.Terminal().CurrentProfile().modem; }

    TShape* Lamp(int n) const { return form->FindControl<TShape>(QStringLiteral("Mode%1").arg(n)); }
    TLabel* Stage(const char* name) const { return form->FindControl<TLabel>(QString::fromLatin1(name)); }
    // Colour and pattern must both match, so a lamp in neither state fails Green and Red alike.
    static bool Green(const TShape* lamp)
    {
        return lamp->BrushColor() == QColor(0, 128, 0) && lamp->BrushStyle() == Qt::DiagCrossPattern;
    }
    static bool Red(const TShape* lamp)
    {
        return lamp->BrushColor() == QColor(255, 0, 0) && lamp->BrushStyle() == Qt::SolidPattern;
    }
    bool Sent(const std::string& command) const
    {
        // One copy of the list, so that both iterators belong to the same container.
        const auto sent = terminal.Sent();
        return std::find(sent.begin(), sent.end(), command) != sent.end();
    }
};
