// What the caption rows of the main window act on: the window, the server
// windows, the values the conditions read and the handlers rows call.
#pragma once

#include "lang/captionapplier_form.h"

class TGpsConfForm;

CaptionTarget LanguageTarget(TGpsConfForm& form, QObject* sender);
