// Precompiled header: the Qt and standard headers nearly every file of the tool uses.
#pragma once
#ifdef __cplusplus
#include <QtCore>
#include <QtWidgets>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#endif
