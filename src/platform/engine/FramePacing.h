#pragma once
// Frame pacing for a real-time loop, and a renderer that records a frame's draw calls so an
// unchanged frame need not be drawn again. Pure where it can be, so tests need no clock.
#include <string>
#include <vector>

#include "platform/engine/Backend.h"
#include "platform/engine/FrameRecord.h"

namespace Brackle::Engine {

// Seconds to wait before the next frame is due: frames start 1/targetFrameRate apart, counted
// from the start of the last one. 0 when it is already due, or when the rate is not positive
// (no limit).
double FrameSleepSeconds(double now, double lastFrameStart, int targetFrameRate);

// Forwards loads and measurements to the real renderer and keeps the frame's draw calls, so the
// loop can compare a frame with the last one shown, replay it only when it differs, and then
// only where it differs.
class FrameRecorder final : public IRenderer {
public:
    explicit FrameRecorder(IRenderer& target) : target(target) {}

    TextureHandle LoadTexture(const std::string& path, int width, int height) override {
        return target.LoadTexture(path, width, height);
    }
    TextureInfo GetTextureInfo(TextureHandle texture) const override { return target.GetTextureInfo(texture); }
    void PreparePicture(const std::string& path, int width, int height) override {
        target.PreparePicture(path, width, height);
    }
    bool PreparesPictures() const override { return target.PreparesPictures(); }
    bool PreparingPictures() const override { return target.PreparingPictures(); }
    void FinishPreparing() override { target.FinishPreparing(); }
    TextureHandle RenderText(const TextStyle& style, const std::string& utf8) override {
        return target.RenderText(style, utf8);
    }
    TextureInfo MeasureText(const TextStyle& style, const std::string& utf8) override {
        return target.MeasureText(style, utf8);
    }
    std::uint64_t TextForgets() const override { return target.TextForgets(); }
    void BeginFrame(Color clear) override;
    void DrawTriangles(TextureHandle texture, bool greyed, const Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount) override;
    void SetClip(float x, float y, float w, float h) override;
    void EndFrame() override {}
    bool SaveScreenshot(const std::string& pngPath) override { return target.SaveScreenshot(pngPath); }
    int Width() const override { return target.Width(); }
    int Height() const override { return target.Height(); }

    // True when the frame just recorded issues exactly the calls of the last one shown.
    bool SameAsShown() const;
    // Draws the recorded frame on the real renderer and remembers it as the one shown. A
    // renderer that keeps its pixels is handed the rectangles where the frame differs from the
    // one shown; a first frame, or one after Invalidate, is drawn whole.
    void Show();
    // Where the last Show drew (the whole screen for a whole frame).
    const std::vector<DamageRect>& LastDamage() const { return damage; }
    // The next frame is shown whatever it holds (a lost window surface, a first frame).
    void Invalidate() { shownValid = false; }

private:
    IRenderer& target;
    FrameRecord recording, shown;
    bool shownValid = false;
    std::vector<DamageRect> damage;  // the last frame's, reused
};

}  // namespace Brackle::Engine
