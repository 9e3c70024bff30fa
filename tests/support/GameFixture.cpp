/*
 * Runs the whole game inside a test, drives it with taps, keys and virtual time, and reads back
 * what it left: console lines, audio calls and files in the data directory. boot() must come
 * before anything that touches the runtime, and shutdown() ends the run. The temporary directory,
 * the platform and the captured console belong to the fixture, so they outlast a restart, while
 * the runtime is made anew. A small scene that can stand in for any level id records its taps in a
 * list shared by the process.
 */
#include "support/GameFixture.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/Game.h"
#include "game/app/ContentLoader.h"
#include "game/app/GameSingleton.h"
#include "game/app/Main.h"
#include "game/data/Values.h"
#include "game/services/Services.h"
#include "runtime/Console.h"
#include "runtime/display/ChangedFrames.h"
#include "runtime/display/Shape.h"

namespace fs = std::filesystem;

namespace testsupport {

// The console sink captures this, so it must not outlive the fixture. The scene log is static and
// would otherwise still hold the previous test's taps.
GameFixture::GameFixture() : assetsDir(LURKPAW_ASSETS_DIR), dataDir(m_tmp.path("data")) {
    runtime::Console::setSink([this](const std::string& line) { console.push_back(line); });
    FixtureScene::log().clear();
}

// The run ends first, while the sink can still write to a live console; only then are the
// process-wide service options and the sink reset for the next test.
GameFixture::~GameFixture() {
    shutdown();
    lurkpaw::setServiceOptions({});
    runtime::Console::setSink({});
}

// Extra classes are bound after registerGame so that they can replace the game's own, and before
// startGame so that the first screens already find them. The seed and both directories are read
// here, so changing them affects only the next boot.
void GameFixture::boot(Binder extra) {
    runtime::RuntimeOptions o;
    o.assetsDir = assetsDir;
    o.dataDir = dataDir;
    o.seed = seed;
    m_rt = std::make_unique<runtime::Runtime>(platform, o);
    m_rt->library().loadDirectory(m_rt->platform(), assetsDir + "/library");
    lurkpaw::registerGame(m_rt->library());
    if (extra) extra(m_rt->library());
    lurkpaw::startGame(*m_rt);
    m_rt->activate();
}

// Does nothing without a runtime, so the destructor may call it after a test already has. Stores
// are saved while the game and the runtime still exist.
void GameFixture::shutdown() {
    if (!m_rt) return;
    m_rt->saveStores();
    lurkpaw::stopGame();
    m_rt.reset();
}

void GameFixture::restart(Binder extra) {
    shutdown();
    boot(std::move(extra));
}

lurkpaw::GameSingleton& GameFixture::game() {
    return lurkpaw::GameSingleton::getInstance();
}

lurkpaw::Main& GameFixture::main() {
    for (auto& c : m_rt->stage().children())
        if (auto* m = dynamic_cast<lurkpaw::Main*>(c.get())) return *m;
    throw std::runtime_error("no Main on the stage");
}

void GameFixture::tap(double x, double y) {
    m_rt->pointerDown(x, y);
    m_rt->pointerUp(x, y);
}

// Taps the centre of the bounds without asking what lies on top; tapReachable() does ask.
void GameFixture::tapOn(const runtime::DisplayObject& o) {
    runtime::Rect b = o.getBounds(nullptr);
    tap(b.x + b.width / 2, b.y + b.height / 2);
}

std::optional<runtime::Point> GameFixture::reachablePoint(const runtime::DisplayObject& o,
                                                          const runtime::DisplayObject* except) {
    if (!o.visibleOnStage()) return std::nullopt;
    runtime::Rect b = o.getBounds(nullptr);
    if (b.empty()) return std::nullopt;
    // Climbs from the hit object to its ancestors. The exception is tested before o, so a hit
    // inside it fails even though it also lies inside o.
    auto inside = [&](const runtime::DisplayObject* hit) {
        for (auto* p = hit; p; p = p->parent()) {
            if (p == except) return false;
            if (p == &o) return true;
        }
        return false;
    };
    // From the centre outwards, so the point found is well inside where possible.
    constexpr int kSteps = 12;
    // Tries a 25 x 25 grid in growing square rings. The outermost offset is 12/13 of half the
    // size, so points stay off the edges: a box 130 wide is probed from 5 to 125.
    for (int ring = 0; ring <= kSteps; ++ring)
        for (int i = -ring; i <= ring; ++i)
            for (int j = -ring; j <= ring; ++j) {
                // Points nearer the centre were already tried by a smaller ring.
                if (std::max(std::abs(i), std::abs(j)) != ring) continue;
                runtime::Point p{b.x + b.width * (0.5 + i * 0.5 / (kSteps + 1)),
                                 b.y + b.height * (0.5 + j * 0.5 / (kSteps + 1))};
                if (p.x < 0 || p.y < 0 || p.x >= 800 || p.y >= 480) continue;
                if (inside(m_rt->stage().tapTarget(p))) return p;
            }
    return std::nullopt;
}

bool GameFixture::tapReachable(const runtime::DisplayObject& o) {
    auto p = reachablePoint(o);
    if (p) tap(p->x, p->y);
    return p.has_value();
}

// Needs at least one id, since the second episode reuses the first of them.
void GameFixture::playLevels(const std::vector<std::string>& ids, Binder extra) {
    // Own assets are made only once per test: creating the directory links again would throw
    // because they exist.
    if (assetsDir == LURKPAW_ASSETS_DIR) makeOwnAssets();
    std::ofstream out(ownData("episodes.xml"));
    out << "<episodes><episode id=\"0\" icon=\"MenuItem_1\">";
    for (auto& id : ids) out << "<level id=\"" << id << "\"/>";
    // A second episode to unlock, so that the end of the first is an episode end, not the game's.
    out << "</episode><episode id=\"1\" icon=\"MenuItem_2\"><level id=\"" << ids.front() << "\"/></episode>";
    out << "</episodes>";
    // Flushes the text to disk before the restarted game can read it.
    out.close();
    restart(std::move(extra));
    advance(5100);
    game().startFromEpisode(0);
}

void GameFixture::back() {
    m_rt->keyDown(runtime::KeyboardEvent::BACK);
}

void GameFixture::escape() {
    m_rt->keyDown(runtime::KeyboardEvent::ESCAPE);
}

void GameFixture::phoneBack() {
    m_rt->keyDown(runtime::KeyboardEvent::PHONE_BACK);
}

// The second press is sent only if the first left a GamePause as the last, topmost child of Main.
void GameFixture::backOutOfLevel() {
    back();
    auto& top = *main().children().back();
    if (top.className() == "GamePause") back();
}

runtime::DisplayObject* GameFixture::screen() {
    auto* host = main().contentLoader();
    return host && host->contentHolder->numChildren() ? host->current() : nullptr;
}

std::string GameFixture::screenClass() {
    auto* s = screen();
    return s ? s->className() : "";
}

// The map is JSON stored as a string inside JSON, so it is parsed twice: a key_value of
// "{\"a\":1}" comes back as an object with a = 1. A missing file or an unusable record gives null;
// broken inner text gives a discarded value instead of throwing.
nlohmann::json GameFixture::storedKeyValue() {
    std::ifstream in(dataDir + "/lpw2.json");
    if (!in) return nullptr;
    auto record = nlohmann::json::parse(in, nullptr, false);
    if (!record.is_object() || !record.contains("key_value") || !record["key_value"].is_string())
        return nullptr;
    return nlohmann::json::parse(record["key_value"].get<std::string>(), nullptr, false);
}

std::vector<std::string> GameFixture::audioLog() {
    std::vector<std::string> out;
    for (auto& l : platform.audio().log()) {
        if (l.rfind("load ", 0) == 0) continue;
        if (l.rfind("play ", 0) == 0) {
            // The id starts at index 5, after "play ", and runs to the next space: "play 3
            // loops=100" yields id 3 and keeps " loops=100".
            size_t sp = l.find(' ', 5);
            std::string name = platform.audio().soundName(std::stoi(l.substr(5, sp - 5)));
            out.push_back("play " + (name.empty() ? "?" : name) + l.substr(sp));
            continue;
        }
        out.push_back(l);
    }
    return out;
}

std::vector<nlohmann::json> GameFixture::analytics() {
    std::vector<nlohmann::json> out;
    std::ifstream in(dataDir + "/analytics.jsonl");
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(nlohmann::json::parse(line));
    return out;
}

// A negative start counts as 0. To find the next match, pass the previous index plus one.
int GameFixture::lineIndex(const std::string& part, int from) const {
    for (int i = std::max(from, 0); i < static_cast<int>(console.size()); ++i)
        if (console[i].find(part) != std::string::npos) return i;
    return -1;
}

int GameFixture::countLines(const std::string& part) const {
    return static_cast<int>(linesWith(part).size());
}

std::vector<std::string> GameFixture::linesWith(const std::string& part) const {
    std::vector<std::string> found;
    for (auto& l : console)
        if (l.find(part) != std::string::npos) found.push_back(l);
    return found;
}

std::string GameFixture::makeOwnAssets() {
    fs::path own = m_tmp.path("assets");
    fs::create_directories(own / "data");
    fs::path real = LURKPAW_ASSETS_DIR;
    // These are links to the shipped folders, so a test must not write below them; the copied data
    // files are its own to change.
    for (const char* d : {"library", "art", "sound"}) fs::create_directory_symlink(real / d, own / d);
    for (const char* f : {"first-run.xml", "episodes.xml"})
        fs::copy_file(real / "data" / f, own / "data" / f);
    assetsDir = own.string();
    return assetsDir;
}

std::vector<std::vector<std::string>> shippedLevels() {
    pugi::xml_document doc;
    doc.load_file((std::string(LURKPAW_ASSETS_DIR) + "/data/episodes.xml").c_str());
    std::vector<std::vector<std::string>> out;
    for (auto ep : doc.child("episodes").children("episode")) {
        out.emplace_back();
        for (auto lv : ep.children("level")) out.back().push_back(lv.attribute("id").value());
    }
    return out;
}

// Takes its picture from the current runtime, so a scene can only be made while one exists.
FixtureScene::FixtureScene() {
    setClassName("FixtureScene");
    addChild(runtime::make<runtime::Shape>(runtime::Runtime::current().art().get("splash/splash_bg.svg")));
    addEventListener(runtime::MouseEvent::CLICK, this, &FixtureScene::onTap);
}

std::vector<std::string>& FixtureScene::log() {
    static std::vector<std::string> l;
    return l;
}

void FixtureScene::onTap(runtime::Event&) {
    auto& game = lurkpaw::GameSingleton::getInstance();
    log().push_back(className() + " tapped, clicks " + lurkpaw::numberText(game.clickCount));
    // Removed before the next level is requested, so another tap on this scene is neither logged
    // nor advances the game again.
    removeEventListener(runtime::MouseEvent::CLICK, this, &FixtureScene::onTap);
    game.meow();
    game.loadNextLevel();
}

void FixtureScene::bindTo(runtime::Library& lib, const std::vector<std::string>& ids) {
    for (auto& id : ids)
        lib.bindClass(id, [id] {
            auto s = runtime::make<FixtureScene>();
            // Replaces the name set by the constructor, so the log tells which level was tapped.
            s->setClassName(id);
            return s;
        });
}

void FixtureScene::bindToShippedLevels(runtime::Library& lib) {
    for (auto& ep : shippedLevels()) bindTo(lib, ep);
}

// A partial last frame counts as a whole one: 100 ms at 40 ms a frame plays three.
int GameFixture::framesDrawnOver(double ms, runtime::ChangedFrames& shown, runtime::Renderer& screen) {
    int drawn = 0;
    for (double t = 0; t < ms; t += m_rt->frameMs()) {
        frames(1);
        drawn += shown.render(*m_rt, screen);
    }
    return drawn;
}

}  // namespace testsupport
