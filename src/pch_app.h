// Precompiled header of the tool and its tests: Qt, and the main window with
// the generated forms of its pages, which nearly every file of the tool uses.
#pragma once
#include "pch.h"
#ifdef __cplusplus
#include "core/frame/gpsconfform.h"
#endif
