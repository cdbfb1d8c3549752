// Log category of the language subsystem (catalogue rows that name no control,
// faults in the catalogue files).
#pragma once
#include <QLoggingCategory>
Q_DECLARE_LOGGING_CATEGORY(lcLang)
