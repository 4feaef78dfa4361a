#pragma once
// The pictures a tree of Images draws and the largest pixel size each is drawn at, so a loading
// screen can have the renderer prepare them (IRenderer::PreparePicture) before they show.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Backend.h"
#include "platform/engine/MathTypes.h"

namespace Brackle::Engine {

class GameObject;
class Image;

struct PictureNeed {
    std::string path;
    int width = 0, height = 0;  // pixels; 0 x 0 for a picture drawn at its own size (a PNG)
};

// Another picture an Image shows at run time: at `size` in its own units, or at the Image's
// size when that is zero.
struct PictureAlternate {
    std::string path;
    Vector2 size{0, 0};
};

// What the owner of a tree knows of it that its objects do not say.
struct PictureHooks {
    // A further scale an animation takes the object (and its subtree) to; 1 or less: none.
    std::function<float(const GameObject&)> extraScale;
    // The other pictures an Image is given at run time (a lit cell, the icon of each theme).
    std::function<void(const Image&, std::vector<PictureAlternate>&)> alternates;
};

// Appends the picture of every Image and particle emitter under `root`, inactive objects
// included, at the pixel size it is drawn at when the tree rests, times `growScale` (the
// largest a grow-in animation takes it to), the largest scale an Animation clip under `root`
// gives the object, and the hooks' extra scales. Each transform's
// scale counts, except a zero one: an object held at nothing until an animation grows it
// counts as its full size. `parentPixelScale`: the pixels per unit above `root` (a template
// is drawn where it is instantiated).
void CollectPictureNeeds(const GameObject& root, float growScale, std::vector<PictureNeed>& out,
                         const PictureHooks& hooks = {}, float parentPixelScale = 1);
// The pixels per unit of `object`, counted as CollectPictureNeeds counts them.
float RestingPixelScale(const GameObject& object);

// Drops the needs another one covers (the same picture at least as large but at most a quarter
// larger, in the same proportions) and orders the rest largest first, so each is prepared once.
void MergePictureNeeds(std::vector<PictureNeed>& needs);

// Prepares `needs` from `next` on, for at most `budgetSeconds` of `now()` (at least one);
// returns the index of the first one left.
std::size_t PreparePictures(IRenderer& renderer, const std::vector<PictureNeed>& needs, std::size_t next,
                            double budgetSeconds, const std::function<double()>& now);

}  // namespace Brackle::Engine
