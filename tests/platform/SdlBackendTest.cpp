// The window backend and the mixer on SDL's dummy drivers: no display or sound card needed, yet
// the real window renderer, logical scaling and mixer paths run.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <thread>

#include "platform/engine/Log.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlBackend.h"
#include "PlatformTestUtil.h"

namespace Brackle::Engine {
namespace {

using Testing::Picture;
using Testing::Quad;
using Testing::ScratchDir;

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    // The old value is copied into a string before setenv runs, because setenv may invalidate the
    // pointer getenv returned. The final 1 makes setenv overwrite a value that is already set.
    ScopedEnv(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name)) previous = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        // An empty optional means the variable was not set before, which differs from set to an
        // empty string; in that case it is removed again.
        if (previous) {
            setenv(name, previous->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

private:
    // Borrowed, not copied, and read again in the destructor, so the caller's string has to
    // outlive the object. The literals used here do.
    const char* name;
    std::optional<std::string> previous;
};

// A window backend of the given size on SDL's dummy drivers, with a data directory of its own.
struct DummyWindow {
    // Members are built in this order and destroyed in reverse. The drivers are chosen before the
    // backend starts SDL, and the backend is gone before its directory is deleted and the
    // environment is put back. Moving `backend` up would break both.
    ScopedEnv video{"SDL_VIDEODRIVER", "dummy"};
    ScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
    ScratchDir dir;
    SdlBackend backend;
    // Static because it runs in the constructor's initialiser list, before the object is complete.
    // It reads `dir`, which therefore has to be declared ahead of `backend`.
    static SdlBackend::Options Sized(const ScratchDir& dir, int width, int height) {
        SdlBackend::Options options;
        options.dataDirectory = dir.File("data");
        options.windowWidth = width;
        options.windowHeight = height;
        return options;
    }
    DummyWindow(const char* name, int width, int height) : dir(name), backend(Sized(dir, width, height)) {}
};

TEST(SdlBackend, LetterboxedWindowMapsInputAndScreenshotsAtLogicalSize) {
    ScopedEnv video("SDL_VIDEODRIVER", "dummy");
    ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
    ScratchDir dir("window");
    SdlBackend::Options options;
    options.dataDirectory = dir.File("data");
    options.windowWidth = 900;  // wider than 9:16, so the screen is letterboxed left and right
    options.windowHeight = 800;
    SdlBackend backend(options);
    EXPECT_TRUE(std::filesystem::is_directory(options.dataDirectory));
    EXPECT_EQ(backend.DataDirectory(), options.dataDirectory);
    EXPECT_EQ(backend.Renderer().Width(), 1080);
    EXPECT_EQ(backend.Renderer().Height(), 1920);
    EXPECT_GT(backend.Dpi(), 0.0f);
    EXPECT_GE(backend.FrameDelta(), 0.0);

    SdlRenderer& r = backend.Renderer();
    r.BeginFrame(Color{0, 0, 1, 1});
    // Covers the top left quarter of the logical screen. The sample at 100,100 falls inside it and
    // is red, while 1000,1800 still shows the blue clear.
    Quad(0, 0, 540, 960, Color{1, 0, 0, 1}).Draw(r);
    r.EndFrame();
    ASSERT_TRUE(r.SaveScreenshot(dir.File("shot.png")));
    Picture pic(dir.File("shot.png"));
    ASSERT_EQ(pic.Width(), 1080);  // the logical screen, not the window
    ASSERT_EQ(pic.Height(), 1920);
    EXPECT_EQ(pic.At(100, 100).r, 255);
    EXPECT_EQ(pic.At(1000, 1800).b, 255);
    EXPECT_EQ(pic.At(1000, 1800).r, 0);

    // The window's centre is the logical centre; 9:16 inside 900 x 800 is 450 wide from x = 225.
    std::vector<InputEvent> drain;
    // Takes out whatever opening the window queued, so that the later poll holds the two pushed
    // mouse events alone.
    backend.PollEvents(drain);
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    // Ties the event to this window, whose renderer maps window pixels to logical ones.
    down.button.windowID = SDL_GetWindowID(backend.Window());
    // Window pixels: (450 - 225) / 450 x 1080 = 540 across and 400 / 800 x 1920 = 960 down.
    down.button.x = 450;
    down.button.y = 400;
    SDL_PushEvent(&down);
    // The copy keeps the button and window id; both coordinates are set anew. They map to 45 / 450
    // x 1080 = 108 and 80 / 800 x 1920 = 192.
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    up.button.x = 225 + 45;  // a tenth of the way across the screen
    up.button.y = 80;
    SDL_PushEvent(&up);
    std::vector<InputEvent> out;
    backend.PollEvents(out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].type, InputEventType::PointerDown);
    // One window pixel is 1080 / 450 = 2.4 logical pixels wide, so the tolerance of 3 allows for
    // about one pixel of rounding.
    EXPECT_NEAR(out[0].x, 540, 3);
    EXPECT_NEAR(out[0].y, 960, 3);
    EXPECT_EQ(out[1].type, InputEventType::PointerUp);
    EXPECT_NEAR(out[1].x, 108, 3);
    EXPECT_NEAR(out[1].y, 192, 3);
}

TEST(SdlBackend, SmallWindowRasterisesPicturesAtItsOwnFinenessAndAgainAfterAResize) {
    DummyWindow window("fineness", 540, 960);  // half the logical screen each way
    SdlBackend& backend = window.backend;
    SdlRenderer& r = backend.Renderer();
    const std::string badge = Testing::FIXTURES + "/badge.svg";
    const TextureHandle h = r.LoadTexture(badge, 320, 320);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(r.GetTextureInfo(h).width, 320) << "laid out at its logical size";
    // Half of 320 is 160 each way, at 4 bytes a pixel. The bytes are there right after the load,
    // before any frame.
    EXPECT_EQ(r.CachedPictureBytes(), std::size_t{160 * 160 * 4}) << "made at the window's half";

    // The resize shows its effect in the next draw: the same handle gets a second raster, and the
    // byte count equals the new one alone, so the half-size raster is no longer held.
    SDL_SetWindowSize(backend.Window(), 1080, 1920);
    r.BeginFrame(Color{0, 0, 0, 1});
    Quad(0, 0, 320, 320, Color{1, 1, 1, 1}).Draw(r, h);
    r.EndFrame();
    EXPECT_EQ(r.CachedPictureBytes(), std::size_t{320 * 320 * 4}) << "a full-size window gets full-size pixels";
    EXPECT_EQ(r.PictureRasterisations(), 2u);
}

TEST(SdlBackend, AWindowPreparesPicturesOnAWorkerAndADrawBeforeTheyArriveWaitsForThem) {
    DummyWindow window("worker", 540, 960);
    ScratchDir& dir = window.dir;
    SdlRenderer& r = window.backend.Renderer();
    const std::string badge = Testing::FIXTURES + "/badge.svg";
    // Handle 0 draws a plain white fill, which makes this usable as a frame that needs no picture.
    const auto drawBadge = [&](TextureHandle h) {
        r.BeginFrame(Color{0, 0, 0, 1});
        Quad(0, 0, 1080, 1920, Color{1, 1, 1, 1}).Draw(r, h);
        r.EndFrame();
    };

    // Prepared, then frames until its texture is in.
    r.PreparePicture(badge, 540, 960);
    // The count already includes a picture handed to the worker, whether or not its pixels have
    // come back.
    EXPECT_EQ(r.PictureRasterisations(), 1u);
    // Frames have to keep running for the finished pixels to be taken in. The loop is bounded at
    // 500 rounds of 2 ms, so a worker that delivers nothing ends in the ASSERT below and not in a
    // hang.
    for (int i = 0; i < 500 && r.PreparingPictures(); ++i) {
        drawBadge(0);
        SDL_Delay(2);
    }
    ASSERT_FALSE(r.PreparingPictures());
    const TextureHandle h = r.LoadTexture(badge, 540, 960);
    drawBadge(h);
    EXPECT_EQ(r.PictureRasterisations(), 1u) << "served from the prepared pixels";
    ASSERT_TRUE(r.SaveScreenshot(dir.File("prepared.png")));
    const Picture prepared(dir.File("prepared.png"));

    // A larger size, drawn in the very frame after it was handed to the worker.
    r.PreparePicture(badge, 1080, 1920);
    EXPECT_EQ(r.PictureRasterisations(), 2u);
    const TextureHandle h2 = r.LoadTexture(badge, 1080, 1920);
    // No waiting loop this time. The draw itself has to block until the worker's pixels arrive:
    // afterwards nothing is being prepared, and the count stays at 2 because the draw did not make
    // a raster of its own.
    r.BeginFrame(Color{0, 0, 0, 1});
    Quad(0, 0, 1080, 1920, Color{1, 1, 1, 1}).Draw(r, h2);
    r.EndFrame();
    EXPECT_FALSE(r.PreparingPictures());
    EXPECT_EQ(r.PictureRasterisations(), 2u);
    ASSERT_TRUE(r.SaveScreenshot(dir.File("early.png")));
    const Picture early(dir.File("early.png"));
    // The frame was cleared to black, so any colour at the centre comes from the picture.
    const auto lit = [](const Picture& p) {
        const auto c = p.At(540, 960);
        return c.r + c.g + c.b > 0;
    };
    EXPECT_TRUE(lit(prepared));
    EXPECT_TRUE(lit(early)) << "drawn with its pixels, not blank";
}

// A draw of a picture still on the worker waits for that picture, not for the ones queued
// after it; a launch screen's wait (FinishPreparing) readies them all before its first frame.
TEST(SdlBackend, ADrawWaitsForItsOwnPictureAloneAndFinishPreparingReadiesEveryOne) {
    DummyWindow window("own-picture", 540, 960);
    SdlRenderer& r = window.backend.Renderer();
    const std::string badge = Testing::FIXTURES + "/badge.svg";
    r.PreparePicture(badge, 64, 64);
    // Queued behind the small picture to keep the worker busy beyond the next frame. With much
    // smaller sizes they could be finished by then, and the check that preparing still goes on
    // would fail.
    for (int side : {1080, 800, 600}) r.PreparePicture(badge, side, side);
    ASSERT_EQ(r.PictureRasterisations(), 4u);
    const TextureHandle small = r.LoadTexture(badge, 64, 64);
    r.BeginFrame(Color{0, 0, 0, 1});
    Quad(0, 0, 64, 64, Color{1, 1, 1, 1}).Draw(r, small);
    r.EndFrame();
    EXPECT_TRUE(r.PreparingPictures()) << "the larger ones were not waited for";
    ASSERT_TRUE(r.SaveScreenshot(window.dir.File("own.png")));
    // At returns its pixel by value, so the temporary Picture may go at the end of this line.
    const auto c = Picture(window.dir.File("own.png")).At(32, 32);
    EXPECT_GT(c.r + c.g + c.b, 0) << "drawn with its pixels, not blank";

    // Blocks until the queue is empty. The large picture drawn next then finds its pixels ready
    // and the count stays at 4.
    r.FinishPreparing();
    EXPECT_FALSE(r.PreparingPictures());
    const TextureHandle large = r.LoadTexture(badge, 1080, 1080);
    r.BeginFrame(Color{0, 0, 0, 1});
    Quad(0, 0, 1080, 1080, Color{1, 1, 1, 1}).Draw(r, large);
    r.EndFrame();
    EXPECT_EQ(r.PictureRasterisations(), 4u) << "ready: nothing made in the frame";
}

TEST(SdlBackend, AWakeFromAnotherThreadEndsTheWaitForInput) {
    DummyWindow window("wake", 270, 480);
    std::vector<InputEvent> drain;
    // Events left from opening the window could end the wait early and make the test pass without
    // a wake.
    window.backend.PollEvents(drain);
    const auto start = std::chrono::steady_clock::now();
    std::thread waker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        window.backend.Wake();
    });
    // Runs before the join, so the wake at 50 ms arrives while this thread waits. The 2 second
    // limit below lies between that and the 5.0 passed here, which tells a wake from a wait that
    // ran out.
    window.backend.Wait(0, 5.0);
    waker.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    std::vector<InputEvent> events;
    window.backend.PollEvents(events);
    EXPECT_TRUE(events.empty()) << "the wake is no input";
}

TEST(SdlBackend, GraphicsDeviceIsSeenByItsDeviceNodes) {
    struct Case {
        const char* name;
        std::vector<std::string> nodes;
        bool device;
    };
    const std::vector<Case> cases = {
        {"none", {}, false},
        {"dri without a card", {"dri/by-path"}, false},
        {"render node", {"dri/renderD128"}, true},
        {"card", {"dri/card0"}, true},
        {"nvidia", {"nvidia0"}, true},
    };
    for (const Case& c : cases) {
        ScratchDir dev(std::string("dev-") + c.name);
        // ScratchDir does not create its directory, and the case without nodes needs an empty one
        // to look into.
        std::filesystem::create_directories(dev.path);
        for (const std::string& node : c.nodes) {
            std::filesystem::create_directories((dev.path / node).parent_path());
            // An ordinary one-byte file takes the place of a device node, so detection has to go
            // by name. A dri folder counts only once it holds a card or render node.
            std::ofstream(dev.path / node).put('\0');
        }
        EXPECT_EQ(SdlBackend::HasGraphicsDevice(dev.Str()), c.device) << c.name;
    }
}

// A mono 16-bit WAV of `samples` samples of a square wave.
void WriteWav(const std::string& path, int samples) {
    std::ofstream f(path, std::ios::binary);
    // Writes the bytes in the machine's own order. WAV fields are little-endian, so this relies on
    // a little-endian host.
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const std::uint32_t bytes = static_cast<std::uint32_t>(samples) * 2;
    f.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: the header is 44 bytes long, so 36 plus the
    // data remain.
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(44100);
    u32(44100 * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    // The sign flips every 50 samples, giving a period of 100, or 441 Hz at 44100 samples a
    // second. The cast keeps the two's-complement bits of -8000.
    for (int i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>((i / 50) % 2 ? 8000 : -8000));
}

TEST(SdlAudio, PlaysOnFreeChannelsAndFailsSoftWithoutADevice) {
    ScratchDir dir("audio");
    std::filesystem::create_directories(dir.path);
    const std::string wav = dir.File("pop.wav");
    WriteWav(wav, 44100 * 5);  // long enough to still be playing when counted
    std::ofstream(dir.File("garbage.wav")) << "not a sound";
    LogCapture capture;

    {
        // Declared before the audio object so that the driver name is set when the device is
        // opened, and restored after the device is closed.
        ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
        SdlAudio audio;
        ASSERT_TRUE(audio.HasDevice());
        const SoundHandle pop = audio.LoadSound(wav);
        ASSERT_NE(pop, 0u);
        EXPECT_EQ(audio.LoadSound(wav), pop);
        EXPECT_EQ(audio.LoadSound(dir.File("garbage.wav")), 0u);
        EXPECT_EQ(audio.LoadSound(dir.File("missing.wav")), 0u);
        // Three plays more than there are channels. They find none free and are dropped, so the
        // number of playing channels stops at CHANNELS.
        for (int i = 0; i < SdlAudio::CHANNELS + 3; ++i) audio.PlayOneShot(pop, 0.5f);
        EXPECT_EQ(Mix_Playing(-1), SdlAudio::CHANNELS) << "extra one-shots wait for no one and cut no one";
        audio.StopAll();
        EXPECT_EQ(Mix_Playing(-1), 0);
    }
    {
        // SDL knows no driver of this name, so opening the device fails and the silent path runs.
        // Loading still tells a readable file from a missing one, and the play and stop calls must
        // simply return.
        ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
        SdlAudio audio;
        EXPECT_FALSE(audio.HasDevice());
        const SoundHandle pop = audio.LoadSound(wav);
        EXPECT_NE(pop, 0u) << "the game keeps its handles on a silent machine";
        EXPECT_EQ(audio.LoadSound(dir.File("missing.wav")), 0u);
        audio.PlayOneShot(pop, 1.0f);
        audio.StopAll();
    }
    EXPECT_TRUE(capture.Contains("no audio"));
}

}  // namespace
}  // namespace Brackle::Engine
