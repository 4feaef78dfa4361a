/*
 * Draws the game's triangles, text and pictures on a WebGL canvas through the GLES2 calls. Between
 * opening and ending a frame, draws and clips are only recorded as vertices and commands; Submit
 * then reorders them into fewer draw calls and sends them. A frame is drawn whole, or only inside
 * damaged boxes when the canvas still holds the previous one. Text and pictures sit in two caches
 * that call back here to make and drop GL textures, and a drop during a frame first submits the
 * commands that still use the texture. The ended frame is kept, so a screenshot can draw it again.
 */
#include "platform/web/WebRenderer.h"

#include <GLES2/gl2.h>
#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/engine/DrawnTextures.h"
#include "platform/engine/FileOps.h"
#include "platform/engine/FrameRecord.h"
#include "platform/engine/Log.h"
#include "platform/engine/PictureBucket.h"

#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wunused-function"
#pragma clang diagnostic ignored "-Wmissing-field-initializers"
#pragma clang diagnostic ignored "-Wsign-compare"
#pragma clang diagnostic ignored "-Wunused-but-set-variable"
#endif
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

// Rasterises the SVG at `path` at w x h (0: from its own size) into the texture through the
// page, which fills it in later when the picture is still being decoded; false when the page
// has no such picture. The picture is stretched to the box, as the desktop renderer does.
// clang-format off
EM_JS(int, quillory_svg_to_texture, (const char* pathPtr, int w, int h, unsigned int tex, int* outSize), {
    if (!Module.quilloryRasterise) return 0;
    // False when the texture has been deleted since.
    const upload = (id, source) => {
        const texture = GL.textures[id];
        if (!texture) return false;
        GLctx.bindTexture(GLctx.TEXTURE_2D, texture);
        GLctx.pixelStorei(0x9241 /* UNPACK_PREMULTIPLY_ALPHA_WEBGL */, false);
        GLctx.texImage2D(GLctx.TEXTURE_2D, 0, GLctx.RGBA, GLctx.RGBA, GLctx.UNSIGNED_BYTE, source);
        return true;
    };
    const size = Module.quilloryRasterise(UTF8ToString(pathPtr), w, h, tex, upload);
    if (!size) return 0;
    HEAP32[outSize >> 2] = size[0];
    HEAP32[(outSize >> 2) + 1] = size[1];
    return 1;
});
// clang-format on

namespace Brackle::Engine {

namespace {

// Positions arrive in the game's pixels with y pointing down, and GL's clip space runs from -1 to
// 1 with y pointing up. With uScreen 800 x 600, (0, 0) becomes (-1, 1), (400, 300) the centre and
// (800, 600) becomes (1, -1).
const char* VERTEX_SHADER = R"(
attribute vec2 aPos;
attribute vec2 aUv;
attribute vec4 aColor;
uniform vec2 uScreen;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Greying comes before the vertex colour is multiplied in, so a tint still colours a greyed
// picture. The alpha stays straight, not premultiplied, as the blend function set in the
// constructor expects.
const char* FRAGMENT_SHADER = R"(
precision mediump float;
uniform sampler2D uTexture;
uniform float uGreyed;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    vec4 texel = texture2D(uTexture, vUv);
    float lum = dot(texel.rgb, vec3(0.299, 0.587, 0.114));
    texel.rgb = mix(texel.rgb, vec3(lum), uGreyed);
    gl_FragColor = texel * vColor;
}
)";

// A failed compile is logged, with the log cut to fit its 512 bytes, and the shader name is
// returned all the same, so the caller attaches and deletes it in either case.
GLuint Compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Debug::LogError(std::string("WebRenderer: shader: ") + log);
    }
    return shader;
}

}  // namespace

WebRenderer::WebRenderer() : WebRenderer(Options{}) {}

// Makes GL objects at once, so a WebGL context must be current before a renderer is constructed.
WebRenderer::WebRenderer(Options opts)
    : options(opts), texts(*this, nextHandle, {opts.textCacheBytes, TextCache::Options{}.maxTexts}),
      pictures(*this, nextHandle, {opts.pictureCacheBytes, true}) {
    program = glCreateProgram();
    GLuint vs = Compile(GL_VERTEX_SHADER, VERTEX_SHADER), fs = Compile(GL_FRAGMENT_SHADER, FRAGMENT_SHADER);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // The locations take effect at the link, so they are bound before it. Otherwise the linker
    // picks its own, and the attribute pointers set up below for 0, 1 and 2 could feed the wrong
    // inputs.
    glBindAttribLocation(program, 0, "aPos");
    glBindAttribLocation(program, 1, "aUv");
    glBindAttribLocation(program, 2, "aColor");
    glLinkProgram(program);
    // Deleting an attached shader only marks it; it lives on until the program that holds it is
    // deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    glUseProgram(program);
    screenUniform = glGetUniformLocation(program, "uScreen");
    greyedUniform = glGetUniformLocation(program, "uGreyed");
    glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
    glGenBuffers(1, &buffer);
    // Each glVertexAttribPointer call remembers the buffer bound at that moment, so this binding
    // has to come before them.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const auto stride = static_cast<GLsizei>(sizeof(PackedVertex));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    // A PackedVertex is read as two floats of position at byte 0, two of texture coordinates at
    // byte 8 and four colour bytes at byte 16. The colour is normalised, so 255 reaches the shader
    // as 1.0. A change to the struct must be matched here.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(2 * sizeof(float)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(4 * sizeof(float)));
    glEnable(GL_BLEND);
    // Straight alpha into the colour, and coverage accumulated in the alpha the page composites.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const std::uint8_t pixel[4] = {255, 255, 255, 255};
    // Draws without a texture sample this white pixel, which leaves the vertex colour unchanged,
    // so one shader serves both kinds.
    white = Upload(pixel, 1, 1);
    // Both are reserved because EndFrame swaps them, so each in turn is the one being recorded
    // into.
    for (Frame* f : {&frame, &shown}) {
        f->vertices.reserve(16384);
        f->commands.reserve(1024);
    }
    runs.reserve(1024);
    pieces.reserve(1024);
    ordered.reserve(16384);
}

WebRenderer::~WebRenderer() {
    glDeleteTextures(1, &white);
    glDeleteBuffers(1, &buffer);
    glDeleteProgram(program);
}

// `w` and `h` are the size the game lays out in, the other two the canvas's real pixels. All are
// kept at 1 or more because the scaling in ToScissor and DrawFrame divides by them, as does the
// vertex shader. Clearing holdsLastFrame makes the next DrawFrame replay its record whole.
void WebRenderer::SetSize(int w, int h, int backingW, int backingH) {
    // A canvas given another backing size starts blank; a frame laid out at another size
    // changes every pixel.
    w = std::max(1, w);
    h = std::max(1, h);
    backingW = std::max(1, backingW);
    backingH = std::max(1, backingH);
    if (w != width || h != height || backingW != backingWidth || backingH != backingHeight) holdsLastFrame = false;
    width = w;
    height = h;
    backingWidth = backingW;
    backingHeight = backingH;
}

// With null pixels the texture gets its name and settings but no image; MakeRaster uses that for a
// picture the page fills in. Clamped edges and a filter without mipmaps are what WebGL 1 demands
// of textures whose sides are not powers of two. The new texture is left bound, which is why
// Submit does not rely on an earlier binding.
std::uint32_t WebRenderer::Upload(const std::uint8_t* rgba, int w, int h) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (rgba) glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return tex;
}

// The pixels go through textPixels, a buffer reused from one text to the next. The bytes are
// counted from the real texture, four per pixel, even where the reported width is 0: a 100 x 20
// text counts 8000.
bool WebRenderer::MakeText(const TextStyle& style, const std::string& utf8, bool, TextPixels& out) {
    int w = 0, h = 0;
    if (!text.Render(style, utf8, textPixels, w, h)) return false;
    out.pixels = Upload(textPixels.data(), w, h);
    out.width = utf8.empty() ? 0 : w;  // an empty text still has a (blank) texture
    out.height = h;
    out.bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    return true;
}

// Recorded commands know a texture only by its GL name. Those not yet sent are submitted before
// the deletion, or they would draw with a texture that is gone, or with another that was given the
// same name.
void WebRenderer::DropText(TextPixels& t) {
    auto gl = static_cast<GLuint>(t.pixels);
    if (frameOpen && Pending(gl)) Submit();
    glDeleteTextures(1, &gl);
}

// An SVG is rasterised at the size asked for; any other path is decoded as PNG at the file's own
// size, and `w` and `h` play no part. On failure the raster's pixels are 0 and the result is
// false.
bool WebRenderer::MakeRaster(const std::string& path, int w, int h, PictureRaster& raster) {
    GLuint gl = 0;
    if (IsSvgPath(path)) {
        // The texture has to exist before the page is asked, because the page is handed its name
        // and may upload into it on a later frame.
        gl = Upload(nullptr, 0, 0);
        int size[2] = {0, 0};
        if (quillory_svg_to_texture(path.c_str(), w, h, gl, size)) {
            raster.width = size[0];
            raster.height = size[1];
        } else {
            glDeleteTextures(1, &gl);
            gl = 0;
        }
    } else {
        // Files are read up to 32 MiB (33554432 bytes), which also keeps the size within the int
        // that the decoder takes.
        FileRead read = ReadRegularFile(path, std::size_t{32} << 20);
        int channels = 0;
        // Four channels are requested whatever the file holds, since Upload reads RGBA; `channels`
        // only receives the file's own count.
        stbi_uc* pixels = read.status == ReadStatus::Ok
                              ? stbi_load_from_memory(read.bytes.data(), static_cast<int>(read.bytes.size()),
                                                      &raster.width, &raster.height, &channels, 4)
                              : nullptr;
        if (pixels) {
            gl = Upload(pixels, raster.width, raster.height);
            stbi_image_free(pixels);
        }
    }
    raster.pixels = gl;
    return gl != 0;
}

// Submits first for the same reason as DropText, then zeroes the name so that the raster no longer
// points at a deleted texture.
void WebRenderer::DropRaster(PictureRaster& raster) {
    auto gl = static_cast<GLuint>(raster.pixels);
    if (frameOpen && Pending(gl)) Submit();
    glDeleteTextures(1, &gl);
    raster.pixels = 0;
}

void WebRenderer::CannotLoad(const std::string& path, bool) { Debug::LogError("WebRenderer: cannot load picture " + path); }

TextureHandle WebRenderer::LoadTexture(const std::string& path, int w, int h) { return pictures.Load(path, w, h, true); }

void WebRenderer::PreparePicture(const std::string& path, int w, int h) { pictures.Prepare(path, w, h); }

// One handle type serves both caches, so the text cache is asked first whether the handle is its
// own; any other handle goes to the pictures.
TextureInfo WebRenderer::GetTextureInfo(TextureHandle texture) const {
    if (texts.IsText(texture)) return texts.Info(texture);
    return pictures.Info(texture);
}

TextureHandle WebRenderer::RenderText(const TextStyle& style, const std::string& utf8) {
    return texts.Render(style, utf8, false);
}

// Asks the text renderer directly, so measuring makes no texture and adds nothing to the text
// cache. When it fails, a default TextureInfo comes back.
TextureInfo WebRenderer::MeasureText(const TextStyle& style, const std::string& utf8) {
    int w = 0, h = 0;
    if (!text.Measure(style, utf8, w, h)) return {};
    return {w, h};
}

void WebRenderer::BeginFrame(Color clear) { OpenFrame(clear, true); }

// Starts an empty recording and sets the GL state a frame relies on. With `whole` false the canvas
// keeps its pixels, and the clear commands recorded by ClearBox wipe only the damaged parts.
void WebRenderer::OpenFrame(Color clear, bool whole) {
    pictures.BeginFrame();
    texts.BeginFrame();
    frameOpen = true;
    frame.clear = clear;
    frame.vertices.clear();
    frame.commands.clear();
    // An index into frame.commands, so it has to go back to 0 whenever they are cleared.
    submitted = 0;
    clipState[0] = -1;
    inBox = false;
    // The game's pixels map onto the canvas's through the viewport: the shader places vertices
    // by the game's size, the viewport stretches that over the canvas.
    glViewport(0, 0, backingWidth, backingHeight);
    glDisable(GL_SCISSOR_TEST);
    // Set for a partial frame too, because the clears that Submit runs for the boxes use this
    // colour.
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    if (whole) {
        glClear(GL_COLOR_BUFFER_BIT);
        ++stats.wholeFrames;
        stats.pixelsCleared += static_cast<std::uint64_t>(backingWidth) * static_cast<std::uint64_t>(backingHeight);
    }
    glUseProgram(program);
    glUniform2f(screenUniform, static_cast<float>(width), static_cast<float>(height));
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
}

// Turns edges in the game's pixels, measured from the top left, into GL's x, y, width and height
// in canvas pixels, measured from the bottom. For a game of 800 x 600 on a canvas of 1600 x 1200,
// the edges 10, 20, 110, 70 scale to 20, 40, 220, 140 and give 20, 1060, 200, 100. Edges are
// rounded rather than sizes, so neighbouring clips still meet.
void WebRenderer::ToScissor(int left, int top, int right, int bottom, int* scissor) const {
    if (backingWidth != width || backingHeight != height) {
        const double sx = double(backingWidth) / width, sy = double(backingHeight) / height;
        left = static_cast<int>(std::lround(left * sx));
        right = static_cast<int>(std::lround(right * sx));
        top = static_cast<int>(std::lround(top * sy));
        bottom = static_cast<int>(std::lround(bottom * sy));
    }
    // The box is already in canvas pixels, so the cut comes after the scaling.
    if (inBox) {
        left = std::max(left, box.x);
        top = std::max(top, box.y);
        right = std::min(right, box.x + box.w);
        bottom = std::min(bottom, box.y + box.h);
    }
    scissor[0] = left;
    scissor[1] = backingHeight - bottom;
    // A clip wholly outside the box leaves its right edge left of its left one. GL rejects a
    // negative size, while a size of 0 lets nothing through.
    scissor[2] = std::max(0, right - left);
    scissor[3] = std::max(0, bottom - top);
}

// The clear is recorded rather than done at once, so that it keeps its place among the draws of
// the boxes before and after it. From here on, clips set by the replay are cut to this box.
void WebRenderer::ClearBox(const DamageRect& b) {
    inBox = true;
    box = b;
    Command c;
    c.clip = c.clear = true;
    c.scissor[0] = b.x;
    c.scissor[1] = backingHeight - (b.y + b.h);
    c.scissor[2] = b.w;
    c.scissor[3] = b.h;
    // The box is now the current clip, so a SetClip that comes to the same rectangle records
    // nothing.
    std::copy_n(c.scissor, 4, clipState);
    frame.commands.push_back(c);
    stats.pixelsCleared += static_cast<std::uint64_t>(b.w) * static_cast<std::uint64_t>(b.h);
}

void WebRenderer::ApplyScissor(const int* scissor) {
    if (scissor[2] < 0) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
}

// Looks only at commands not yet submitted. The earlier ones are already with GL, which finishes
// them before a later deletion takes effect.
bool WebRenderer::Pending(std::uint32_t gl) const {
    for (std::size_t i = submitted; i < frame.commands.size(); ++i)
        if (frame.commands[i].texture == gl) return true;
    return false;
}

void WebRenderer::Box::Add(const Box& o) {
    left = std::min(left, o.left);
    top = std::min(top, o.top);
    right = std::max(right, o.right);
    bottom = std::max(bottom, o.bottom);
}

// A run's own box surrounds all its pieces and may hold empty space, so it serves only as a quick
// first test. Pieces at x 0 to 10 and 90 to 100 give a box from 0 to 100; something at 40 to 50
// meets that box but neither piece, and may move past the run.
bool WebRenderer::Overlaps(const Run& run, const Box& box) const {
    if (!run.box.Overlaps(box)) return false;
    for (int k = run.firstPiece; k >= 0; k = pieces[static_cast<std::size_t>(k)].next)
        if (pieces[static_cast<std::size_t>(k)].box.Overlaps(box)) return true;
    return false;
}

// Sends the commands recorded since the last submission and can run several times in a frame. A
// draw joins an earlier run of the same texture and greying if it overlaps nothing it would move
// past, so the picture stays the same. Icon, label, icon, label, side by side with one texture for
// the icons and one for the labels, become two draw calls instead of four.
void WebRenderer::Submit() {
    if (submitted == frame.commands.size()) return;
    // Runs in draw order; a clip change is a run of its own that no draw moves past.
    runs.clear();
    pieces.clear();
    for (std::size_t i = submitted; i < frame.commands.size(); ++i) {
        const Command& c = frame.commands[i];
        if (!c.clip) {
            Run* join = nullptr;
            // Searches from the newest run backwards, and only JOIN_LOOKBACK runs deep, to bound
            // the work for each draw.
            for (std::size_t back = 0; back < JOIN_LOOKBACK && back < runs.size(); ++back) {
                Run& r = runs[runs.size() - 1 - back];
                if (r.command->clip) break;
                // Tested before the overlap: a draw may cover the run it joins, because it is
                // added after that run's pieces and so is still drawn on top of them.
                if (r.command->texture == c.texture && r.command->greyed == c.greyed) {
                    join = &r;
                    break;
                }
                if (Overlaps(r, c.box)) break;  // it must stay drawn over what came before
            }
            // The pieces of a run form a list linked by index, with -1 as its end. Indices stay
            // valid when the vector grows, which pointers would not.
            pieces.push_back({c.first, c.count, -1, c.box});
            const int piece = static_cast<int>(pieces.size()) - 1;
            if (join) {
                pieces[static_cast<std::size_t>(join->lastPiece)].next = piece;
                join->lastPiece = piece;
                join->box.Add(c.box);
                continue;
            }
            // The run points into frame.commands, so nothing may be added to the commands until
            // Submit is done.
            runs.push_back({&c, c.box, piece, piece});
        } else {
            runs.push_back({&c, {}, -1, -1});
        }
    }
    // The vertices in run order, uploaded at once; a second submission in a frame (a texture
    // evicted while the frame still drew it) uploads its own, which is rare.
    ordered.clear();
    for (const Run& r : runs)
        for (int k = r.firstPiece; k >= 0; k = pieces[static_cast<std::size_t>(k)].next) {
            const Piece& piece = pieces[static_cast<std::size_t>(k)];
            // Copying puts the vertices of a run side by side, which is what lets a single
            // glDrawArrays cover all its pieces.
            ordered.insert(ordered.end(), frame.vertices.begin() + piece.first,
                           frame.vertices.begin() + piece.first + piece.count);
        }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ordered.size() * sizeof(PackedVertex)), ordered.data(),
                 GL_STREAM_DRAW);
    ++stats.uploads;
    // A picture rasterised since the last submission bound its own texture.
    std::uint32_t bound = 0;
    bool anyBound = false;
    // Counts through `ordered`, so this loop must visit the runs in the same order as the copy
    // above.
    int first = 0;
    for (const Run& r : runs) {
        const Command& c = *r.command;
        if (c.clip) {
            ApplyScissor(c.scissor);
            // GL's clear respects the scissor just set, so only the box is wiped.
            if (c.clear) glClear(GL_COLOR_BUFFER_BIT);
            continue;
        }
        int count = 0;
        for (int k = r.firstPiece; k >= 0; k = pieces[static_cast<std::size_t>(k)].next)
            count += pieces[static_cast<std::size_t>(k)].count;
        if (!anyBound || c.texture != bound) {
            glBindTexture(GL_TEXTURE_2D, c.texture);
            bound = c.texture;
            anyBound = true;
        }
        const float grey = c.greyed ? 1.0f : 0.0f;
        // A uniform keeps its value in the program, so greyedValue carries over between
        // submissions and frames and spares setting it again.
        if (grey != greyedValue) {
            glUniform1f(greyedUniform, grey);
            greyedValue = grey;
        }
        glDrawArrays(GL_TRIANGLES, first, count);
        first += count;
        ++stats.drawCalls;
    }
    submitted = frame.commands.size();
}

// Records the triangles without drawing them. Indices are resolved here into plain vertices, which
// lets Submit reorder draws without an index buffer. Nothing is recorded outside a frame, and a
// texture the caches cannot supply counts as missed and is skipped.
void WebRenderer::DrawTriangles(TextureHandle texture, bool greyed, const Vertex* vertices, int vertexCount,
                                const int* indices, int indexCount) {
    if (!frameOpen || !vertices || vertexCount <= 0) return;
    std::uint32_t gl = white;
    bool isText = false;
    if (texture != 0) {
        if (texts.IsText(texture)) {
            // Made again when its pixels were evicted.
            const TextPixels* t = texts.Use(texture);
            if (!t) {
                ++stats.missed;
                return;
            }
            isText = true;
            gl = static_cast<std::uint32_t>(t->pixels);
        } else {
            const PictureRaster* raster = pictures.Use(texture);
            if (!raster) {
                ++stats.missed;
                return;
            }
            gl = static_cast<std::uint32_t>(raster->pixels);
        }
    }
    const bool grey = greyed && !isText;  // white text greys to itself
    const int first = static_cast<int>(frame.vertices.size());
    const int count = indices ? indexCount : vertexCount;
    // Begins at the first vertex even if no index names it. The box may then come out larger than
    // the triangles, which only makes Submit join less.
    Box box{vertices[0].x, vertices[0].y, vertices[0].x, vertices[0].y};
    for (int i = 0; i < count; ++i) {
        const int k = indices ? indices[i] : i;
        // An index outside the array is dropped, not read, so the number of vertices added is
        // measured afterwards instead of taken from `count`.
        if (k < 0 || k >= vertexCount) continue;
        const Vertex& v = vertices[k];
        box.left = std::min(box.left, v.x);
        box.top = std::min(box.top, v.y);
        box.right = std::max(box.right, v.x);
        box.bottom = std::max(box.bottom, v.y);
        // Clamps to 0 to 1 and rounds to the nearest byte: 0.5 gives 127.5 + 0.5, so 128, and
        // anything above 1 gives 255.
        auto byte = [](float c) {
            const float k = c > 0.0f ? (c < 1.0f ? c : 1.0f) : 0.0f;  // NaN too
            return static_cast<std::uint8_t>(k * 255.0f + 0.5f);
        };
        frame.vertices.push_back({v.x, v.y, v.u, v.v, {byte(v.color.r), byte(v.color.g), byte(v.color.b), byte(v.color.a)}});
    }
    const int added = static_cast<int>(frame.vertices.size()) - first;
    if (added == 0) return;
    // A box that is not a box (NaN coordinates) may not move past anything.
    if (!(box.left <= box.right && box.top <= box.bottom)) box = {-HUGE_VALF, -HUGE_VALF, HUGE_VALF, HUGE_VALF};
    // Runs on from the last draw when nothing but the vertices differs.
    if (!frame.commands.empty() && frame.commands.size() > submitted) {
        // Fetching the texture above can evict another and so submit the frame so far. A command
        // already sent must not grow, because its new vertices would not be drawn; hence the
        // comparison with `submitted` first.
        Command& last = frame.commands.back();
        if (!last.clip && last.texture == gl && last.greyed == grey && last.first + last.count == first) {
            last.count += added;
            last.box.Add(box);
            return;
        }
    }
    Command c;
    c.texture = gl;
    c.greyed = grey;
    c.first = first;
    c.count = added;
    c.box = box;
    frame.commands.push_back(c);
}

// The far edge is rounded from x + w, not from a rounded width, so clips that touch leave no gap.
// With x 10.4 and w 20.3 the edges are 10 and 31, and a neighbour starting at 30.7 also starts at
// 31.
void WebRenderer::SetClip(float x, float y, float w, float h) {
    int scissor[4] = {-1, 0, 0, 0};
    if (w > 0 && h > 0) {
        const int left = static_cast<int>(x + 0.5f), top = static_cast<int>(y + 0.5f);
        const int right = static_cast<int>(x + w + 0.5f), bottom = static_cast<int>(y + h + 0.5f);
        ToScissor(left, top, right, bottom, scissor);
    } else if (inBox) {
        ToScissor(0, 0, width, height, scissor);  // no clip of its own: still only the box
    }
    // An unchanged clip is not recorded, since each clip command is a barrier that Submit moves no
    // draw past.
    if (std::equal(scissor, scissor + 4, clipState)) return;
    std::copy_n(scissor, 4, clipState);
    if (!frameOpen) {
        ApplyScissor(scissor);  // outside a frame the clip applies at once, as it always did
        return;
    }
    // A clearing command is left as it is, because its scissor is also the area it wipes.
    if (frame.commands.size() > submitted && frame.commands.back().clip && !frame.commands.back().clear) {
        std::copy_n(scissor, 4, frame.commands.back().scissor);  // nothing was drawn under the last one
        return;
    }
    Command c;
    c.clip = true;
    std::copy_n(scissor, 4, c.scissor);
    frame.commands.push_back(c);
}

namespace {

// The part common to both. Rectangles that merely touch share no pixel and give the default one,
// which DrawFrame drops by its width.
DamageRect Cut(const DamageRect& a, const DamageRect& b) {
    const int l = std::max(a.x, b.x), t = std::max(a.y, b.y);
    const int r = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
    return r > l && bottom > t ? DamageRect{l, t, r - l, bottom - t} : DamageRect{};
}

// The smallest rectangle that holds both, including whatever lies between them.
DamageRect Around(const DamageRect& a, const DamageRect& b) {
    const int l = std::min(a.x, b.x), t = std::min(a.y, b.y);
    return {l, t, std::max(a.x + a.w, b.x + b.w) - l, std::max(a.y + a.h, b.y + b.h) - t};
}

// Widened before the multiplication, so that a large area does not overflow an int.
long long Pixels(const DamageRect& r) { return static_cast<long long>(r.w) * r.h; }

// A box of its own costs a scissor, a clear and the draws that reach into it once more: worth
// it only when joining it to another would fill more pixels than this.
constexpr long long SEPARATE_BOX_PIXELS = 128 * 128;

// `r` scaled by (sx, sy), grown to whole pixels.
DamageRect Scaled(const DamageRect& r, double sx, double sy) {
    // Rounding outwards keeps pixels that are only partly covered: x 3 and width 5 at a scale of
    // 1.5 span 4.5 to 12, which becomes 4 to 12.
    const int l = static_cast<int>(std::floor(r.x * sx)), t = static_cast<int>(std::floor(r.y * sy));
    const int right = static_cast<int>(std::ceil((r.x + r.w) * sx)), bottom = static_cast<int>(std::ceil((r.y + r.h) * sy));
    return {l, t, right - l, bottom - t};
}

}  // namespace

// Redraws only the damage, which works only when the canvas keeps its pixels and they are those of
// the last frame at the present size; otherwise the whole record is replayed. Damage that lies
// entirely off the canvas opens no frame at all.
void WebRenderer::DrawFrame(const FrameRecord& record, const DamageRect* damage, int damageCount) {
    if (!damage || damageCount <= 0 || !keepsPixels || !holdsLastFrame || frameOpen) {
        record.Replay(*this);
        return;
    }
    // The damage in canvas pixels, then the two boxes whose joining fills the fewest extra
    // pixels joined, for as long as that is fewer than a box of its own costs. Boxes left apart
    // may overlap: each is cleared and drawn whole inside, so the overlap is only drawn twice.
    const bool scaled = backingWidth != width || backingHeight != height;
    const double sx = double(backingWidth) / width, sy = double(backingHeight) / height;
    const DamageRect canvas{0, 0, backingWidth, backingHeight};
    boxes.clear();
    for (int i = 0; i < damageCount; ++i) {
        if (damage[i].w <= 0 || damage[i].h <= 0) continue;
        const DamageRect r = Cut(scaled ? Scaled(damage[i], sx, sy) : damage[i], canvas);
        if (r.w > 0) boxes.push_back(r);
    }
    while (boxes.size() > 1) {
        std::size_t bestI = 0, bestJ = 1;
        long long best = std::numeric_limits<long long>::max();
        for (std::size_t p = 0; p < boxes.size(); ++p)
            for (std::size_t q = p + 1; q < boxes.size(); ++q) {
                // The pixels that joining would fill needlessly. Two 100 x 100 boxes with a gap of
                // 10 between them give 21000 - 20000 = 1000, below the limit of 16384, and are
                // joined. In opposite corners of a 1000 x 1000 area they give 980000 and stay
                // apart. Overlapping boxes can give a negative number.
                const long long growth = Pixels(Around(boxes[p], boxes[q])) - Pixels(boxes[p]) - Pixels(boxes[q]);
                if (growth < best) {
                    best = growth;
                    bestI = p;
                    bestJ = q;
                }
            }
        if (best > SEPARATE_BOX_PIXELS) break;
        boxes[bestI] = Around(boxes[bestI], boxes[bestJ]);
        // The last box fills the gap. Since bestI is smaller than bestJ, the joined box is not the
        // last one and is not lost by the pop.
        boxes[bestJ] = boxes.back();
        boxes.pop_back();
    }
    if (boxes.empty()) return;
    OpenFrame(record.ClearColor(), false);
    // Every draw of the frame is still on screen: the caches keep what it uses.
    TouchFrameTextures(record, texts, pictures);
    for (const DamageRect& b : boxes) {
        // Comes before the replay, because it sets the box that the replayed clips are cut to.
        ClearBox(b);
        // Every draw that reaches a pixel of the box, in the game's pixels; the clips are cut
        // to the box itself.
        record.ReplayInside(scaled ? Scaled(b, 1 / sx, 1 / sy) : b, *this);
    }
    // Otherwise a clip set after the frame would still be cut to the last box.
    inBox = false;
    EndFrame();
    if (checkPartial) CheckAgainstWhole(record);
}

// Rows come bottom first, four bytes to a pixel, so both callers turn them over. Reading back
// makes the page wait until the drawing is finished.
void WebRenderer::ReadCanvas(std::vector<std::uint8_t>& into) const {
    into.resize(static_cast<std::size_t>(backingWidth) * static_cast<std::size_t>(backingHeight) * 4);
    glReadPixels(0, 0, backingWidth, backingHeight, GL_RGBA, GL_UNSIGNED_BYTE, into.data());
}

// Reads the partly redrawn canvas, draws the same record whole and counts the pixels that differ.
// The canvas is left with the whole drawing, so a difference does not carry over into the next
// frame's check.
void WebRenderer::CheckAgainstWhole(const FrameRecord& record) {
    ReadCanvas(checkPixels[0]);
    const FrameStats counted = stats;  // the whole frame is the check's, not the game's
    record.Replay(*this);
    stats = counted;
    ReadCanvas(checkPixels[1]);
    std::uint64_t differing = 0;
    const std::vector<std::uint8_t>& a = checkPixels[0];
    const std::vector<std::uint8_t>& b = checkPixels[1];
    for (std::size_t i = 0; i + 3 < a.size(); i += 4) {
        if (std::equal(a.begin() + i, a.begin() + i + 4, b.begin() + i)) continue;
        // Negative until the first difference is found, so the position kept is the first one over
        // all the frames checked.
        if (partialCheck.firstX < 0) {
            const auto pixel = static_cast<int>(i / 4);
            partialCheck.firstX = pixel % backingWidth;
            // Turns the bottom-up row into one counted from the top: on a canvas of 100 x 50,
            // pixel 230 is column 30 of row 2 from below, so y is 47.
            partialCheck.firstY = backingHeight - 1 - pixel / backingWidth;
        }
        ++differing;
    }
    ++partialCheck.frames;
    partialCheck.differingPixels += differing;
    partialCheck.worstFramePixels = std::max(partialCheck.worstFramePixels, differing);
}

// Submits what is left and keeps the recording in `shown`. Without an open frame it still lifts
// the scissor and tells the caches that the frame is over.
void WebRenderer::EndFrame() {
    if (frameOpen) {
        Submit();
        ++stats.frames;
        stats.vertices += frame.vertices.size();
        std::swap(frame, shown);  // both keep their capacity
        holdsLastFrame = true;
    }
    glDisable(GL_SCISSOR_TEST);
    clipState[0] = -1;
    // Closed before the caches tidy up. After the swap `frame` holds an older recording, and a
    // texture dropped from here on must not cause that to be submitted.
    frameOpen = false;
    pictures.EndFrame();
    texts.EndFrame();
    pictures.KeepBudget();
}

bool WebRenderer::SaveScreenshot(const std::string& pngPath) {
    // Within a frame the canvas holds what was drawn before it, and so does a canvas that keeps
    // its pixels; else the last frame is redrawn.
    if (!frameOpen && stats.frames > 0 && !(keepsPixels && holdsLastFrame)) {
        const FrameStats counted = stats;  // a redraw for the picture is not a frame
        glViewport(0, 0, backingWidth, backingHeight);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(shown.clear.r, shown.clear.g, shown.clear.b, shown.clear.a);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(program);
        glUniform2f(screenUniform, static_cast<float>(width), static_cast<float>(height));
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        // Submit reads only from `frame`, so the stored frame is swapped in, sent from its first
        // command and swapped back out.
        std::swap(frame, shown);
        submitted = 0;
        Submit();
        std::swap(frame, shown);
        glDisable(GL_SCISSOR_TEST);
        stats = counted;
    }
    // The canvas's pixels, as the player sees them.
    std::vector<std::uint8_t> pixels;
    ReadCanvas(pixels);
    const int w = backingWidth, h = backingHeight;
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    std::vector<std::uint8_t> flipped(pixels.size());
    // GL's rows start at the bottom and a PNG's at the top.
    for (int y = 0; y < h; ++y)
        std::copy_n(pixels.data() + static_cast<std::size_t>(h - 1 - y) * row, row, flipped.data() + static_cast<std::size_t>(y) * row);
    // The canvas's alpha holds accumulated coverage, which would make parts of the saved picture
    // see-through, so every pixel is made opaque.
    for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    int size = 0;
    unsigned char* png = stbi_write_png_to_mem(flipped.data(), static_cast<int>(row), w, h, 4, &size);
    if (!png) return false;
    // The bytes are copied for the write, and the encoder's buffer is freed whether or not it
    // succeeds.
    const bool ok = AtomicWriteFile(pngPath, std::vector<std::uint8_t>(png, png + size));
    STBIW_FREE(png);
    return ok;
}

}  // namespace Brackle::Engine
