#pragma once
// Reaches the higher layer next to itself: the include roots cannot see this one.
#include "../high/High.h"
