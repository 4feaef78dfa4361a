#pragma once
// What the backends that rasterise pictures and text share: which pictures are drawn at a size,
// the keys a picture asked for at a size and a rendered text are cached under, and the size
// buckets that keep the number of rasterisations down.
#include <string>

#include "platform/engine/Backend.h"

namespace Brackle::Engine {

// True for an .svg path (any case): only SVGs are rasterised at the size asked for.
bool IsSvgPath(const std::string& path);

// `path`, and for an SVG the size too, in `key` (reused, as pictures drawn at a changing size
// are asked for every frame).
void PictureKey(std::string& key, const std::string& path, bool svg, int width, int height);

// The text cache's key of `utf8` in `style`, in `key` (reused: texts are asked for every frame).
void TextKey(std::string& key, const TextStyle& style, const std::string& utf8);

// The size an SVG asked for at `size` pixels (one side) is rasterised at: the next of
// 4, 5, 6, 7 times a power of two, so a drawn picture is at most a quarter smaller than its
// pixels and never scaled up. Sizes below 8 are kept.
int PictureBucket(int size);

// Whether a box of width x height is the shape of a raster of rasterWidth x rasterHeight up to
// the rounding of each side to whole pixels, so drawing the raster into it stretches nothing
// visibly.
bool SameProportions(int width, int height, int rasterWidth, int rasterHeight);
// Whether a raster at least as large as width x height is at most a quarter larger on each
// side, as a size bucket is: drawn into the box at rest it keeps its detail.
bool CloseAbove(int width, int height, int rasterWidth, int rasterHeight);

}  // namespace Brackle::Engine
