// The whole control layer.
#pragma once

#include "vcl/checklst.h"
#include "vcl/comctrls.h"
#include "vcl/controls.h"
#include "vcl/dialogs.h"
#include "vcl/extctrls.h"
#include "vcl/grids.h"
#include "vcl/imglist.h"
#include "vcl/menus.h"
#include "vcl/spin.h"
#include "vcl/stdctrls.h"
