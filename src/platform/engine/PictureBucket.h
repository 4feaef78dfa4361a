#pragma once
// How the backends that rasterise pictures keep the number of rasterisations down.

namespace Brackle::Engine {

// The size an SVG asked for at `size` pixels (one side) is rasterised at: the next of
// 4, 5, 6, 7 times a power of two, so a drawn picture is at most a quarter smaller than its
// pixels and never scaled up. Sizes below 8 are kept.
int PictureBucket(int size);

}  // namespace Brackle::Engine
