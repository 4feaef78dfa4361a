/*
 * Reads the flight settings from JSON on top of their built-in defaults and keeps one copy for all
 * callers. FromJson passes errors on to its caller. Shared catches them, logs them and falls back
 * to the defaults, so its callers get a complete set either way.
 */
#include "core/GlimmetsEffectConfig.h"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "common/AssetRoot.h"
#include "platform/engine/Log.h"

namespace Brackle::Quillory::Main {

namespace {
void Read(const nlohmann::json& j, const char* key, float& field) {
    if (auto it = j.find(key); it != j.end()) field = it->get<float>();
}
}  // namespace

GlimmetsEffectConfig GlimmetsEffectConfig::FromJson(const nlohmann::json& j) {
    GlimmetsEffectConfig c;
    Read(j, "duration", c.duration);
    if (auto it = j.find("easeType"); it != j.end()) {
        const auto name = it->get<std::string>();
        // An unknown name throws instead of keeping the default ease, so one misspelt name makes
        // Shared drop the other values of the asset as well.
        if (!Brackle::Engine::TryParseEase(name, c.easeType)) throw std::invalid_argument("unknown ease " + name);
    }
    Read(j, "lengthEffectFactor", c.lengthEffectFactor);
    Read(j, "deltaMinPosStartX", c.deltaMinPosStartX);
    Read(j, "deltaMaxPosStartX", c.deltaMaxPosStartX);
    Read(j, "deltaMinPosStartY", c.deltaMinPosStartY);
    Read(j, "deltaMaxPosStartY", c.deltaMaxPosStartY);
    Read(j, "deltaMinPosFinalX", c.deltaMinPosFinalX);
    Read(j, "deltaMaxPosFinalX", c.deltaMaxPosFinalX);
    Read(j, "deltaMinPosFinalY", c.deltaMinPosFinalY);
    Read(j, "deltaMaxPosFinalY", c.deltaMaxPosFinalY);
    Read(j, "addInTime", c.addInTime);
    Read(j, "lengthEffectFactorDuration", c.lengthEffectFactorDuration);
    Read(j, "countEffect", c.countEffect);
    Read(j, "delaySpreadEffect", c.delaySpreadEffect);
    return c;
}

const GlimmetsEffectConfig& GlimmetsEffectConfig::Shared() {
    // Built on the first call and kept until the program ends, so later changes to the asset have
    // no effect.
    static const GlimmetsEffectConfig shared = [] {
        const std::string path = AssetPath("data/timings.json");
        try {
            std::ifstream in(path);
            if (!in) throw std::runtime_error("cannot read " + path);
            return FromJson(nlohmann::json::parse(in).at("glimmetsEffectConfig"));
        } catch (const std::exception& e) {
            Brackle::Engine::Debug::LogError(std::string("Glimmet effect settings: ") + e.what());
            // A new object, so values read before the error are not mixed with defaults.
            return GlimmetsEffectConfig{};
        }
    }();
    return shared;
}

}  // namespace Brackle::Quillory::Main
