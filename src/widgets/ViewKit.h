#pragma once
// The steps every view builder repeats. Sizes and positions are in units of the 1080 x 1920
// reference canvas, positions from the object's anchor; sprites are full paths (Art makes one
// from an asset-relative path), an empty sprite is a plain rectangle.
#include <string>

#include "platform/engine/Image.h"
#include "platform/engine/MathTypes.h"

namespace Brackle::Engine {
class Button;
class GameObject;
class Text;
}  // namespace Brackle::Engine

namespace Brackle::Quillory::Main::ViewKit {

// AssetPath(relative), but empty stays empty: no picture.
std::string Art(const std::string& relative);

// A child of `parent` (nullptr: a root of the scene being built) this large, at `pos`.
Brackle::Engine::GameObject* Node(Brackle::Engine::GameObject* parent, const std::string& name,
                                  Brackle::Engine::Vector2 size, Brackle::Engine::Vector2 pos = {0, 0});
// Anchors on the parent's corners and no size or offset of its own: `g` covers its parent.
void Stretch(Brackle::Engine::GameObject* g);
// A child that covers its parent.
Brackle::Engine::GameObject* Cover(Brackle::Engine::GameObject* parent, const std::string& name);

// An Image of `sprite` on `g` that only draws: taps go through it.
Brackle::Engine::Image* AddPicture(Brackle::Engine::GameObject* g, const std::string& sprite);
// A child showing `sprite`; taps go through it.
Brackle::Engine::Image* Picture(Brackle::Engine::GameObject* parent, const std::string& name,
                                const std::string& sprite, Brackle::Engine::Vector2 size,
                                Brackle::Engine::Vector2 pos = {0, 0});
// Turns `img` into a bar or ring shown `amount` (0..1) full from `origin` (a FillOrigin or
// Origin360 value).
Brackle::Engine::Image* MakeFilled(Brackle::Engine::Image* img, Brackle::Engine::FillMethod method, int origin,
                                   float amount);

// A child with `text`, centred in its rectangle.
Brackle::Engine::Text* Label(Brackle::Engine::GameObject* parent, const std::string& name, const std::string& text,
                             int fontSize, Brackle::Engine::Color color, Brackle::Engine::Vector2 size,
                             Brackle::Engine::Vector2 pos = {0, 0}, bool bold = false);

struct ButtonParts {
    Brackle::Engine::GameObject* object;
    Brackle::Engine::Image* image;
    Brackle::Engine::Button* button;
};
// Makes `g` a button: a picture of `sprite` to press, the Button and the press feedback.
ButtonParts MakePressable(Brackle::Engine::GameObject* g, const std::string& sprite);
// A child button: Node, then MakePressable.
ButtonParts PressButton(Brackle::Engine::GameObject* parent, const std::string& name, const std::string& sprite,
                        Brackle::Engine::Vector2 size, Brackle::Engine::Vector2 pos);

}  // namespace Brackle::Quillory::Main::ViewKit
