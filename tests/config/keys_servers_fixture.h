#pragma once
// A fresh window for the decoder's key tables, with no terminal current, the
// page handlers the keys run noted by name, and short readers of controls.
#include "config/decodersteps_form.h"
#include "core/frame/gpsconfform.h"
#include "core/frame/snapshot_form.h"
#include "frame/frame_fixture.h"
#include "vcl/vcl.h"

#include <QStringList>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

// A fixed time zone three hours east of UTC with no summer time, for the
// life of the object.
class TScopedTimeZone {
public:
    TScopedTimeZone()
    {
        if (const char* tz = std::getenv("TZ"))
            FSaved = tz;
        setenv("TZ", "UTC-3", 1);
        tzset();
    }
    ~TScopedTimeZone()
    {
        if (FSaved)
            setenv("TZ", FSaved->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    TScopedTimeZone(const TScopedTimeZone&) = delete;
    TScopedTimeZone& operator=(const TScopedTimeZone&) = delete;

private:
    std::optional<std::string> FSaved;
};

class DecoderKeysTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        WriteQuietSettings();
        form = std::make_unique<TGpsConfForm>();
        form->FCurrentDevice.Serial = -1;
    }

    // Decodes the text (8-bit) and returns the handlers it ran, joined by " ".
    QString Apply(const std::string& text, bool expectFound = true)
    {
        TScopedHandlerTrace trace;
        EXPECT_EQ(form->ApplyConfigText(text), expectFound) << text;
        return trace.Calls.join(QLatin1Char(' '));
    }

    QString Text(const char* name) const { return ControlText(*form, name); }

    bool Checked(const char* name) const
    {
        QObject* o = form->FindControl(QString::fromLatin1(name));
        if (auto* box = qobject_cast<TCheckBox*>(o))
            return box->Checked();
        if (auto* radio = qobject_cast<TRadioButton*>(o))
            return radio->Checked();
        ADD_FAILURE() << name << " is no check box";
        return false;
    }

    int Index(const char* name) const
    {
        QObject* o = form->FindControl(QString::fromLatin1(name));
        if (auto* combo = qobject_cast<TComboBox*>(o))
            return combo->ItemIndex();
        if (auto* group = qobject_cast<TRadioGroup*>(o))
            return group->ItemIndex();
        if (auto* list = qobject_cast<TListBox*>(o))
            return list->ItemIndex();
        ADD_FAILURE() << name << " is no list";
        return -2;
    }

    // The ticks of a check list as "0" and "1", item 0 first.
    std::string Ticks(const char* name) const
    {
        auto* list = form->FindControl<TCheckListBox>(QString::fromLatin1(name));
        if (!list) {
            ADD_FAILURE() << name << " is no check list";
            return {};
        }
        std::string ticks;
        for (int i = 0; i < list->Items().Count(); ++i)
            ticks += list->Checked(i) ? '1' : '0';
        return ticks;
    }

    QString Cell(const char* grid, int col, int row) const
    {
        auto* g = form->FindControl<TStringGrid>(QString::fromLatin1(grid));
        return g ? g->Cells(col, row) : QStringLiteral("<no grid>");
    }

    // The operator lists with two presets and "other".
    void TwoOperatorPresets()
    {
        form->FOperatorPresets = {{"MTS", "internet.mts.ru", "mts", "mts", "*100#"},
                                  {"Open", "internet", "", "", "*102#"}};
        form->FOperatorPresetCount = 2;
        for (const char* list : {"OperatorList", "ComboBox14", "SIM2OperatorList"})
            form->FindControl<TComboBox>(QString::fromLatin1(list))->Items().Assign({"MTS", "Open", "other"});
    }

    std::unique_ptr<TGpsConfForm> form;
};
