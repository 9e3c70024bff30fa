/*
 * Turns the argument list into an Options struct and works out where progress is stored.
 * parseCommandLine walks the arguments once, checks each value as it is read, and tests the
 * combinations of options only after the loop, so their order doesn't matter. A failure returns
 * false with a message in error and leaves printing to the caller. resolveDataDir reads the
 * environment afresh at each call, and the run asks it more than once, so the variables must not
 * change in between.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cstdlib>

namespace app {

namespace {
// Moves the caller's index onto the value, so the loop's own ++i then steps past it. The value is
// taken as it stands, even with a leading dash: that is how "--script -" works, and "--script
// --quiet" names a script called "--quiet".
bool takeValue(const std::vector<std::string>& a, size_t& i, std::string& v, std::string& error) {
    if (i + 1 >= a.size()) {
        error = a[i] + " needs a value";
        return false;
    }
    v = a[++i];
    return true;
}
}  // namespace

// On false, o keeps whatever the earlier arguments set, so it should not be used. A repeated
// option overwrites itself: "--seed 1 --seed 2" leaves 2.
bool parseCommandLine(const std::vector<std::string>& a, Options& o, std::string& error) {
    for (size_t i = 0; i < a.size(); ++i) {
        const std::string& s = a[i];
        std::string v;
        if (s == "--data-dir") {
            if (!takeValue(a, i, o.dataDir, error)) return false;
            // Empty would fall through to the player's own progress folder.
            if (o.dataDir.empty())
                return error = "--data-dir needs a value (a folder, not empty text)", false;
        } else if (s == "--assets") {
            // Empty text is let through here: runtimeOptions in App.cpp then picks the default
            // folder, as if the option were absent.
            if (!takeValue(a, i, o.assetsDir, error)) return false;
        } else if (s == "--seed") {
            if (!takeValue(a, i, v, error)) return false;
            char* end = nullptr;
            // strtoull reports overflow only through errno and does not clear it on success, so an
            // old ERANGE would refuse a good seed.
            errno = 0;
            unsigned long long n = std::strtoull(v.c_str(), &end, 10);
            // Each test catches what the others miss: empty text leaves *end at zero as a full
            // parse does, "12x" stops at the x, and "-1" would wrap to 18446744073709551615
            // without an error.
            if (v.empty() || *end || v[0] == '-' || errno == ERANGE)
                return error = "--seed takes a whole number, not \"" + v + "\"", false;
            // Zero is a seed like any other; only an unset optional means that none was asked for.
            o.seed = n;
        } else if (s == "--headless") {
            o.headless = true;
        } else if (s == "--script") {
            if (!takeValue(a, i, o.script, error)) return false;
        } else if (s == "--record") {
            if (!takeValue(a, i, o.record, error)) return false;
        } else if (s == "--screenshot-scale") {
            if (!takeValue(a, i, v, error)) return false;
            char* end = nullptr;
            double d = std::strtod(v.c_str(), &end);
            // The range is written as a negated "inside" test so that "nan", which strtod accepts,
            // is refused too: it fails both comparisons. 8 passes; 0 and "inf" do not.
            if (v.empty() || *end || !(d > 0 && d <= 8))
                return error = "--screenshot-scale takes a number above 0 and at most 8, not \"" + v + "\"",
                       false;
            o.screenshotScale = d;
        } else if (s == "--trace") {
            o.trace = true;
        } else if (s == "--fullscreen") {
            o.fullscreen = true;
        } else if (s == "--quiet") {
            o.quiet = true;
        } else if (s == "--quit-after-first-frame") {
            o.quitAfterFirstFrame = true;
        } else if (s == "--simulate-adverts") {
            o.simulateAdverts = true;
        } else if (s == "--simulate-facebook") {
            o.simulateFacebook = true;
        } else if (s == "--no-facebook") {
            o.noFacebook = true;
        } else if (s == "--version") {
            o.version = true;
        } else if (s == "--help" || s == "-h") {
            o.help = true;
        } else {
            // Bare words end up here as well, since there are no positional arguments.
            error = "unknown option \"" + s + "\" (see --help)";
            return false;
        }
    }
    // An empty script name counts as none, so --script "" is refused here too.
    if (o.headless && o.script.empty()) {
        error = "--headless needs --script FILE (or - for standard input)";
        return false;
    }
    // Without this, run would test simulateFacebook first and quietly ignore the other.
    if (o.simulateFacebook && o.noFacebook) {
        error = "--simulate-facebook and --no-facebook do not go together";
        return false;
    }
    // This and --record act on the window platform, which a headless run returns before creating,
    // so they would be ignored without a word.
    if (o.headless && o.quitAfterFirstFrame) {
        error = "--quit-after-first-frame times the window's start; it does not go with --headless";
        return false;
    }
    if (o.headless && !o.record.empty()) {
        error = "--record records the window; it does not go with --headless";
        return false;
    }
    return true;
}

std::string helpText() {
    // A raw string: line breaks and column spacing are printed as typed, and a closing parenthesis
    // followed directly by a double quote would end the text early.
    return R"(Lurkpaw: find the cat hidden in every scene.

Usage: lurkpaw [options]

  --data-dir DIR          where progress is stored (default: $LURKPAW_DATA_DIR, else
                          $XDG_DATA_HOME/lurkpaw, else ~/.local/share/lurkpaw)
  --assets DIR            the asset folder (library/, art/, sound/, data/)
  --seed N                fix the random numbers, so a run can be repeated
  --headless              no window and no sound, on a virtual clock; needs --script
  --script FILE|-         run a script (standard input with -); without --headless it
                          drives the real window on the real clock
  --record FILE           write what the player does in the window as a script
  --screenshot-scale S    pixels per stage unit in screenshots (default 1: 800 x 480)
  --trace                 also print the runtime's effects as lines starting with "# "
  --fullscreen            start in full screen (F11 toggles)
  --simulate-adverts      stand in for an advert network: placeholder adverts arrive,
                          show and close, so the advert delays can be played
  --simulate-facebook     stand in for Facebook: logged out at first, logins and dialogs
                          succeed unless the script's fb command decides otherwise
  --no-facebook           no Facebook: share and invite buttons do nothing (the default
                          with --headless; the window opens Facebook's web pages)
  --quiet                 print no console lines (errors still go to standard error)
  --quit-after-first-frame  end the process as soon as the window shows its first frame
                          (for timing the start)
  --version               print the version and exit
  --help                  print this and exit

Script commands, one a line (# starts a comment):
  wait MS                 let MS milliseconds of game time pass
  wait title              let the game run until the title's Play button takes taps
                          (a script error after a minute of game time)
  tap X Y                 press and release at a stage point (800 x 480 units)
  tap @a.b#2.c            press and release at the centre of the visible object at that
                          path from the current screen (@/name: from the root); a segment
                          is an instance name, or a class name for unnamed children, and
                          #N picks the N-th match
  press X Y | move X Y | release X Y
  key back|m|f11          the back key (Escape or Backspace), the sound on or off, full screen
  level ID [TAPS]         play level ID of episodes.xml at once, as if reached (TAPS: the budget)
  deactivate | activate   the game goes to the background or comes back
  screenshot FILE.png     save what the player sees
  tree                    print the display tree
  store                   print the stored progress as JSON
  fb login ok|cancel|fail    with --simulate-facebook: how the next Facebook login
  fb dialog ok|cancel|fail   or dialog ends (in order; undecided ones succeed)
  echo TEXT               print TEXT
  quit                    end the run
)";
}

std::string resolveDataDir(const Options& o) {
    if (!o.dataDir.empty()) return o.dataDir;
    // A variable set to empty text counts as unset. This one is used as it is, while the next two
    // are base folders: XDG_DATA_HOME=/x gives /x/lurkpaw.
    if (const char* d = std::getenv("LURKPAW_DATA_DIR"); d && *d) return d;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/lurkpaw";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/lurkpaw";
    // Relative, so progress then depends on the working directory.
    return ".lurkpaw";
}

}  // namespace app
