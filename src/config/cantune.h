// The groups of the four CAN tuning records, in the order of their elements.
// Each group has the edits ID_, MASK_ and START_ followed by its name; the
// main and common groups add COEFF_ and SHIFT_, the free parameters TYPE_.
#pragma once

inline constexpr const char* CanTuneMainGroups[] = {"CONSUP", "MH", "RPM", "COOLANT", "OIL",
                                                    "DISTANCE", "FUEL", "ADBLUE", "LEVEL1", "LEVEL2"};
inline constexpr const char* CanTuneCommonGroups[] = {"SPEED", "ACCEL", "LOAD", "RATE", "THROTTLE",
                                                      "PRESSURE", "FUELTEMP", "NADDUVTEMP", "NADDUVPRESS",
                                                      "OILPRESS"};
inline constexpr const char* CanTuneBoolGroups[] = {"CRUISE", "BRAKE", "CLUTCH", "PARK", "KICK", "IDLE",
                                                    "DISCRET01", "DISCRET02", "DISCRET03", "DISCRET04",
                                                    "DISCRET05", "DISCRET06", "DISCRET07", "DISCRET08",
                                                    "DISCRET09", "DISCRET10"};
inline constexpr const char* CanTuneOtherGroups[] = {"PARAM01", "PARAM02", "PARAM03", "PARAM04", "PARAM05",
                                                     "PARAM06", "PARAM07", "PARAM08", "PARAM09", "PARAM10"};
