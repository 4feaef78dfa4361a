#pragma once
// Names the higher layer's header through the include roots.
#include "high/High.h"
