// The script parser on a booted game: an input is a script. A wait is capped at 20 s and an
// input at two minutes of game time, so that it stays quick, and a screenshot draws nothing (an
// input must not write files).

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/App.h"
#include "fuzz/FuzzGame.h"
#include "platform/script/ScriptRunner.h"

namespace {

class Host : public platform::ScriptHost {
public:
    explicit Host(runtime::Runtime& rt) : m_rt(rt) {}
    runtime::Runtime& runtime() override { return m_rt; }
    void wait(double ms) override {
        m_rt.advance(ms);
        m_total += ms;
        if (m_total > 120000) m_rt.quit(0);
    }
    bool screenshot(const std::string&, std::string&) override { return true; }
    bool finished() override { return m_rt.quitRequested(); }

private:
    runtime::Runtime& m_rt;
    double m_total = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzGame g;
    Host host(g.rt());
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    platform::ScriptRunner runner(host, in, "fuzz");
    runner.setMaxWaitMs(20000);
    app::addGameCommands(runner);
    runner.run();
    return 0;
}
