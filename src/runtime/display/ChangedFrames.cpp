#include "runtime/display/ChangedFrames.h"

#include "runtime/Runtime.h"

namespace runtime {

namespace {
// Takes the frame down instead of drawing it; textures are still made by the real renderer.
class Recorder : public Renderer {
public:
    Recorder(Renderer& real, std::vector<ChangedFrames::Quad>& out) : m_real(real), m_out(out) {}
    std::shared_ptr<Texture> createTexture(const Image& image) override {
        return m_real.createTexture(image);
    }
    void beginFrame() override { m_out.clear(); }
    void drawTexture(const Texture& t, const Matrix& m, double alpha) override {
        m_out.push_back({&t, t.serial(), m, alpha});
    }
    void endFrame() override {}
    double pixelScale() const override { return m_real.pixelScale(); }
    std::string name() const override { return m_real.name(); }

private:
    Renderer& m_real;
    std::vector<ChangedFrames::Quad>& m_out;
};
}  // namespace

bool ChangedFrames::render(Runtime& rt, Renderer& r, bool force) {
    Recorder recorder(r, m_now);
    rt.render(recorder);
    if (m_drawn && !force && m_now == m_last) return false;
    // The textures named in the list are alive: the tree that was just walked holds them.
    r.beginFrame();
    for (auto& q : m_now) r.drawTexture(*q.texture, q.m, q.alpha);
    r.endFrame();
    std::swap(m_last, m_now);
    m_drawn = true;
    return true;
}

}  // namespace runtime
