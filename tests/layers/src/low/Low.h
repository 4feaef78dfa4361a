#pragma once
// A lower layer's header: its own folder's includes are always fine.
#include "low/Ok.h"
#include "Ok.h"
#include <vector>
