// The J1939 blocks into the grids of the "CAN Control" page.
#pragma once

#include "config/j1939.h"

#include <string>

class TGpsConfForm;

// Decodes the value of a copied "CANPARAMS=" or "NEWCANPARAMS=" record and
// fills column 1 of the block's grid. A value that is not Base64 by length,
// too long or too short is logged ("decode error, ...") and the grid stays.
bool ApplyJ1939Record(TGpsConfForm& form, const TJ1939Block& block, const std::string& record);
