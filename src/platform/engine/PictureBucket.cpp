#include "platform/engine/PictureBucket.h"

namespace Brackle::Engine {

int PictureBucket(int size) {
    if (size < 8) return size;
    int step = 1;
    while (size >= 8 * step) step *= 2;
    return (size + step - 1) / step * step;
}

}  // namespace Brackle::Engine
