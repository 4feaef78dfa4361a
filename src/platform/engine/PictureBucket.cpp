/*
 * Builds the cache keys for pictures and rendered texts, and does the integer arithmetic that
 * picks raster sizes and judges whether a raster suits a box.
 */
#include "platform/engine/PictureBucket.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace Brackle::Engine {

bool IsSvgPath(const std::string& path) {
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".svg";
}

void PictureKey(std::string& key, const std::string& path, bool svg, int width, int height) {
    key.assign(path);
    if (!svg) return;
    char size[32];
    const int n = std::snprintf(size, sizeof size, "\n%dx%d", width, height);
    key.append(size, static_cast<std::size_t>(std::max(0, n)));
}

void TextKey(std::string& key, const TextStyle& style, const std::string& utf8) {
    key.clear();
    // The NULs keep neighbouring fields apart: wrap width 1 with text "23" must not share a key
    // with 12 and "3".
    key.append(style.fontPath).push_back('\0');
    key.append(std::to_string(style.pixelSize)).push_back('\0');
    key.push_back(style.bold ? 'b' : 'r');
    key.append(std::to_string(style.wrapWidth)).push_back('\0');
    key.append(utf8);
}

int PictureBucket(int size) {
    if (size < 8) return size;
    int step = 1;
    while (size >= 8 * step) step *= 2;
    // For 37 the loop stops at step 8, as 37 is below 64, and rounding up gives 40.
    return (size + step - 1) / step * step;
}

bool SameProportions(int width, int height, int rasterWidth, int rasterHeight) {
    // Half a pixel each way on each side.
    const long long skew = std::llabs(static_cast<long long>(width) * rasterHeight - static_cast<long long>(height) * rasterWidth);
    // 33x20 against 40x24: 792 and 800 differ by 8, within the allowed 64.
    return skew <= static_cast<long long>(rasterWidth) + rasterHeight;
}

bool CloseAbove(int width, int height, int rasterWidth, int rasterHeight) {
    // Multiplied out to stay in integers: a width of 100 accepts rasters 100 to 125 wide.
    return rasterWidth >= width && rasterHeight >= height && rasterWidth * 4 <= width * 5 && rasterHeight * 4 <= height * 5;
}

}  // namespace Brackle::Engine
