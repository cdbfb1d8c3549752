#pragma once
// The values the whole-form reset brings back: those of the settings pages as
// the window was built.
#include <QStringList>
#include <memory>

class TGpsConfForm;
struct TStoredValues;

std::shared_ptr<const TStoredValues> StoreSettingValues(const TGpsConfForm& form);
// The pages that hold the terminal's settings, by stored name.
const QStringList& SettingsPages();
