#include "platform/web/WebRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace platform {

namespace {

// Position, texture coordinates and alpha. The attribute offsets in setUpGl, the vertices built in
// drawTexture and the count in flush all depend on this layout.
constexpr int kFloatsPerVertex = 5;

// Positions come in output pixels with y pointing down, so y is flipped for clip space. With uSize
// 800 x 480, (0, 0) becomes (-1, 1) and (800, 480) becomes (1, -1).
const char* kVertexShader = R"(
attribute vec2 aPos;
attribute vec2 aUv;
attribute float aAlpha;
uniform vec2 uSize;
varying vec2 vUv;
varying float vAlpha;
void main() {
    gl_Position = vec4(aPos.x / uSize.x * 2.0 - 1.0, 1.0 - aPos.y / uSize.y * 2.0, 0.0, 1.0);
    vUv = aUv;
    vAlpha = aAlpha;
})";

// Premultiplied colour fades with its alpha.
const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D uTexture;
varying vec2 vUv;
varying float vAlpha;
void main() {
    gl_FragColor = texture2D(uTexture, vUv) * vAlpha;
})";

GLuint compile(GLenum type, const char* source) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zero-filled, so it prints as an empty string if GL writes nothing; a longer log is cut
        // to 511 characters.
        char log[512] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        std::fprintf(stderr, "renderer: shader: %s\n", log);
    }
    return s;
}

class WebTexture : public runtime::Texture {
public:
    WebTexture(GLuint handle, int width, int height, std::shared_ptr<bool> alive, bool opaque = false)
        : m_handle(handle), m_width(width), m_height(height), m_opaque(opaque), m_alive(std::move(alive)) {}
    // Once the context is lost, the same number may name a texture of the new context, so it must
    // not be deleted then.
    ~WebTexture() override {
        if (m_handle && *m_alive) glDeleteTextures(1, &m_handle);
    }
    WebTexture(const WebTexture&) = delete;
    WebTexture& operator=(const WebTexture&) = delete;
    int width() const override { return m_width; }
    int height() const override { return m_height; }
    bool alive() const override { return *m_alive; }
    GLuint handle() const { return m_handle; }
    bool opaque() const { return m_opaque; }  // every texel fully opaque
    using Texture::setCover;
    // Nearest or linear sampling; the texture must be bound.
    void useFilter(bool nearest) const {
        // The filter is stored in the GL texture itself, so each texture remembers its last
        // setting and repeated calls cost nothing.
        if (nearest == m_nearest) return;
        const GLint f = nearest ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
        m_nearest = nearest;
    }

private:
    GLuint m_handle;  // 0 when the upload failed: such a texture draws nothing
    int m_width, m_height;
    bool m_opaque;
    // Starts false to match the GL_LINEAR set in createTexture; mutable because drawTexture sees
    // textures as const.
    mutable bool m_nearest = false;
    std::shared_ptr<bool> m_alive;
};

}  // namespace

WebRenderer::WebRenderer(const char* canvas, bool keepFrames)
    : m_alive(std::make_shared<bool>(true)), m_keep(keepFrames) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.alpha = false;  // the page behind never shows through
    attrs.depth = false;
    attrs.stencil = false;
    attrs.antialias = false;
    attrs.premultipliedAlpha = true;
    attrs.preserveDrawingBuffer = keepFrames;
    // Plain WebGL 1 is all it draws with; asking the browser for every extension delays the first frame.
    attrs.enableExtensionsByDefault = false;
    m_context = emscripten_webgl_create_context(canvas, &attrs);
    if (m_context <= 0) return;
    emscripten_webgl_make_context_current(m_context);
    setUpGl();
    int w = 0, h = 0;
    emscripten_webgl_get_drawing_buffer_size(m_context, &w, &h);
    setOutputSize(w, h);
}

// The program, the vertex buffer and the state every frame relies on; again after a lost context.
void WebRenderer::setUpGl() {
    // Names left from a lost context are simply overwritten, as their objects went with it.
    m_program = glCreateProgram();
    glAttachShader(m_program, compile(GL_VERTEX_SHADER, kVertexShader));
    glAttachShader(m_program, compile(GL_FRAGMENT_SHADER, kFragmentShader));
    glLinkProgram(m_program);
    glUseProgram(m_program);
    m_posAttr = glGetAttribLocation(m_program, "aPos");
    m_uvAttr = glGetAttribLocation(m_program, "aUv");
    m_alphaAttr = glGetAttribLocation(m_program, "aAlpha");
    m_sizeUniform = glGetUniformLocation(m_program, "uSize");
    // glUniform writes to the program in use, hence glUseProgram first. Unit 0 is the one made
    // active below.
    glUniform1i(glGetUniformLocation(m_program, "uTexture"), 0);

    glGenBuffers(1, &m_buffer);
    // glVertexAttribPointer records the buffer bound at that moment, so the bind comes first. The
    // buffer stays bound, and flush uploads into it without binding again.
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    // 20 bytes a vertex: position at byte 0, texture coordinates at 8, alpha at 16.
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(m_posAttr);
    glVertexAttribPointer(m_posAttr, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(m_uvAttr);
    glVertexAttribPointer(m_uvAttr, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(m_alphaAttr);
    glVertexAttribPointer(m_alphaAttr, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(4 * sizeof(float)));

    glEnable(GL_BLEND);
    // Mirrors GL_BLEND, so the two must change together; drawTexture trusts it to skip needless
    // calls.
    m_blending = true;
    // The source factor is one because colours already carry their alpha: half-transparent white
    // (0.5, 0.5, 0.5, 0.5) over black gives 0.5.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_maxTexture);
    // Vertices queued before a loss belong to textures that no longer exist.
    m_batch.clear();
    m_batchTexture = 0;
}

void WebRenderer::contextLost() {
    if (m_lost) return;
    m_lost = true;
    m_kept = false;
    // Every texture made so far is gone with the context: the caches holding them make them again.
    *m_alive = false;
    m_alive = std::make_shared<bool>(true);
}

void WebRenderer::contextRestored() {
    // Only a recorded loss is undone. The output size and stage are plain members and survive, so
    // they need no new setOutputSize.
    if (!m_lost || m_context <= 0) return;
    m_lost = false;
    emscripten_webgl_make_context_current(m_context);
    setUpGl();
}

// Textures are shared and may live longer than the renderer; clearing the flag before the context
// goes keeps their destructors from calling GL.
WebRenderer::~WebRenderer() {
    *m_alive = false;
    if (m_context > 0) emscripten_webgl_destroy_context(m_context);
}

bool WebRenderer::ok(std::string& error) const {
    if (m_context > 0) return true;
    error = "this browser gives no WebGL (error " + std::to_string(m_context) + ")";
    return false;
}

void WebRenderer::setOutputSize(int width, int height, bool upright) {
    width = std::max(1, width);
    height = std::max(1, height);
    m_box = upright ? runtime::Letterbox::fitHeight(width, height) : runtime::Letterbox::fit(width, height);
    m_kept = false;  // a canvas given a size is cleared
}

bool WebRenderer::toStage(double px, double py, double& sx, double& sy) const {
    if (!(m_box.scale > 0)) return false;
    const runtime::Point p = m_box.toStage(px, py);
    sx = p.x;
    sy = p.y;
    return true;
}

std::shared_ptr<runtime::Texture> WebRenderer::createTexture(const runtime::Image& image) {
    // The result is never null: where nothing can be uploaded, the caller gets a texture with
    // handle 0.
    if (image.empty() || m_context <= 0) return std::make_shared<WebTexture>(0, 0, 0, m_alive);
    // Made while the context is away: nothing to draw, and to be made again once it is back.
    if (m_lost)
        return std::make_shared<WebTexture>(0, image.width, image.height, std::make_shared<bool>(false));
    // The placeholder keeps the image's size and the live flag, so it does not ask to be made
    // again, which would fail in the same way.
    if (image.width > m_maxTexture || image.height > m_maxTexture) {
        std::fprintf(stderr, "renderer: a %dx%d texture is larger than this GPU takes (%d)\n", image.width,
                     image.height, m_maxTexture);
        return std::make_shared<WebTexture>(0, image.width, image.height, m_alive);
    }
    // Queued vertices must go out now: m_batchTexture becomes 0 below, and a later flush would
    // draw them with no texture.
    flush();
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // Any size is fine in WebGL 1 without mipmaps and with clamped edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.pixels.data());
    auto tex = std::make_shared<WebTexture>(t, image.width, image.height, m_alive, image.opaque());
    // The covered rectangles are worked out while the pixels are at hand; drawTexture only reads
    // them.
    tex->setCover(runtime::CoverMesh::of(image));
    m_batchTexture = 0;  // the new texture is bound now: the next draw binds its own again
    return tex;
}

void WebRenderer::begin() {
    glViewport(0, 0, m_box.outputWidth, m_box.outputHeight);
    glUseProgram(m_program);
    glUniform2f(m_sizeUniform, static_cast<float>(m_box.outputWidth), static_cast<float>(m_box.outputHeight));
    glClearColor(0, 0, 0, 1);
    m_batch.clear();
    m_batchTexture = 0;
}

void WebRenderer::beginFrame() {
    m_inParts = false;
    begin();
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT);
    // GL counts rows from the bottom.
    glEnable(GL_SCISSOR_TEST);
    glScissor(m_box.x, m_box.outputHeight - m_box.y - m_box.height, m_box.width, m_box.height);
}

bool WebRenderer::beginFrameIn(runtime::Rect& area) {
    if (!m_inParts) {
        if (!m_keep || !m_kept || m_lost) return false;
        begin();
        glEnable(GL_SCISSOR_TEST);
        m_inParts = true;
    } else {
        flush();  // the part before, drawn within its own scissor
    }
    const runtime::Letterbox::Pixels p = m_box.pixelsOf(area);
    if (p.empty()) return false;
    area = m_box.areaOf(p);
    glScissor(p.x, m_box.outputHeight - p.y - p.height, p.width, p.height);
    glClear(GL_COLOR_BUFFER_BIT);  // within the scissor: this part only
    return true;
}

void WebRenderer::drawTexture(const runtime::Texture& texture, const runtime::Matrix& imageToStage,
                              double alpha) {
    auto* tex = dynamic_cast<const WebTexture*>(&texture);
    if (m_lost || !tex || !tex->handle() || !tex->alive() || !(alpha > 0)) return;
    const runtime::CoverMesh* cover = m_meshes ? tex->cover() : nullptr;
    if (cover && cover->empty()) return;  // all transparent: the frame would not change
    const runtime::Matrix m = m_box.stageToOutput() * imageToStage;
    const float a = static_cast<float>(std::min(alpha, 1.0));
    // An opaque picture at full alpha needs no blending; art drawn texel for pixel is sampled
    // unfiltered (the same pixels for less work).
    const bool blend = !(m_meshes && tex->opaque() && a == 1.0f);
    const bool nearest = m_meshes && runtime::texelForPixel(m);
    if (tex->handle() != m_batchTexture || blend != m_batchBlend || nearest != m_batchNearest) {
        flush();
        m_batchTexture = tex->handle();
        m_batchBlend = blend;
        m_batchNearest = nearest;
        glBindTexture(GL_TEXTURE_2D, m_batchTexture);
        tex->useFilter(nearest);
        if (blend != m_blending) {
            if (blend)
                glEnable(GL_BLEND);
            else
                glDisable(GL_BLEND);
            m_blending = blend;
        }
    }
    const double w = tex->width(), h = tex->height();
    auto rect = [&](double x0, double y0, double x1, double y1) {
        const runtime::Point corner[4] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
        for (int i : {0, 1, 2, 1, 3, 2}) {
            const runtime::Point p = m.apply(corner[i]);
            m_batch.insert(m_batch.end(),
                           {static_cast<float>(p.x), static_cast<float>(p.y),
                            static_cast<float>(corner[i].x / w), static_cast<float>(corner[i].y / h), a});
        }
    };
    if (!cover) {
        rect(0, 0, w, h);
    } else if (m.b == 0 && m.c == 0) {
        // The axes kept: the covered parts.
        for (const auto& r : cover->rects()) rect(r.x0, r.y0, r.x1, r.y1);
    } else {
        const auto& b = cover->bounds();  // turned: the box around them
        rect(b.x0, b.y0, b.x1, b.y1);
    }
}

void WebRenderer::flush() {
    if (m_batch.empty()) return;
    glBindTexture(GL_TEXTURE_2D, m_batchTexture);  // a texture made since may be bound
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_batch.size() * sizeof(float)), m_batch.data(),
                 GL_STREAM_DRAW);
    // One rectangle is 30 floats, which makes 6 vertices.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_batch.size() / kFloatsPerVertex));
    m_batch.clear();
}

void WebRenderer::endFrame() {
    // The browser shows the frame when the page's frame callback returns.
    flush();
    m_kept = m_keep && !m_lost;
    m_inParts = false;
}

std::uint32_t WebRenderer::readPixel(int x, int y) {
    flush();
    std::uint8_t p[4] = {};
    glReadPixels(x, m_box.outputHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[0]) << 16 |
           static_cast<std::uint32_t>(p[1]) << 8 | p[2];
}

}  // namespace platform
