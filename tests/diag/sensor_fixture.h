#pragma once
// The sensor checks' pages on a window wired to a simulated terminal whose
// sensors live on the test's virtual clock.
#include "diag_fixture.h"
#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

#include <QApplication>
#include <functional>

// A number with the user's decimal separator.
inline QString Dec(const char* whole, const char* fraction)
{
    return QLatin1String(whole) + QLocale().decimalPoint() + QLatin1String(fraction);
}

class SensorTest : public DiagTest {
protected:
    void SetUp() override
    {
        DiagTest::SetUp();
        for (const char* folder : {"485", "1WIRE"})
            QDir(ProgramPath(folder)).removeRecursively();
    }
    // Attaches a terminal with serial 0260001 whose sensors see this test's clock.
    void AttachSensors(TermSim::Profile p = {})
    {
        p.serial = "0260001";
        p.sensors.clock = [this] { return clock.NowMs(); };
        Attach(p);
    }
    void Sensors(const std::function<void(TermSim::LiveSensors&)>& change)
    {
        terminal.Terminal().UpdateProfile([&](TermSim::Profile& p) { change(p.sensors); });
    }
    std::string LastSent() const
    {
        const auto sent = terminal.Sent();
        return sent.empty() ? std::string() : sent.back();
    }
    // The terminal is unplugged: the next open fails.
    void Unplug()
    {
        form->CloseDevice(form->FCurrentDevice);
        terminal.Link().Unplug();
    }
    template <class T>
    T* Nth(const char* prefix, int n) const
    {
        return form->FindControl<T>(QLatin1String(prefix) + QString::number(n));
    }
    QString Level(int n) const { return Nth<TPanel>("LLSLevel", n)->Caption(); }
    QString LlsLog() const { return ProgramPath("485") + "/485stream-0260001.txt"; }
    QString OneWireLog() const { return ProgramPath("1WIRE") + "/0260001-1WIREstream.txt"; }
};
