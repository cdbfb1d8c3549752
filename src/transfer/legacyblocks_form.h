#pragma once
// The old protocol's input and control-point blocks to and from the window's
// controls, for the old per-parameter read and write alike.
#include "transfer/legacyblocks.h"

class TGpsConfForm;

// Input k (1 to 4) as the read shows it.
void ShowInputBlock(TGpsConfForm& form, int k, const TSmsInputBlock& block);
// The flags and phone of input k from its controls; the threshold word is
// left to the caller (inputs 3 and 4 keep the one built last).
void CollectInputBlock(const TGpsConfForm& form, int k, TSmsInputBlock& block);

// Control point k (1 to 3).
void ShowControlPoint(TGpsConfForm& form, int k, const TControlPointBlock& block);
// Empty fields first get their defaults in the window, then the block is
// built from the fields.
TControlPointBlock CollectControlPoint(TGpsConfForm& form, int k);
