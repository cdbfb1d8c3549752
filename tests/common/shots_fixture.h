#pragma once
// Pictures of pages for review (scripts/screenshots): the window of Base shown
// at the size of the pictures, and pages saved in both languages. Skipped
// unless ZD_PAGE_SHOTS names a folder.
#include "common/pageshot.h"
#include "common/window_fixture.h"

#include <functional>
#include <initializer_list>

template <class Base = SimWindowTest>
class ShotsTest : public Base {
protected:
    void SetUp() override
    {
        shotFolder = PageShotFolder();
        if (shotFolder.isEmpty())
            GTEST_SKIP() << "ZD_PAGE_SHOTS names no folder";
        Base::SetUp();
        this->form->resize(1280, 700);
        this->form->show();
    }

    // The window in Russian, then in English; shoot runs in each with "ru" or "en".
    void InEachLanguage(const std::function<void(const QString& tag)>& shoot)
    {
        for (const QString& tag : {QStringLiteral("ru"), QStringLiteral("en")}) {
            ShowLanguage(*this->form, tag == QLatin1String("ru") ? 0 : 1);
            shoot(tag);
        }
    }
    // Page sheet saved as "<sheet>_<state>_<tag>.png".
    void ShootPage(const char* sheet, const char* state, const QString& tag)
    {
        EXPECT_TRUE(SavePageShot(*this->form, QLatin1String(sheet), shotFolder,
                                 QStringLiteral("%1_%2_%3").arg(QLatin1String(sheet), QLatin1String(state), tag)))
            << sheet;
    }
    // The sheets, each in both languages.
    void ShootPages(std::initializer_list<const char*> sheets, const char* state)
    {
        InEachLanguage([&](const QString& tag) {
            for (const char* sheet : sheets)
                ShootPage(sheet, state, tag);
        });
    }

    QString shotFolder;
};
