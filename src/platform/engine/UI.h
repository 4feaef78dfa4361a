#pragma once
// All interface components in one include.
#include "platform/engine/Animation.h"
#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Image.h"
#include "platform/engine/ParticleEmitter.h"
#include "platform/engine/Text.h"
