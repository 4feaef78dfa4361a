#pragma once
// The looks a tile can take. A creature look of a theme: the picture, the flying glimmet that a
// released tile of this kind sends to the score, and the burst played where it was released.
#include <string>

#include "platform/engine/Backend.h"

namespace Brackle::Quillory::Main {

class PoolElem;

struct TileConfig {
    std::string icon;                          // creature picture (also the glimmet's picture)
    PoolElem* scoreEffect = nullptr;           // glimmet template, owned by the effects layer
    std::string scoreEffectName;               // glimmet pool name
    PoolElem* effect = nullptr;                // release burst template; none: the tile's own
    std::string effectName;                    // release burst pool name
    Brackle::Engine::Color effectColour{1, 1, 1, 1};
};

// One obstacle look: the picture for its health and the effect played when it is hit.
struct ObstacleConfig {
    std::string obstacleSpr;
    PoolElem* effect = nullptr;  // hit effect template, owned by the effects layer
    std::string effectName;
    Brackle::Engine::Color effectColour{1, 1, 1, 1};
};

}  // namespace Brackle::Quillory::Main
