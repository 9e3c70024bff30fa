// Plays episodes as a player would, headless: it looks at what is on the screen, taps the things
// that look tappable (the scene's named objects and any drawn button), and as soon as a cat is
// in sight (an object named as the level tables name their cats, catBtn, kittyBtn, ..., that a
// tap at its middle would really hit) taps it. It does not know where the cat is. It reports the taps each
// level took and fails when a level cannot be finished.
//
//   bot [--assets DIR] [--seed N] [--episodes A-B] [--taps N] [--shots DIR] [--quiet]

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "game/Game.h"
#include "game/app/ContentLoader.h"
#include "game/app/GameSingleton.h"
#include "game/app/Main.h"
#include "game/levels/LevelRegistry.h"
#include "platform/headless/HeadlessPlatform.h"
#include "runtime/Console.h"
#include "runtime/Runtime.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/SimpleButton.h"
#include "runtime/display/TextField.h"
#include "runtime/display/TreePrinter.h"

namespace {

using runtime::DisplayObject;
using runtime::DisplayObjectContainer;

struct Bot {
    runtime::Runtime& rt;
    platform::HeadlessPlatform& platform;
    std::string shots;
    bool quiet = false;
    int taps = 0;
    FILE* record = nullptr;  // the session as a script the real binary replays
    double unrecorded = 0;

    void advance(double ms) {
        rt.advance(ms);
        unrecorded += ms;
    }

    DisplayObject* screen() {
        auto* main = dynamic_cast<lurkpaw::Main*>(rt.stage().getChildAt(0));
        return main && main->contentLoader() ? main->contentLoader()->current() : nullptr;
    }

    // A point of o that a tap would really reach (o or something inside it), if any.
    bool reachable(DisplayObject* o, runtime::Point& at) {
        if (!o->visibleOnStage()) return false;
        runtime::Rect b = o->getBounds(nullptr);
        if (b.empty()) return false;
        auto inside = [&](DisplayObject* hit) {
            for (auto* p = hit; p; p = p->parent())
                if (p == o) return true;
            return false;
        };
        for (int ring = 0; ring <= 4; ++ring)
            for (int i = -ring; i <= ring; ++i)
                for (int j = -ring; j <= ring; ++j) {
                    if (std::max(std::abs(i), std::abs(j)) != ring) continue;
                    runtime::Point p{b.x + b.width * (0.5 + i * 0.1), b.y + b.height * (0.5 + j * 0.1)};
                    if (p.x < 0 || p.y < 0 || p.x >= 800 || p.y >= 480) continue;
                    if (inside(rt.stage().tapTarget(p))) {
                        at = p;
                        return true;
                    }
                }
        return false;
    }

    // How opaque an object really is on screen: a cat still fading in is not in sight yet.
    static double shownAlpha(const DisplayObject* o) {
        double a = 1;
        for (; o; o = o->parent()) a *= o->alpha;
        return a;
    }

    void collect(DisplayObject* o, std::vector<DisplayObject*>& cats, std::vector<DisplayObject*>& things,
                 int depth) {
        auto* box = dynamic_cast<DisplayObjectContainer*>(o);
        if (!box || !o->visible) return;
        for (auto& c : box->children()) {
            if (!c->visible) continue;
            bool cat = lurkpaw::catNames().count(c->name) != 0;
            // A basket shows its cat without a button: tapping it again is how it is caught.
            if (auto* clip = dynamic_cast<runtime::MovieClip*>(c.get());
                clip && clip->className() == "Basket")
                cat = clip->currentLabel() == "kitty";
            if (cat)
                cats.push_back(c.get());
            else if (depth == 0 && (!c->name.empty() || dynamic_cast<runtime::MovieClip*>(c.get())))
                things.push_back(c.get());
            else if (!c->name.empty() && dynamic_cast<runtime::SimpleButton*>(c.get()))
                things.push_back(c.get());
            collect(c.get(), cats, things, depth + 1);
        }
    }

    bool keysOnly = false;  // taps are made with the focus ring: direction keys and Enter

    void key(int code, const char* name) {
        if (record) {
            if (unrecorded > 0) std::fprintf(record, "wait %.0f\n", unrecorded);
            std::fprintf(record, "key %s\n", name);
        }
        unrecorded = 0;
        rt.keyDown(code);
    }

    // The tap at p, made as a player without a pointer would: the ring is moved by direction keys
    // to what a tap at p would reach (a search over the moves), then Enter.
    bool keyTap(runtime::Point p) {
        using K = runtime::KeyboardEvent;
        auto& ring = rt.focusRing();
        DisplayObject* want = nullptr;
        auto all = ring.candidates();
        for (auto* o = rt.stage().tapTarget(p); o && !want; o = o->parent())
            for (auto& c : all)
                if (c.object == o) want = o;
        if (!want) return false;
        if (!ring.shown() || !ring.focused()) key(K::DOWN, "down");
        DisplayObject* from = ring.focused();
        if (!from) return false;
        struct Step {
            DisplayObject* at;
            std::vector<std::pair<int, const char*>> path;
        };
        const std::pair<int, const char*> moves[] = {
            {K::LEFT, "left"}, {K::RIGHT, "right"}, {K::UP, "up"}, {K::DOWN, "down"}};
        std::vector<Step> queue = {{from, {}}};
        std::set<DisplayObject*> seen = {from};
        const Step* found = from == want ? &queue[0] : nullptr;
        for (size_t i = 0; i < queue.size() && !found; ++i)
            for (auto& m : moves) {
                ring.focusOn(queue[i].at);
                rt.keyDown(m.first);
                auto* at = ring.focused();
                if (!at || !seen.insert(at).second) continue;
                auto path = queue[i].path;
                path.push_back(m);
                queue.push_back({at, path});
                if (at == want) {
                    found = &queue.back();
                    break;
                }
            }
        ring.focusOn(from);
        if (!found) return false;
        auto path = found->path;
        for (auto& m : path) key(m.first, m.second);
        key(K::ENTER, "enter");
        ++taps;
        return true;
    }

    void tap(runtime::Point p) {
        if (keysOnly) {
            if (!keyTap(p)) std::printf("keys: nothing the ring can reach at %.0f,%.0f\n", p.x, p.y);
            return;
        }
        if (record) {
            if (unrecorded > 0) std::fprintf(record, "wait %.0f\n", unrecorded);
            std::fprintf(record, "tap %.4f %.4f\n", p.x, p.y);
        }
        unrecorded = 0;
        rt.pointerDown(p.x, p.y);
        rt.pointerUp(p.x, p.y);
        ++taps;
    }

    // One pointer step of a drag ("press", "move" or "release"), recorded like a tap.
    void pointer(const char* what, runtime::Point p) {
        if (record) {
            if (unrecorded > 0) std::fprintf(record, "wait %.0f\n", unrecorded);
            std::fprintf(record, "%s %.4f %.4f\n", what, p.x, p.y);
        }
        unrecorded = 0;
        if (what[0] == 'p') rt.pointerDown(p.x, p.y);
        if (what[0] == 'm') rt.pointerMove(p.x, p.y);
        if (what[0] == 'r') rt.pointerUp(p.x, p.y);
    }

    bool tapCatIfSeen(DisplayObject* level) {
        std::vector<DisplayObject*> cats, things;
        collect(level, cats, things, 0);
        for (auto* c : cats) {
            runtime::Point at;
            // A player taps the cat once it is plainly there (and the screenshot shows it so).
            if (shownAlpha(c) < 0.95 || !reachable(c, at)) continue;
            shot("cat");
            tap(at);
            return true;
        }
        return false;
    }

    void shot(const std::string& what) {
        if (shots.empty()) return;
        auto* s = screen();
        std::string file = shots + "/" + (s ? s->className() : "none") + "_" + what + ".png";
        std::string error;
        if (!platform.screenshot(rt, file, 1, error)) std::cerr << "bot: " << error << "\n";
    }

    // A tile lock: the scene shows the code on a note (clue.clue1..3); set each tile to match.
    bool solveTiles(DisplayObject* level) {
        auto* box = dynamic_cast<DisplayObjectContainer*>(level);
        auto* clue = box ? dynamic_cast<DisplayObjectContainer*>(box->getChildByName("clue")) : nullptr;
        if (!clue) return false;
        for (int i = 1; i <= 3; ++i) {
            auto* tile = dynamic_cast<runtime::MovieClip*>(box->getChildByName("alpha" + std::to_string(i)));
            auto* want = dynamic_cast<runtime::MovieClip*>(clue->getChildByName("clue" + std::to_string(i)));
            if (!tile || !want) return false;
            for (int n = 0; n < 4 && tile->currentFrame() != want->currentFrame(); ++n) {
                runtime::Point at;
                if (!reachable(tile, at)) return false;
                tap(at);
                advance(50);
            }
        }
        advance(800);
        return true;
    }

    // A question with two answers (a cat puzzle's falseBtn and trueBtn): like a player, the bot
    // tries the left-hand answer first and, when the question comes back, the one it has not
    // tried. True once it has answered (the cat, if it showed, is tapped).
    bool answerQuestion(DisplayObject* level) {
        std::set<std::string> tried;
        for (int round = 0; round < 3; ++round) {
            auto* a = find(level, "falseBtn");
            auto* b = find(level, "trueBtn");
            if (!a || !b) return round > 0;
            if (b->getBounds(nullptr).x < a->getBounds(nullptr).x) std::swap(a, b);
            auto* pick = tried.count(a->name) ? b : a;
            runtime::Point at;
            if (!reachable(pick, at)) return round > 0;
            // The answer's name, not the button: the tap may take the button away.
            const std::string picked = pick->name;
            tried.insert(picked);
            tap(at);
            for (double t = 0; t < 6000 && !find(level, "falseBtn"); t += 50) {
                advance(50);
                if (t == 300) shot(picked == "falseBtn" ? "wrong" : "answer");
                if (tapCatIfSeen(level)) return true;
            }
        }
        return true;
    }

    // The first visible object of that name below o (depth first), or null.
    DisplayObject* find(DisplayObject* o, const std::string& name) {
        auto* box = dynamic_cast<DisplayObjectContainer*>(o);
        if (!box || !o->visible) return nullptr;
        for (auto& c : box->children()) {
            if (!c->visible) continue;
            if (c->name == name) return c.get();
            if (auto* f = find(c.get(), name)) return f;
        }
        return nullptr;
    }

    // Waits (in small steps, up to maxMs) until the named object can be tapped, then taps it.
    bool tapWhenReady(const std::string& name, double maxMs) {
        for (double t = 0; t <= maxMs; t += 50) {
            runtime::Point at;
            auto* s = screen();
            if (auto* o = s ? find(s, name) : nullptr; o && reachable(o, at)) {
                tap(at);
                return true;
            }
            advance(50);
        }
        return false;
    }

    // Taps the named button, again and again as a player would, until the screen changes.
    bool tapUntilLeaving(const std::string& name, double maxMs) {
        auto* before = screen();
        for (double t = 0; t <= maxMs; t += 500) {
            if (!tapWhenReady(name, 500)) continue;
            advance(450);
            if (screen() != before) return true;
        }
        return false;
    }

    // The rain: tap every cat face in sight (and, once, a dog, as a careless player would);
    // returns the result panel's next-episode budget.
    std::string playRain() {
        auto* game = screen();
        if (!tapWhenReady("startBtn", 2000)) return "";
        shot("start");
        bool dogTapped = false, midShot = false;
        for (double t = 0; t < 120000; t += 50) {
            auto* result = find(game, "result_screen");
            if (result) break;
            auto* holder = dynamic_cast<DisplayObjectContainer*>(find(game, "rainHolder"));
            if (holder) {
                std::vector<DisplayObject*> faces;
                for (auto& f : holder->children()) faces.push_back(f.get());
                for (auto* f : faces) {
                    runtime::Rect b = f->getBounds(nullptr);
                    if (!f->visible || b.y < 80 || b.y > 400) continue;
                    bool cat = f->className() == "CatFace";
                    if (!cat && dogTapped) continue;
                    runtime::Point at;
                    if (!reachable(f, at)) continue;
                    tap(at);
                    if (!cat) dogTapped = true;
                }
                if (!midShot && t > 8000) {
                    shot("rain");
                    midShot = true;
                }
            }
            advance(50);
        }
        advance(300);
        shot("result");
        auto* box = dynamic_cast<DisplayObjectContainer*>(find(game, "result_screen"));
        auto* total = box ? dynamic_cast<runtime::TextField*>(find(box, "final_total")) : nullptr;
        return total ? total->text() : "";
    }

    // A cloth that hangs over something (the sarees of Level3): pull each one straight down,
    // as a finger would, and watch what it uncovers.
    bool pullClothsDown(DisplayObject* level) {
        if (keysOnly) return false;  // a drag needs a pointer: the focus ring only taps
        std::vector<DisplayObject*> cloths;
        std::function<void(DisplayObject*)> walk = [&](DisplayObject* o) {
            auto* box = dynamic_cast<DisplayObjectContainer*>(o);
            if (!box || !o->visible) return;
            for (auto& c : box->children()) {
                if (c->name == "the_saadi" && c->visible) cloths.push_back(c.get());
                walk(c.get());
            }
        };
        walk(level);
        for (auto* cloth : cloths) {
            runtime::Point at;
            if (screen() != level || !reachable(cloth, at)) continue;
            pointer("press", at);
            for (int i = 1; i <= 10; ++i) {
                pointer("move", {at.x, at.y + 15 * i});
                advance(25);
            }
            pointer("release", {at.x, at.y + 150});
            for (int t = 0; t < 20 && screen() == level; ++t) {
                advance(50);
                if (tapCatIfSeen(level)) advance(100);
            }
        }
        return !cloths.empty();
    }

    // A level is finished when the next screen replaced it, not when the taps ran out on it.
    bool finished(bool replaced) {
        auto* s = screen();
        return replaced && !(s && s->className() == "GameOver");
    }

    // Plays the level on show; true once another screen has replaced it.
    bool playLevel() {
        auto* level = screen();
        auto keep = level->shared_from_this();
        auto gone = [&] { return screen() != level; };
        advance(200);
        shot("idle");
        if (solveTiles(level) && gone()) return true;
        if (answerQuestion(level) && gone()) return true;
        for (int round = 0; round < 6 && !gone(); ++round) {
            if (pullClothsDown(level) && gone()) return true;
            // By place in the scene, not by address: a frame change makes objects anew (the same
            // thing to a player), and a freed address may come back for another object.
            std::set<std::string> tried;
            auto placeOf = [&](DisplayObject* o) {
                std::string p;
                for (auto* at = o; at && at != level; at = at->parent()) {
                    int index = at->parent() ? at->parent()->getChildIndex(at) : 0;
                    p = (at->name.empty() ? at->className() : at->name) + "#" + std::to_string(index) + "/" +
                        p;
                }
                return p;
            };
            auto wasTried = [&](DisplayObject* o) { return tried.count(placeOf(o)) != 0; };
            for (;;) {
                if (gone()) return true;
                if (tapCatIfSeen(level)) {
                    advance(100);
                    if (gone()) return true;
                    continue;
                }
                std::vector<DisplayObject*> cats, things;
                collect(level, cats, things, 0);
                DisplayObject* next = nullptr;
                runtime::Point at;
                for (auto* t : things)
                    if (!wasTried(t) && reachable(t, at)) {
                        next = t;
                        break;
                    }
                if (!next) break;
                tried.insert(placeOf(next));
                tap(at);
                // Watch the animation play out; the cat may show itself on the way.
                for (int t = 0; t < 60 && !gone(); ++t) {
                    advance(50);
                    if (tapCatIfSeen(level)) advance(100);
                }
            }
            advance(1000);  // something may still be on its way (a tutorial's next stop)
        }
        return gone();
    }
};

// From a fresh start, through the screens only: the title, the menu, the levels, the
// episode-complete screen and the mini-game, for `episodes` episodes. Returns failures.
int playAsPlayer(Bot& bot, int episodes, int& levels) {
    auto fail = [](const char* what) {
        std::printf("as player: %s\n", what);
        return 1;
    };
    bot.advance(5100);
    if (!bot.tapUntilLeaving("play_btn", 12000)) return fail("the title's Play button never came alive");
    bot.shot("menu");
    if (!bot.tapUntilLeaving("btn", 3000)) return fail("no episode to choose in the menu");
    int played = 0;
    for (int n = 1; n < 400; ++n) {
        auto* s = bot.screen();
        std::string id = s ? s->className() : "none";
        if (id == "EpisodeComplete") {
            bot.advance(300);
            bot.shot("shown");
            if (!bot.tapUntilLeaving("btn", 4000) && !bot.tapUntilLeaving("btn2", 4000))
                return fail("the episode-complete screen offers no button");
            continue;
        }
        if (id == "CatNDogRain") {
            std::string total = bot.playRain();
            std::printf("mini-game: next episode budget %s\n", total.c_str());
            if (total.empty()) return fail("the mini-game showed no result");
            bot.advance(300);
            if (!bot.tapUntilLeaving("continue_btn", 3000)) return fail("no continue button on the result");
            if (++played >= episodes) return 0;
            continue;
        }
        if (id == "EndScreen") {
            std::printf("the end of the game\n");
            return 0;
        }
        if (id == "GameOver" || id == "HomeScreen" || id == "MenuScreen" || id == "none")
            return fail(("stuck on " + id).c_str());
        int before = bot.taps;
        bool done = bot.finished(bot.playLevel());
        ++levels;
        std::printf("level %-20s %s %d taps\n", id.c_str(), done ? "found in" : "NOT FINISHED after",
                    bot.taps - before);
        if (!done) return 1;
    }
    return fail("too many screens");
}

}  // namespace

int main(int argc, char** argv) {
    std::string assets = LURKPAW_ASSETS_DIR, shots;
    std::uint64_t seed = 1;
    int first = 0, last = 13;
    double budget = 999;
    bool quiet = false;
    int asPlayer = 0;
    std::string recordFile;
    bool allLevels = false, keysOnly = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--assets" && i + 1 < argc)
            assets = argv[++i];
        else if (a == "--seed" && i + 1 < argc)
            seed = std::stoull(argv[++i]);
        else if (a == "--episodes" && i + 1 < argc) {
            std::string r = argv[++i];
            auto dash = r.find('-');
            first = std::stoi(r.substr(0, dash));
            last = dash == std::string::npos ? first : std::stoi(r.substr(dash + 1));
        } else if (a == "--taps" && i + 1 < argc)
            budget = std::stod(argv[++i]);
        else if (a == "--shots" && i + 1 < argc)
            shots = argv[++i];
        else if (a == "--quiet")
            quiet = true;
        else if (a == "--as-player" && i + 1 < argc)
            asPlayer = std::stoi(argv[++i]);
        else if (a == "--record" && i + 1 < argc)
            recordFile = argv[++i];
        else if (a == "--all-levels")
            allLevels = true;
        else if (a == "--keys")
            keysOnly = true;
        else {
            std::cerr << "usage: bot [--assets DIR] [--seed N] [--episodes A-B] [--taps N] [--shots DIR] "
                         "[--quiet] [--as-player EPISODES [--record FILE]] [--all-levels] [--keys]\n";
            return 2;
        }
    }
    auto data = std::filesystem::temp_directory_path() / ("lurkpaw-bot-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    if (!shots.empty()) std::filesystem::create_directories(shots);
    runtime::Console::setSink([quiet](const std::string& l) {
        if (!quiet) std::cout << "  | " << l << "\n";
    });
    int failures = 0, levels = 0;
    {
        platform::HeadlessPlatform platform;
        runtime::Runtime rt(platform, {assets, data.string(), seed});
        rt.library().loadDirectory(rt.platform(), assets + "/library");
        lurkpaw::registerGame(rt.library());
        lurkpaw::startGame(rt);
        rt.activate();
        auto& game = lurkpaw::GameSingleton::getInstance();
        Bot bot{rt, platform, shots, quiet};
        bot.keysOnly = keysOnly;
        if (asPlayer > 0) {
            if (!recordFile.empty()) bot.record = std::fopen(recordFile.c_str(), "w");
            failures = playAsPlayer(bot, asPlayer, levels);
            if (bot.record) {
                if (bot.unrecorded > 0) std::fprintf(bot.record, "wait %.0f\n", bot.unrecorded);
                std::fclose(bot.record);
            }
            last = first - 1;  // the episodes were played through the screens
        } else {
            rt.advance(5100);
        }
        if (allLevels) {
            // Every level the game can play, those no episode lists included, one at a time.
            last = first - 1;
            for (auto& entry : lurkpaw::levelClasses()) {
                if (!entry.level || !lurkpaw::isDrawn(entry, rt.library())) continue;
                game.startFromEpisode(0);
                game.clickCount = budget;
                game.changeScreenTo(lurkpaw::ScreenKind::of(entry.id));
                int before = bot.taps;
                bool done = bot.finished(bot.playLevel());
                ++levels;
                std::printf("level %-20s %s %d taps\n", entry.id.c_str(),
                            done ? "found in" : "NOT FINISHED after", bot.taps - before);
                if (!done) ++failures;
            }
        }
        for (int ep = first; ep <= last; ++ep) {
            auto* model = game.levelController();
            if (!model || ep >= model->episodeCount()) break;
            if (!model->getTapsForEpisode(ep)) game.unlockEpisodes(ep, budget);
            game.startFromEpisode(ep);
            game.clickCount = budget;
            for (int n = 1;; ++n) {
                auto* s = bot.screen();
                // Anything but a level ends the episode: episode complete, game over, the end.
                if (!s || lurkpaw::screens::isFixed(lurkpaw::ScreenKind::of(s->className()))) break;
                std::string id = s->className();
                if (n > 100) {
                    std::printf("episode %d: more than 100 levels, the episode never ends\n", ep + 1);
                    ++failures;
                    break;
                }
                int before = bot.taps;
                bool done = bot.finished(bot.playLevel());
                ++levels;
                std::printf("episode %d level %d %-20s %s %d taps\n", ep + 1, n, id.c_str(),
                            done ? "found in" : "NOT FINISHED after", bot.taps - before);
                std::fflush(stdout);
                if (!done) {
                    ++failures;
                    // What the bot saw, so the failure can be read without a rerun.
                    if (auto* left = bot.screen()) runtime::printTree(*left, std::cout);
                    break;
                }
            }
        }
        runtime::Console::setSink({});
        lurkpaw::stopGame();
    }
    std::filesystem::remove_all(data);
    std::printf("%d passed, %d failed\n", levels - failures, failures);
    return failures ? 1 : 0;
}
