/*
 * Building blocks for assembling UI trees in code: create an object, place its rectangle, then
 * attach what draws or reacts. The larger helpers chain the smaller ones, so a change to Node or
 * AddPicture reaches the pictures, labels and buttons built on them. The image helpers return the
 * image, which lets calls nest.
 */
#include "widgets/ViewKit.h"

#include "common/AssetRoot.h"
#include "platform/engine/Button.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Text.h"
#include "widgets/EffectClickButton.h"

namespace Brackle::Quillory::Main::ViewKit {

using Brackle::Engine::Button;
using Brackle::Engine::Color;
using Brackle::Engine::GameObject;
using Brackle::Engine::Image;
using Brackle::Engine::RectTransform;
using Brackle::Engine::Text;
using Brackle::Engine::Vector2;

std::string Art(const std::string& relative) { return relative.empty() ? std::string() : AssetPath(relative); }

GameObject* Node(GameObject* parent, const std::string& name, Vector2 size, Vector2 pos) {
    GameObject* g = GameObject::Create(name, parent);
    RectTransform* t = g->transform();
    t->sizeDelta = size;
    t->anchoredPosition = pos;
    return g;
}

void Stretch(GameObject* g) {
    RectTransform* t = g->transform();
    t->anchorMin = {0, 0};
    t->anchorMax = {1, 1};
    // With the anchors on opposite corners, sizeDelta is the difference from the parent's size, so
    // anything but zero would make g larger or smaller than its parent.
    t->sizeDelta = {0, 0};
    t->anchoredPosition = {0, 0};
}

GameObject* Cover(GameObject* parent, const std::string& name) {
    GameObject* g = GameObject::Create(name, parent);
    Stretch(g);
    return g;
}

Image* AddPicture(GameObject* g, const std::string& sprite) {
    auto* img = g->AddComponent<Image>(sprite);
    img->raycastTarget = false;
    return img;
}

Image* Picture(GameObject* parent, const std::string& name, const std::string& sprite, Vector2 size, Vector2 pos) {
    return AddPicture(Node(parent, name, size, pos), sprite);
}

// Changes the image in place and stores amount as given, without clamping. The origin is a plain
// int because its meaning depends on the fill method.
Image* MakeFilled(Image* img, Brackle::Engine::FillMethod method, int origin, float amount) {
    img->type = Brackle::Engine::ImageType::Filled;
    img->fillMethod = method;
    img->fillOrigin = origin;
    img->fillAmount = amount;
    return img;
}

Text* Label(GameObject* parent, const std::string& name, const std::string& text, int fontSize, Color color,
            Vector2 size, Vector2 pos, bool bold) {
    auto* t = Node(parent, name, size, pos)->AddComponent<Text>(text);
    t->fontSize = fontSize;
    t->color = color;
    t->bold = bold;
    return t;
}

// Adds its Image directly instead of through AddPicture, which would switch raycastTarget off and
// let presses pass through the button.
ButtonParts MakePressable(GameObject* g, const std::string& sprite) {
    auto* img = g->AddComponent<Image>(sprite);
    auto* b = g->AddComponent<Button>();
    // Must sit on the same object as the Button, since it looks its Button up with GetComponent.
    g->AddComponent<EffectClickButton>();
    return {g, img, b};
}

ButtonParts PressButton(GameObject* parent, const std::string& name, const std::string& sprite, Vector2 size,
                        Vector2 pos) {
    return MakePressable(Node(parent, name, size, pos), sprite);
}

}  // namespace Brackle::Quillory::Main::ViewKit
