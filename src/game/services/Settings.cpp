/*
 * Combines the built-in settings with those in settings.json and derives the platform's addresses
 * from them. The first call to get fixes the result for the whole run, so it must come after the
 * runtime exists; otherwise the defaults stay in force.
 */
#include "game/services/Settings.h"

#include <nlohmann/json.hpp>

#include "runtime/Console.h"
#include "runtime/Runtime.h"

namespace lurkpaw {

const Settings& Settings::get() {
    static Settings s = [] {
        Settings out;
        if (!runtime::Runtime::exists()) return out;
        auto& rt = runtime::Runtime::current();
        std::string path = rt.options().dataDir + "/settings.json";
        if (!rt.platform().fileExists(path)) return out;
        std::string error;
        auto text = rt.platform().readFile(path, error);
        // Parsing without exceptions yields a discarded value for malformed text, and an
        // unreadable file yields null. Neither is an object, so the one test below handles both.
        auto j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
        if (!j.is_object()) {
            runtime::Console::line("settings: " + path +
                                   " is not a JSON object; using the built-in settings");
            return out;
        }
        // A missing key or a value that is not a string keeps the default: {"gameWebUrl": 5}
        // changes nothing.
        auto take = [&](const char* key, std::string& field) {
            if (j.contains(key) && j[key].is_string()) field = j[key].get<std::string>();
        };
        take("facebookAppId", out.facebookAppId);
        take("advertUnitId", out.advertUnitId);
        take("analyticsAccount", out.analyticsAccount);
        take("facebookPageId", out.facebookPageId);
        take("gameWebUrl", out.gameWebUrl);
        take("shareImageUrl", out.shareImageUrl);
        return out;
    }();
    return s;
}

#if defined(__ANDROID__)
std::string Settings::storeAddress() const {
    return "market://details?id=air.tarn.lurkpaw";
}
std::string Settings::facebookPageAddress() const {
    return "fb://page/" + facebookPageId;
}
#else
std::string Settings::storeAddress() const {
    return gameWebUrl;
}
std::string Settings::facebookPageAddress() const {
    return "https://www.facebook.com/" + facebookPageId;
}
#endif

}  // namespace lurkpaw
