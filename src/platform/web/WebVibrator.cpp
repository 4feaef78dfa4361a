/*
 * Hands vibration and link opening to the page's JavaScript. Wave and pattern requests both pass
 * through OnOffPattern and then Vibrate, which lends its numbers to the script for one call.
 */
#include "platform/web/WebVibrator.h"

#include <emscripten.h>

// clang-format off
EM_JS(int, quillory_has_vibrator, (), {
    return typeof navigator !== "undefined" && typeof navigator.vibrate === "function" ? 1 : 0;
});
// The pointer is a byte address in the module's memory. Shifting it right by 3 divides by the 8
// bytes of a double, so address 1024 is element 128 of HEAPF64.
EM_JS(void, quillory_vibrate, (const double* pattern, int count), {
    if (typeof navigator === "undefined" || typeof navigator.vibrate !== "function") return;
    const list = [];
    for (let i = 0; i < count; ++i) list.push(HEAPF64[(pattern >> 3) + i]);
    try { navigator.vibrate(list); } catch (e) {}
});
EM_JS(void, quillory_open_url, (const char* url), {
    if (Module.quilloryOpenUrl) Module.quilloryOpenUrl(UTF8ToString(url));
});
// clang-format on

namespace Brackle::Engine {

namespace {
void Vibrate(const std::vector<std::int64_t>& pattern) {
    if (pattern.empty()) return;
    std::vector<double> ms(pattern.begin(), pattern.end());
    quillory_vibrate(ms.data(), static_cast<int>(ms.size()));
}
}  // namespace

bool WebVibrator::Connect() { return quillory_has_vibrator() != 0; }

void WebVibrator::VibrateWave(const VibrationWave& wave) { Vibrate(OnOffPattern(wave)); }

void WebVibrator::VibratePattern(const std::vector<std::int64_t>& timings, int) { Vibrate(OnOffPattern(timings)); }

void OpenUrlInNewTab(const std::string& url) { quillory_open_url(url.c_str()); }

}  // namespace Brackle::Engine
