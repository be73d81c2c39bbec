#pragma once
// Kernel32Function moved to native/core/DynamicCall.h; this header remains for the sources that
// still include it by its old name.

#include "native/core/DynamicCall.h"

#include <windows.h>
