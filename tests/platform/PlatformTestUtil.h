#pragma once
// Shared helpers of the backend tests: a scratch directory, quads and reading pixels back.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/engine/Backend.h"

namespace Brackle::Engine::Testing {

inline const std::string FIXTURES = std::string(QUILLORY_TEST_DATA_DIR) + "/fixtures";
inline const std::string FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A fresh directory under the system temp folder, removed with the object.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& name)
        : path(std::filesystem::temp_directory_path() /
               ("quillory-platform-" + std::to_string(::getpid()) + "-" + name)) {
        std::filesystem::remove_all(path);
    }
    ~ScratchDir() { std::filesystem::remove_all(path); }
    std::string Str() const { return path.string(); }
    std::string File(const std::string& name) const { return (path / name).string(); }

    std::filesystem::path path;
};

// A rectangle as two triangles, one colour per corner (top-left, top-right, bottom-right, bottom-left).
struct Quad {
    std::array<Vertex, 4> vertices;
    std::array<int, 6> indices{0, 1, 2, 0, 2, 3};

    Quad(float x0, float y0, float x1, float y1, Color c) : Quad(x0, y0, x1, y1, {c, c, c, c}) {}
    Quad(float x0, float y0, float x1, float y1, std::array<Color, 4> c) {
        vertices = {Vertex{x0, y0, 0, 0, c[0]}, Vertex{x1, y0, 1, 0, c[1]}, Vertex{x1, y1, 1, 1, c[2]},
                    Vertex{x0, y1, 0, 1, c[3]}};
    }
    void Draw(IRenderer& renderer, TextureHandle texture = 0, bool greyed = false) const {
        renderer.DrawTriangles(texture, greyed, vertices.data(), 4, indices.data(), 6);
    }
};

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

// Pixels of a PNG on disk; empty (w = 0) when it cannot be read.
class Picture {
public:
    explicit Picture(const std::string& path) {
        if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
            surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() {
        if (surface) SDL_FreeSurface(surface);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    int Width() const { return surface ? surface->w : 0; }
    int Height() const { return surface ? surface->h : 0; }
    Rgba At(int x, int y) const {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
        return {int((p >> 16) & 0xff), int((p >> 8) & 0xff), int(p & 0xff), int(p >> 24)};
    }
    // True when every pixel has the same value (a blank frame).
    bool Uniform() const {
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x) {
                const Rgba p = At(x, y), q = At(0, 0);
                if (p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a) return false;
            }
        return true;
    }

private:
    SDL_Surface* surface = nullptr;
};

}  // namespace Brackle::Engine::Testing
