#pragma once
// IBackend in a browser page: the WebGL canvas "#canvas" as the screen (its backing size, which
// the page keeps at the element's size times the device pixel ratio), pointer and multi-touch
// input, Escape and the browser's back gesture as the back key, the page hidden or shown as
// Pause and Resume, the screen's density and safe area (env(safe-area-inset-*)), sound through
// Web Audio, and the data directory in IndexedDB.
//
// The page (web/app.js) gathers the browser's events into a queue this backend takes
// each frame, mounts the data directory before the game starts and decodes the pictures.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Backend.h"
#include "platform/engine/FileOps.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebRenderer.h"

namespace Brackle::Engine {

// The POSIX file operations on the browser's in-memory file system, which the page copies to
// IndexedDB after every completed crash-safe write (the directory flush that ends it). The copy
// is one IndexedDB transaction, so a reload finds the old file or the new one.
class WebFileOps final : public PosixFileOps {
public:
    bool SyncDirectory(const std::string& dir) override;
};

class WebBackend final : public IBackend {
public:
    static constexpr const char* DATA_DIRECTORY = "/data";

    // Throws std::runtime_error when the canvas has no WebGL.
    WebBackend();
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    WebRenderer& Renderer() override { return *renderer; }
    WebAudio& Audio() override { return audio; }
    void PollEvents(std::vector<InputEvent>& out) override;
    double FrameDelta() override;
    float Dpi() const override { return dpi; }
    std::string DataDirectory() const override { return DATA_DIRECTORY; }
    bool TakeRepaintRequest() override;

private:
    void ReadScreen();

    int context = 0;
    std::unique_ptr<WebRenderer> renderer;
    WebAudio audio;
    WebFileOps fileOps;
    double lastTime = 0;
    float dpi = 160;
    int lastWidth = 0, lastHeight = 0, lastBackingWidth = 0, lastBackingHeight = 0;
    bool repaint = true;
    // Polls in a row with no input and no frame drawn, and whether the layout waits for them.
    static constexpr int STILL_POLLS_BEFORE_LAYOUT = 20;
    int stillPolls = 0;
    std::uint64_t lastDrawn = 0;
    bool layoutBehind = false;
    // Frames drawn whole in a row before the canvas renders fewer pixels for them, and polls
    // without one before it renders all again.
    static constexpr int WHOLE_FRAMES_BEFORE_TRANSITION = 2;
    static constexpr int CALM_POLLS_AFTER_TRANSITION = 3;
    std::uint64_t lastWhole = 0;
    int wholeRun = 0, calmPolls = 0;
    bool forcedWhole = false, inTransition = false;
    std::vector<float> raw;
};

}  // namespace Brackle::Engine
