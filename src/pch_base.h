// Precompiled header of the plain code: Qt Core and the standard headers only,
// so nothing built with it can reach a widget.
#pragma once
#ifdef __cplusplus
#include <QtCore>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#endif
