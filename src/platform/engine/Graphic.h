#pragma once
// Base of everything drawn: a colour, a raycast flag and a way to emit triangles.
#include "platform/engine/Backend.h"
#include "platform/engine/Component.h"
#include "platform/engine/MathTypes.h"

namespace Brackle::Engine {

// What a graphic needs to draw itself this frame.
struct DrawContext {
    IRenderer* renderer = nullptr;
    Affine2D toScreen;   // local space → backend pixels (y down)
    Rect rect;           // the graphic's local rectangle
    float alpha = 1;     // product of the CanvasGroup alphas above it
    float pixelScale = 1;  // backend pixels per local unit (for text and picture sizes)
};

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
    // Multiplied into color by a Button's colour transition; not part of the authored colour.
    Color transitionTint{1, 1, 1, 1};

    // Final colour: color × transitionTint × alpha.
    Color DrawColor(float alpha) const;
    virtual void Draw(DrawContext& ctx) = 0;
    // Local point inside the hit area (the rect by default).
    virtual bool HitTest(Vector2 localPoint, const Rect& rect) const { return rect.Contains(localPoint); }

protected:
    Graphic() { engineKind = KIND_GRAPHIC; }
    Graphic(const Graphic&) = default;
    // One textured quad for the local rectangle `r` with texture rectangle (u0,v0)-(u1,v1).
    static void DrawQuad(DrawContext& ctx, TextureHandle tex, bool greyed, const Rect& r, float u0, float v0,
                         float u1, float v1, Color c);
};

}  // namespace Brackle::Engine
