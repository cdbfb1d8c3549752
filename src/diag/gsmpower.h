// Switching the terminal's GSM modem off: the GSM check's first step, and the
// modem reprogramming's before and after its transfer.
#pragma once

class TGpsConfForm;

// Logs the step, sends the switch-off and, when the terminal confirms it,
// waits for the modem to settle. The terminal is left closed. True when it
// confirmed.
bool SwitchGsmOff(TGpsConfForm& form);
