// Stop-detection settings out of their ranges go back to their defaults
// before they are sent or saved: the send multiplier (0 to 100) to 1, the
// detection choice (0 to 8) and the stop input (0 to 1) to their first item.
#pragma once

class TGpsConfForm;

void StopSettingsInRange(TGpsConfForm& form);
