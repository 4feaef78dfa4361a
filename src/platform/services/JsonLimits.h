#pragma once
// The JSON limits of the remote readers; they live in the engine, whose settings reader
// shares them.
#include "platform/engine/JsonLimits.h"
