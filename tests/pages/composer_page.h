#pragma once
// A fresh window per case under the Russian locale, for the tests of the
// command composers: the controls by name, a user's tick, the snapshot lines
// of a page's controls, and whether the decoder reads a key yet.
#include "common/russianlocale.h"
#include "config/decoderkeys_form.h"
#include "core/frame/gpsconfform.h"
#include "core/frame/snapshot_form.h"
#include "frame/frame_fixture.h"
#include "vcl/checklst.h"

#include <QRegularExpression>
#include <cstring>
#include <memory>

class ComposerPage : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        WriteQuietSettings();
        form = NewWindow();
    }

    static std::unique_ptr<TGpsConfForm> NewWindow() { return std::make_unique<TGpsConfForm>(); }

    template <class T>
    static T* Control(const TGpsConfForm& f, const QString& name)
    {
        auto* c = f.FindControl<T>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    // A user's tick: runs the list's tick event as a click in the list does.
    static void Tick(const TGpsConfForm& f, const QString& list, int item, bool on = true)
    {
        Control<TCheckListBox>(f, list)->item(item)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    // The snapshot lines of the controls whose names match pattern.
    static QStringList Lines(const TGpsConfForm& f, const QString& pattern)
    {
        return FormSnapshot(f).filter(QRegularExpression(pattern));
    }
    // True when the decoder puts the key's value into the window.
    static bool KeyDecoded(const char* key)
    {
        for (const TDecoderKey& row : DecoderKeys())
            if (std::strcmp(row.Key, key) == 0)
                return row.Apply != nullptr;
        return false;
    }

    TScopedRussianLocale russian;
    std::unique_ptr<TGpsConfForm> form;
};
