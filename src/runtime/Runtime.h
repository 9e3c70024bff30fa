#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "runtime/display/ArtCache.h"
#include "runtime/display/Stage.h"
#include "runtime/input/FocusRing.h"
#include "runtime/io/LocalStore.h"
#include "runtime/library/Library.h"
#include "runtime/platform/Platform.h"
#include "runtime/time/Timers.h"
#include "runtime/time/Tween.h"

namespace runtime {

class FileLoader;

struct RuntimeOptions {
    std::string assetsDir;  // holds library/, art/, sound/, data/
    std::string dataDir;    // where stores live
    std::optional<std::uint64_t> seed;
};

// The running runtime: one clock, the display tree, the library, timers, tweens, loads and
// stores. One exists at a time (current()); the platform drives it with advance() and render().
//
// A step: due loads are delivered, due timers fire (in due order), tweens update, every playing
// clip on the display advances one frame (parents first; clips made during the step wait for the
// next), then ENTER_FRAME goes to every displayed object that listens for it.
class Runtime {
public:
    Runtime(Platform& platform, RuntimeOptions options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& current();
    static bool exists();

    Platform& platform() { return m_platform; }
    Library& library() { return m_library; }
    ArtCache& art() { return m_art; }
    Stage& stage() { return *m_stage; }
    const RuntimeOptions& options() const { return m_options; }
    // True when a screen of this library symbol can be shown whole: every asset has arrived and
    // every SVG it (or a symbol it places) draws is ready (Platform::svgReady).
    bool readyToShow(const std::string& symbol);

    // The clock: milliseconds since start, moved only by steps.
    double now() const { return m_now; }
    double frameMs() const { return 1000.0 / m_library.fps(); }
    std::uint64_t stepCount() const { return m_steps; }
    // How long until advance() would run the next step.
    double msToNextStep() const { return std::max(0.0, frameMs() - m_carry); }
    // Runs every step that `ms` of real time holds (time left over carries to the next call).
    void advance(double ms);
    void step();
    void render(Renderer& r);

    // A timer with an owner runs on the owner's time: it waits while the owner's time is held.
    TimerHandle setTimeout(double delayMs, std::function<void()> fn, std::weak_ptr<DisplayObject> owner = {});
    TweenHandle tween(std::shared_ptr<DisplayObject> target, double durationMs, TweenVars vars);
    std::shared_ptr<TweenTimeline> timeline();
    void killTweensOf(const DisplayObject* target) { m_tweens.killTweensOf(target); }
    Timers& timers() { return m_timers; }
    Tweens& tweens() { return m_tweens; }

    // Time stands still inside `target` for as long as `holder` is on the stage (an overlay
    // pausing what lies under it): its clips do not advance, it gets no ENTER_FRAME, and the
    // tweens of its pieces and the timers its objects own wait, to go on where they were.
    void holdTime(const std::shared_ptr<DisplayObject>& target, const std::shared_ptr<DisplayObject>& holder);
    // True when the time of `o` (or of a container it is in) stands still.
    bool timeHeld(const DisplayObject* o) const;

    // A uniform real in [0, 1): seeded by --seed, else different every run.
    double random();

    // Input from the platform, in stage units.
    // A pointer hides the focus ring; direction keys and Enter drive it (they reach no listener).
    void pointerDown(double x, double y) {
        m_focusRing->hide();
        m_stage->pointerDown({x, y});
    }
    void pointerMove(double x, double y) {
        m_focusRing->hide();
        m_stage->pointerMove({x, y});
    }
    void pointerUp(double x, double y) { m_stage->pointerUp({x, y}); }
    void keyDown(int keyCode);
    FocusRing& focusRing() { return *m_focusRing; }
    void activate();
    void deactivate();

    // False when the device could not take the address.
    bool openUrl(const std::string& url);
    void quit(int code);
    bool quitRequested() const { return m_quitCode.has_value(); }
    int exitCode() const { return m_quitCode.value_or(0); }

    // The wall-clock now of the game: the start time plus the runtime clock, so the virtual
    // clock moves dates too.
    std::int64_t epochNowMs() const { return m_platform.epochMsAtStart() + static_cast<std::int64_t>(m_now); }
    std::string formatDateTime(std::int64_t epochMs) { return m_platform.formatDateTime(epochMs); }

    void queueLoad(std::shared_ptr<FileLoader> loader, const std::string& plainName);
    // The store of that name, opened on first use; null for a name that cannot be a file name.
    LocalStore* store(const std::string& name);
    // The first store opened (the game's), for the script's `store` command; null if none.
    LocalStore* firstStore() { return m_firstStore; }
    // Flushes every open store (the platform calls it as the application closes).
    void saveStores();
    // True once storage has refused a write of any store in this run.
    bool storeRefused() const { return m_storeRefused; }

    // Appends a line to a file of the data folder (plain names only).
    bool appendDataFile(const std::string& plainName, const std::string& line);

    int soundId(const std::string& name);
    double volume() const { return m_volume; }
    void setVolume(double v);

    // Where script paths (tap @a.b) start: the game points it at its current screen.
    void setScriptRoot(std::function<DisplayObject*()> f) { m_scriptRoot = std::move(f); }
    DisplayObject* scriptRoot();

private:
    void collect(DisplayObject* o);
    void dropEndedHolds();

    Platform& m_platform;
    RuntimeOptions m_options;
    Library m_library;
    ArtCache m_art;
    std::shared_ptr<Stage> m_stage;
    std::unique_ptr<FocusRing> m_focusRing;
    Timers m_timers;
    Tweens m_tweens;
    // Art not drawn this long has its pixels let go; art on no display object any more (the
    // screens left behind) sooner, so that a player's memory holds the screen in front of them.
    static constexpr double kArtIdleMs = 10000;
    static constexpr double kUnusedArtIdleMs = 1000;

    double m_now = 0;
    double m_carry = 0;
    double m_lastArtRelease = 0;
    std::uint64_t m_steps = 0;
    std::mt19937_64 m_rng;
    std::optional<int> m_quitCode;
    double m_volume = 1;

    struct PendingLoad {
        std::shared_ptr<FileLoader> loader;
        bool ok;
        std::string data;
        std::string error;
        std::uint64_t step;
    };
    std::vector<PendingLoad> m_loads;
    std::map<std::string, std::unique_ptr<LocalStore>> m_stores;
    LocalStore* m_firstStore = nullptr;
    bool m_storeRefused = false;
    bool m_toldStoreRefused = false;
    std::map<std::string, int> m_sounds;
    std::function<DisplayObject*()> m_scriptRoot;

    struct Hold {
        std::weak_ptr<DisplayObject> target, holder;
    };
    std::vector<Hold> m_holds;

    std::vector<std::weak_ptr<DisplayObject>> m_clips;
    std::vector<std::weak_ptr<DisplayObject>> m_frameListeners;
};

}  // namespace runtime
