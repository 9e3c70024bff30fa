/*
 * Builds, replaces and drops the runtime a test works on, and gives shorthand for showing clips,
 * tapping and searching the log. The constructor installs the console sink before start() so that
 * lines logged during loading are kept, and the destructor drops the runtime before removing that
 * sink, which writes to this fixture.
 */
#include "support/RuntimeFixture.h"

#include "runtime/Console.h"

namespace testsupport {

RuntimeFixture::RuntimeFixture() {
    runtime::Console::setSink([this](const std::string& line) { console.push_back(line); });
    start();
}

RuntimeFixture::~RuntimeFixture() {
    m_rt.reset();
    runtime::Console::setSink({});
}

void RuntimeFixture::TearDown() {
    m_rt.reset();
}

void RuntimeFixture::start() {
    runtime::RuntimeOptions options;
    options.assetsDir = LURKPAW_FIXTURES_DIR;
    options.dataDir = m_data.path("data");
    options.seed = 1;
    m_rt = std::make_unique<runtime::Runtime>(platform, options);
    m_rt->library().loadDirectory(m_rt->platform(), options.assetsDir + "/library");
}

void RuntimeFixture::restart() {
    // Assigning in start() alone would build the new runtime while the old one still lived.
    m_rt.reset();
    start();
}

std::shared_ptr<runtime::MovieClip> RuntimeFixture::showMain() {
    auto main = clip("Main");
    stage().addChild(main);
    return main;
}

std::shared_ptr<runtime::MovieClip> RuntimeFixture::clip(const std::string& symbol) {
    return std::dynamic_pointer_cast<runtime::MovieClip>(library().create(symbol));
}

void RuntimeFixture::tap(double x, double y) {
    m_rt->pointerDown(x, y);
    m_rt->pointerUp(x, y);
}

std::vector<std::string> RuntimeFixture::consoleWith(const std::string& part) const {
    std::vector<std::string> found;
    // An empty part matches every line.
    for (auto& line : console)
        if (line.find(part) != std::string::npos) found.push_back(line);
    return found;
}

runtime::Point onStage(const runtime::DisplayObject& o, double lx, double ly) {
    return o.localToGlobal({lx, ly});
}

}  // namespace testsupport
