// Log category of the control layer (programming slips such as a list index out of range).
#pragma once
#include <QLoggingCategory>
Q_DECLARE_LOGGING_CATEGORY(lcVcl)
