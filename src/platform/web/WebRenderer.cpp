#include "platform/web/WebRenderer.h"

#include <GLES2/gl2.h>
#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/engine/FileOps.h"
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

// Rasterises the SVG the page decoded for `path` at w x h (0: its own size) into the texture;
// false when the page has no such picture. The picture is stretched to the box, as the desktop
// renderer does.
// clang-format off
EM_JS(int, quillory_svg_to_texture, (const char* pathPtr, int w, int h, unsigned int tex, int* outSize), {
    const img = (Module.quilloryPictures || {})[UTF8ToString(pathPtr)];
    if (!img) return 0;
    const own = Module.quilloryPictureSize(img);
    const ratio = own.width > 0 && own.height > 0 ? own.width / own.height : 1;
    if (w <= 0 && h <= 0) { w = own.width; h = own.height; }
    else if (w <= 0) { w = Math.max(1, Math.round(h * ratio)); }
    else if (h <= 0) { h = Math.max(1, Math.round(w / ratio)); }
    w = Math.max(1, Math.min(w, 4096));
    h = Math.max(1, Math.min(h, 4096));
    const canvas = Module.quilloryRasterCanvas || (Module.quilloryRasterCanvas = document.createElement("canvas"));
    canvas.width = w;
    canvas.height = h;
    const ctx = canvas.getContext("2d");
    ctx.clearRect(0, 0, w, h);
    ctx.drawImage(img, 0, 0, w, h);
    GLctx.bindTexture(GLctx.TEXTURE_2D, GL.textures[tex]);
    GLctx.pixelStorei(0x9241 /* UNPACK_PREMULTIPLY_ALPHA_WEBGL */, false);
    GLctx.texImage2D(GLctx.TEXTURE_2D, 0, GLctx.RGBA, GLctx.RGBA, GLctx.UNSIGNED_BYTE, canvas);
    HEAP32[outSize >> 2] = w;
    HEAP32[(outSize >> 2) + 1] = h;
    return 1;
});
// clang-format on

namespace Brackle::Engine {

namespace {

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

constexpr int FLOATS_PER_VERTEX = 8;

}  // namespace

WebRenderer::WebRenderer() : WebRenderer(Options{}) {}

WebRenderer::WebRenderer(Options opts) : options(opts), pictures(*this, nextHandle, {opts.pictureCacheBytes, true}) {
    options.textCacheCapacity = std::max<std::size_t>(1, options.textCacheCapacity);
    program = glCreateProgram();
    GLuint vs = Compile(GL_VERTEX_SHADER, VERTEX_SHADER), fs = Compile(GL_FRAGMENT_SHADER, FRAGMENT_SHADER);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glBindAttribLocation(program, 0, "aPos");
    glBindAttribLocation(program, 1, "aUv");
    glBindAttribLocation(program, 2, "aColor");
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    glUseProgram(program);
    screenUniform = glGetUniformLocation(program, "uScreen");
    greyedUniform = glGetUniformLocation(program, "uGreyed");
    glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const auto stride = static_cast<GLsizei>(FLOATS_PER_VERTEX * sizeof(float));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(2 * sizeof(float)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(4 * sizeof(float)));
    glEnable(GL_BLEND);
    // Straight alpha into the colour, and coverage accumulated in the alpha the page composites.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const std::uint8_t pixel[4] = {255, 255, 255, 255};
    white = Upload(pixel, 1, 1);
    batch.reserve(FLOATS_PER_VERTEX * 4096);
}

WebRenderer::~WebRenderer() {
    for (auto& [handle, t] : textures) glDeleteTextures(1, &t.gl);
    glDeleteTextures(1, &white);
    glDeleteBuffers(1, &buffer);
    glDeleteProgram(program);
}

void WebRenderer::SetSize(int w, int h) {
    width = std::max(1, w);
    height = std::max(1, h);
}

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

void WebRenderer::RemoveText(TextureHandle handle) {
    auto it = textures.find(handle);
    if (it == textures.end()) return;
    Texture& t = it->second;
    if (t.gl == batchTexture) Flush();
    glDeleteTextures(1, &t.gl);
    textCache.erase(t.key);
    textLru.erase(t.lru);
    textures.erase(it);
}

void WebRenderer::KeepBudgets() {
    while (textLru.size() > options.textCacheCapacity) RemoveText(textLru.back());
    pictures.KeepBudget();
}

bool WebRenderer::MakeRaster(const std::string& path, int w, int h, PictureRaster& raster) {
    GLuint gl = 0;
    if (IsSvgPath(path)) {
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
        FileRead read = ReadRegularFile(path, std::size_t{32} << 20);
        int channels = 0;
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

void WebRenderer::DropRaster(PictureRaster& raster) {
    auto gl = static_cast<GLuint>(raster.pixels);
    if (gl == batchTexture) Flush();
    glDeleteTextures(1, &gl);
    raster.pixels = 0;
}

void WebRenderer::CannotLoad(const std::string& path, bool) { Debug::LogError("WebRenderer: cannot load picture " + path); }

TextureHandle WebRenderer::LoadTexture(const std::string& path, int w, int h) { return pictures.Load(path, w, h, true); }

void WebRenderer::PreparePicture(const std::string& path, int w, int h) { pictures.Prepare(path, w, h); }

TextureInfo WebRenderer::GetTextureInfo(TextureHandle texture) const {
    auto it = textures.find(texture);
    if (it == textures.end()) return pictures.Info(texture);
    return {it->second.width, it->second.height};
}

TextureHandle WebRenderer::RenderText(const TextStyle& style, const std::string& utf8) {
    keyBuffer.clear();
    keyBuffer.append(style.fontPath).push_back('\0');
    keyBuffer.append(std::to_string(style.pixelSize)).push_back('\0');
    keyBuffer.push_back(style.bold ? 'b' : 'r');
    keyBuffer.append(std::to_string(style.wrapWidth)).push_back('\0');
    keyBuffer.append(utf8);
    if (auto it = textCache.find(keyBuffer); it != textCache.end()) {
        Texture& t = textures.at(it->second);
        textLru.splice(textLru.begin(), textLru, t.lru);
        return it->second;
    }
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!text.Render(style, utf8, rgba, w, h)) return 0;
    Texture t;
    t.key = keyBuffer;
    t.gl = Upload(rgba.data(), w, h);
    t.width = utf8.empty() ? 0 : w;  // an empty text still has a (blank) texture
    t.height = h;
    const TextureHandle handle = nextHandle++;
    textLru.push_front(handle);
    t.lru = textLru.begin();
    textCache.emplace(t.key, handle);
    textures.emplace(handle, std::move(t));
    KeepBudgets();
    return handle;
}

TextureInfo WebRenderer::MeasureText(const TextStyle& style, const std::string& utf8) {
    int w = 0, h = 0;
    if (!text.Measure(style, utf8, w, h)) return {};
    return {w, h};
}

void WebRenderer::BeginFrame(Color clear) {
    pictures.BeginFrame();
    frameOpen = true;
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program);
    glUniform2f(screenUniform, static_cast<float>(width), static_cast<float>(height));
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    batch.clear();
    batchTexture = 0;
}

void WebRenderer::Flush() {
    if (batch.empty()) return;
    glBindTexture(GL_TEXTURE_2D, batchTexture);
    glUniform1f(greyedUniform, batchGreyed ? 1.0f : 0.0f);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.size() * sizeof(float)), batch.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.size() / FLOATS_PER_VERTEX));
    batch.clear();
}

void WebRenderer::DrawTriangles(TextureHandle texture, bool greyed, const Vertex* vertices, int vertexCount,
                                const int* indices, int indexCount) {
    if (!frameOpen || !vertices || vertexCount <= 0) return;
    std::uint32_t gl = white;
    bool isText = false;
    if (texture != 0) {
        if (auto it = textures.find(texture); it != textures.end()) {
            isText = true;
            gl = it->second.gl;
        } else {
            const PictureRaster* raster = pictures.Use(texture);
            if (!raster) return;
            gl = static_cast<std::uint32_t>(raster->pixels);
        }
    }
    const bool grey = greyed && !isText;  // white text greys to itself
    if (gl != batchTexture || grey != batchGreyed) {
        Flush();
        batchTexture = gl;
        batchGreyed = grey;
    }
    const int count = indices ? indexCount : vertexCount;
    for (int i = 0; i < count; ++i) {
        const int k = indices ? indices[i] : i;
        if (k < 0 || k >= vertexCount) continue;
        const Vertex& v = vertices[k];
        batch.insert(batch.end(), {v.x, v.y, v.u, v.v, v.color.r, v.color.g, v.color.b, v.color.a});
    }
}

void WebRenderer::SetClip(float x, float y, float w, float h) {
    Flush();
    if (w <= 0 || h <= 0) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    const int left = static_cast<int>(x + 0.5f), top = static_cast<int>(y + 0.5f);
    const int right = static_cast<int>(x + w + 0.5f), bottom = static_cast<int>(y + h + 0.5f);
    glScissor(left, height - bottom, std::max(0, right - left), std::max(0, bottom - top));
}

void WebRenderer::EndFrame() {
    Flush();
    glDisable(GL_SCISSOR_TEST);
    frameOpen = false;
    pictures.EndFrame();
    KeepBudgets();
}

bool WebRenderer::SaveScreenshot(const std::string& pngPath) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> flipped(pixels.size());
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.data() + static_cast<std::size_t>(height - 1 - y) * row, row, flipped.data() + static_cast<std::size_t>(y) * row);
    for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    int size = 0;
    unsigned char* png = stbi_write_png_to_mem(flipped.data(), static_cast<int>(row), width, height, 4, &size);
    if (!png) return false;
    const bool ok = AtomicWriteFile(pngPath, std::vector<std::uint8_t>(png, png + size));
    STBIW_FREE(png);
    return ok;
}

}  // namespace Brackle::Engine
