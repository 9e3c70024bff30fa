#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/common/TempDir.h"
#include "platform/headless/HeadlessPlatform.h"
#include "runtime/Runtime.h"
#include "runtime/display/MovieClip.h"

namespace testsupport {

// A headless platform and a runtime on the fixture library (tests/fixtures), with a temporary
// data directory and the console captured. One runtime exists at a time, so restart() drops the
// current one before making the next (on the same platform and data directory).
class RuntimeFixture : public ::testing::Test {
protected:
    RuntimeFixture();
    ~RuntimeFixture() override;
    // Drops the runtime before the test's own members go, since leaving the stage runs handlers.
    void TearDown() override;

    runtime::Runtime& rt() { return *m_rt; }
    runtime::Stage& stage() { return m_rt->stage(); }
    runtime::Library& library() { return m_rt->library(); }
    void restart();

    // The fixture's Main symbol, added to the stage.
    std::shared_ptr<runtime::MovieClip> showMain();
    // A symbol's clip, made through the library (so bound classes apply).
    std::shared_ptr<runtime::MovieClip> clip(const std::string& symbol);

    // Taps: press and release at the same point.
    void tap(double x, double y);
    // Console lines that contain `part`.
    std::vector<std::string> consoleWith(const std::string& part) const;

    std::string dataPath(const std::string& name) const { return m_data.path(name); }

    platform::HeadlessPlatform platform;
    std::vector<std::string> console;

private:
    void start();

    TempDir m_data;
    std::unique_ptr<runtime::Runtime> m_rt;
};

// Stage-space point of a local point of an object.
runtime::Point onStage(const runtime::DisplayObject& o, double lx, double ly);

}  // namespace testsupport
