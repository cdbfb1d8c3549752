#pragma once
// A fresh window for the decoder's key tables, with a short way to state what
// a control shows ("Name=text", "Name#index", "Name+" ticked, "Name-"
// unticked) and the page handlers the decoder ran, by name.
#include "config/decoderapply_form.h"
#include "core/frame/gpsconfform.h"
#include "frame/frame_fixture.h"
#include "vcl/vcl.h"

#include <memory>
#include <string>
#include <vector>

class KeysTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        WriteQuietSettings();
        form = std::make_unique<TGpsConfForm>();
        form->show();
        form->FCurrentDevice.Serial = -1;
    }

    // Decodes the text; the handlers the decoder ran itself, in order.
    QStringList Decode(const std::string& text, bool expectFound = true)
    {
        TScopedHandlerTrace trace;
        EXPECT_EQ(form->ApplyConfigText(text), expectFound) << text;
        return trace.Calls;
    }

    // What one control shows, in the form of the expectations.
    std::string Shows(const std::string& want) const
    {
        const TGpsConfForm& f = *form;
        const size_t eq = want.find('=');
        if (eq != std::string::npos) {
            const std::string name = want.substr(0, eq);
            return name + "=" + ControlText(f, name.c_str()).toStdString();
        }
        const size_t hash = want.find('#');
        if (hash != std::string::npos) {
            const std::string name = want.substr(0, hash);
            return name + "#" + std::to_string(ControlIndex(f, name.c_str()));
        }
        const std::string name = want.substr(0, want.size() - 1);
        if (!f.FindControl(QString::fromStdString(name)))
            return name + " is missing";
        return name + (ControlChecked(f, name.c_str()) ? "+" : "-");
    }

    void ExpectShows(const std::vector<std::string>& expected, const std::string& context) const
    {
        for (const std::string& want : expected)
            EXPECT_EQ(Shows(want), want) << context;
    }

    // Each case on the same window, in order.
    void RunCases(const std::vector<struct TKeyCase>& cases);

    void Set(const char* name, const QString& text) { SetControlText(*form, name, text); }
    void Tick(const char* name, bool on) { SetControlChecked(*form, name, on); }
    void Select(const char* name, int index) { SetControlIndex(*form, name, index); }

    int LogLines() const { return form->HistoryMemo->Lines().Count(); }
    QString LastLog() const { return form->HistoryMemo->Lines()[0]; }

    std::unique_ptr<TGpsConfForm> form;
};

// One decoder case: a text, what the controls show after it, and the
// handlers the decoder ran.
struct TKeyCase {
    std::string Text;
    std::vector<std::string> Shows;
    QStringList Handlers = {};
};

inline void KeysTest::RunCases(const std::vector<TKeyCase>& cases)
{
    for (const TKeyCase& c : cases) {
        EXPECT_EQ(Decode(c.Text), c.Handlers) << c.Text;
        ExpectShows(c.Shows, c.Text);
    }
}
