/*
 * Checks that input reaches the game as the expected InputEvents, from two sources: events
 * injected into a HeadlessBackend and read with PollEvents, and hand-built SDL events passed
 * through SdlEventTranslator. Both paths end in ExpectEvents, which compares the result field by
 * field with a list of Expected. Two further tests cover the headless backend's clock, sizes and
 * data directory, and the audio object that records what was played. The translator keeps state
 * between events, so the order inside a sequence matters and each sequence gets a translator of
 * its own.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/SdlEventTranslator.h"
#include "PlatformTestUtil.h"

namespace Brackle::Engine {
namespace {

using Testing::FIXTURES;
using Testing::ScratchDir;
using T = InputEventType;

// Fields left out of a braced list keep these defaults and are still compared. {T::Back} therefore
// also demands pointer 0, position 0,0, key Escape and empty text, so the defaults here have to
// agree with those of InputEvent.
struct Expected {
    T type;
    int pointerId = 0;
    float x = 0, y = 0;
    KeyCode key = KeyCode::Escape;
    std::string text;
};

void ExpectEvents(const std::vector<InputEvent>& actual, const std::vector<Expected>& expected) {
    // ASSERT returns from this helper on a size mismatch, which keeps the loop from indexing past
    // a shorter `actual`. The calling test carries on after it.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].type, expected[i].type) << "event " << i;
        EXPECT_EQ(actual[i].pointerId, expected[i].pointerId) << "event " << i;
        EXPECT_FLOAT_EQ(actual[i].x, expected[i].x) << "event " << i;
        EXPECT_FLOAT_EQ(actual[i].y, expected[i].y) << "event " << i;
        EXPECT_EQ(actual[i].key, expected[i].key) << "event " << i;
        EXPECT_EQ(actual[i].text, expected[i].text) << "event " << i;
    }
}

TEST(HeadlessBackendEvents, InjectedEventsComeOutOnceInOrder) {
    ScratchDir dir("inject");
    HeadlessBackend backend(dir.Str());
    backend.InjectPointerDown(10, 20);
    backend.InjectPointerMove(15, 25);
    backend.InjectPointerDown(500, 600, 2);
    backend.InjectPointerUp(16, 26);
    backend.InjectBack();
    backend.InjectPause();
    backend.InjectResume();
    backend.InjectPointerUp(501, 601, 2);
    backend.InjectQuit();

    // The extra element in front shows whether PollEvents keeps what is already there. If it
    // cleared the vector, the erase below would take the first real event and leave 8 instead of
    // 9.
    std::vector<InputEvent> out(1);  // PollEvents appends
    backend.PollEvents(out);
    out.erase(out.begin());
    ExpectEvents(out, {{T::PointerDown, 0, 10, 20}, {T::PointerMove, 0, 15, 25}, {T::PointerDown, 2, 500, 600},
                       {T::PointerUp, 0, 16, 26}, {T::Back}, {T::Pause}, {T::Resume}, {T::PointerUp, 2, 501, 601},
                       {T::Quit}});
    // A second poll with nothing injected in between has to come back empty, as the first one
    // drained the queue.
    out.clear();
    backend.PollEvents(out);
    EXPECT_TRUE(out.empty());
}

TEST(HeadlessBackend, VirtualClockScreenAndDataDirectory) {
    ScratchDir dir("clock");
    // Neither level of this path exists yet: ScratchDir clears its path but does not create it, so
    // the backend has to make the parents as well.
    const std::string data = dir.File("nested/data");
    HeadlessBackend backend(data);
    EXPECT_TRUE(std::filesystem::is_directory(data));
    EXPECT_EQ(backend.DataDirectory(), data);
    EXPECT_EQ(backend.Renderer().Width(), 1080);
    EXPECT_EQ(backend.Renderer().Height(), 1920);
    EXPECT_FLOAT_EQ(backend.Dpi(), 420.0f);
    // FrameDelta moves the clock, so the number of calls counts. The two calls here, 1/60 and then
    // 0.25, are what FrameCount and ElapsedSeconds add up below.
    EXPECT_DOUBLE_EQ(backend.FrameDelta(), 1.0 / 60.0);
    backend.SetFrameStep(0.25);
    EXPECT_DOUBLE_EQ(backend.FrameDelta(), 0.25);
    EXPECT_EQ(backend.FrameCount(), 2);
    EXPECT_DOUBLE_EQ(backend.ElapsedSeconds(), 1.0 / 60.0 + 0.25);

    HeadlessBackend::Options options;
    options.width = 720;
    options.height = 1280;
    options.dpi = 320;
    // Opened on a data directory that already exists, while the first backend is still alive.
    HeadlessBackend small(data, options);
    EXPECT_EQ(small.Renderer().Width(), 720);
    EXPECT_EQ(small.Surface()->h, 1280);
    EXPECT_FLOAT_EQ(small.Dpi(), 320.0f);
}

TEST(RecordingAudio, RemembersEveryPlayOfALoadedSound) {
    ScratchDir dir("audio");
    HeadlessBackend backend(dir.Str());
    RecordingAudio& audio = backend.Audio();
    const std::string file = FIXTURES + "/halves.svg";  // any readable file stands in for a clip
    const SoundHandle a = audio.LoadSound(file);
    ASSERT_NE(a, 0u);
    // Loading the same path again gives back the same handle.
    EXPECT_EQ(audio.LoadSound(file), a);
    LogCapture capture;
    const SoundHandle missing = audio.LoadSound(dir.File("none.wav"));
    EXPECT_EQ(missing, 0u);

    // Four plays leave two records. Handle 0 from the failed load and 77, which no load returned,
    // are dropped without a trace, and the volume of 3.0 is recorded as 1.0.
    audio.PlayOneShot(a, 0.5f);
    audio.PlayOneShot(missing, 1.0f);
    audio.PlayOneShot(77, 1.0f);
    audio.PlayOneShot(a, 3.0f);
    ASSERT_EQ(audio.PlayedSounds().size(), 2u);
    EXPECT_EQ(audio.PlayedPaths(), (std::vector<std::string>{file, file}));
    EXPECT_FLOAT_EQ(audio.PlayedSounds()[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(audio.PlayedSounds()[1].volume, 1.0f);
    audio.StopAll();
    EXPECT_EQ(audio.StopAllCount(), 1);
    audio.ClearRecord();
    EXPECT_TRUE(audio.PlayedSounds().empty());
}

// Synthetic SDL events, as SDL's renderer hands them over (mouse in logical pixels, fingers
// normalised to the logical screen).
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, so the fields are written through the member that belongs to the type.
    // Motion has no single button, hence `button` is ignored on this path.
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = which;
    }
    return e;
}

// The touch id tells real fingers from ones SDL makes out of the mouse: a case below passes
// SDL_MOUSE_TOUCHID and expects no event.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Key(SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

SDL_Event Typed(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // Copies at most the size of SDL's fixed text array, with the terminator, so a longer string
    // would arrive cut.
    SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
    return e;
}

// Window events share one SDL type; the kind sits in window.event. The data fields stay 0.
SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event Plain(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

struct TranslationCase {
    const char* name;
    std::vector<SDL_Event> in;
    std::vector<Expected> out;
};

// The mouse holds pointer 0, so fingers count from 1. In the finger case, 900 gets id 1 and lands
// at 0.5 x 1080 = 540 and 0.25 x 1920 = 480, and 901 gets id 2. Lifting 900 frees id 1, which 902
// then takes. The move of 777 has no finger down before it and is dropped.
TEST(SdlEventTranslator, TurnsSdlEventsIntoGameInput) {
    // The background case feeds eight events and expects two pause and resume pairs: repeated
    // signs of the same state add nothing, and losing focus alone is no pause.
    const TranslationCase cases[] = {
        {"mouse drag is pointer 0, hovering is not a move",
         {Mouse(SDL_MOUSEMOTION, 1, 1), Mouse(SDL_MOUSEBUTTONDOWN, 10, 20), Mouse(SDL_MOUSEMOTION, 30, 40),
          Mouse(SDL_MOUSEBUTTONUP, 31, 41), Mouse(SDL_MOUSEMOTION, 50, 50)},
         {{T::PointerDown, 0, 10, 20}, {T::PointerMove, 0, 30, 40}, {T::PointerUp, 0, 31, 41}}},
        {"right button, touch-made mouse events and mouse-made touches are ignored",
         {Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT), Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
          Mouse(SDL_MOUSEBUTTONUP, 5, 5, SDL_BUTTON_RIGHT), Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)},
         {}},
        {"fingers get ids from 1 in logical pixels, a freed id is reused",
         {Finger(SDL_FINGERDOWN, 900, 0.5f, 0.25f), Finger(SDL_FINGERDOWN, 901, 0.1f, 0.1f),
          Finger(SDL_FINGERMOTION, 900, 0.75f, 0.5f), Finger(SDL_FINGERUP, 900, 1.0f, 1.0f),
          Finger(SDL_FINGERDOWN, 902, 0, 0), Finger(SDL_FINGERMOTION, 777, 0.5f, 0.5f)},
         {{T::PointerDown, 1, 540, 480}, {T::PointerDown, 2, 108, 192}, {T::PointerMove, 1, 810, 960},
          {T::PointerUp, 1, 1080, 1920}, {T::PointerDown, 1, 0, 0}}},
        {"escape and the back key, not their repeats",
         {Key(SDLK_ESCAPE), Key(SDLK_ESCAPE, 1), Key(SDLK_AC_BACK), Key(SDLK_a)},
         {{T::Back}, {T::Back}}},
        {"F12 and Backspace are keys, not their repeats; typed text comes whole",
         {Key(SDLK_F12), Key(SDLK_F12, 1), Typed("T\xC3\xA9"), Key(SDLK_BACKSPACE)},
         {{T::Key, 0, 0, 0, KeyCode::F12}, {T::Text, 0, 0, 0, KeyCode::Escape, "T\xC3\xA9"},
          {T::Key, 0, 0, 0, KeyCode::Backspace}}},
        {"one pause and one resume per trip to the background",
         {Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_MINIMIZED), Plain(SDL_APP_WILLENTERBACKGROUND),
          Plain(SDL_APP_DIDENTERFOREGROUND), Window(SDL_WINDOWEVENT_RESTORED), Window(SDL_WINDOWEVENT_FOCUS_GAINED),
          Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_RESTORED)},
         {{T::Pause}, {T::Resume}, {T::Pause}, {T::Resume}}},
        {"another window taking the focus and giving it back pauses nothing",
         {Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_FOCUS_GAINED), Window(SDL_WINDOWEVENT_FOCUS_LOST)},
         {}},
        {"a hidden window is paused until it shows again",
         {Window(SDL_WINDOWEVENT_HIDDEN), Window(SDL_WINDOWEVENT_FOCUS_GAINED), Window(SDL_WINDOWEVENT_SHOWN)},
         {{T::Pause}, {T::Resume}}},
        {"resume without a pause is nothing; quit",
         {Window(SDL_WINDOWEVENT_FOCUS_GAINED), Window(SDL_WINDOWEVENT_RESIZED), Plain(SDL_QUIT)},
         {{T::Quit}}},
    };
    for (const TranslationCase& c : cases) {
        // ExpectEvents reports just an event index, so the case name has to come from this trace.
        SCOPED_TRACE(c.name);
        // A new translator per case keeps held fingers, a pressed button or a pause from leaking
        // into the next one. The size given here is what normalised finger positions are
        // multiplied by.
        SdlEventTranslator translator(1080, 1920);
        std::vector<InputEvent> out;
        for (const SDL_Event& e : c.in) translator.Translate(e, out);
        ExpectEvents(out, c.out);
    }
}

}  // namespace
}  // namespace Brackle::Engine
