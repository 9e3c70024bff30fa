#include "runtime/display/ChangedFrames.h"

#include "runtime/Runtime.h"

namespace runtime {

// Textures are still made by the real renderer.
class ChangedFrames::Recorder : public Renderer {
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
    const Renderer& real() const { return m_real; }

private:
    Renderer& m_real;
    std::vector<ChangedFrames::Quad>& m_out;
};

ChangedFrames::ChangedFrames() = default;
ChangedFrames::~ChangedFrames() = default;

const Renderer* ChangedFrames::cacheKey() const {
    return m_recorder.get();
}

bool ChangedFrames::render(Runtime& rt, Renderer& r, bool force) {
    if (!m_recorder || &m_recorder->real() != &r) m_recorder = std::make_unique<Recorder>(r, m_now);
    rt.render(*m_recorder);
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
