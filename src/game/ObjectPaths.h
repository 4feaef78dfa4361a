#pragma once
// Objects addressed by the path of their names from the scene root ("Popups/GameOverPopup/
// Content/BtnContinue"), and the objects a click can reach now.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MathTypes.h"

namespace Brackle::Quillory::Main {

// The first active object whose path of names from its root matches, searching the loaded
// scenes in load order; nullptr when none does. A tail of a path may also be given, and a
// popup's "Content" panel may be left out of it ("GuidePopup/BtnClose").
Brackle::Engine::GameObject* FindObjectByPath(std::string_view path);
// Names from the root joined by "/".
std::string ObjectPath(const Brackle::Engine::GameObject& object);
// Centre of the object's rectangle in backend screen pixels (y down).
Brackle::Engine::Vector2 ScreenCentre(const Brackle::Engine::GameObject& object);
// Paths of the objects with a click or press handler that a pointer at their centre reaches
// now (nothing drawn above them takes the hit, no opacity group blocks them), in tree order.
std::vector<std::string> ClickableObjectPaths(Brackle::Engine::Runtime& runtime);

}  // namespace Brackle::Quillory::Main
