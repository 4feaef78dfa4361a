#pragma once
// Puts a picture path on an image without a fresh allocation: the path is copied only when it
// changes, into the storage the image's path already has. Tiles and cells change pictures on
// every move and every drag step.
#include <string>

#include "platform/engine/Image.h"

namespace Brackle::Quillory::Main {

inline void ShowPicture(Brackle::Engine::Image& image, const std::string& path) {
    if (image.sprite != path) image.sprite = path;
}

}  // namespace Brackle::Quillory::Main
