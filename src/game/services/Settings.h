#pragma once

#include <string>

namespace lurkpaw {

// Account ids and addresses of the services. They are settings, not code: the defaults can be
// replaced by a settings.json in the data folder (same keys).
struct Settings {
    std::string facebookAppId = "481932706553201";
    std::string advertUnitId = "a15215f7c3e94d0";
    std::string analyticsAccount = "UA-48193270-1";
    std::string facebookPageId = "512803349117452";
    std::string gameWebUrl = "https://play.google.com/store/apps/details?id=air.tarn.lurkpaw";
    std::string shareImageUrl = "tarngames.in/lurkpaw/lurkpaw_128.png";

    // Where "Rate now" and the Like button lead: the device's store and Facebook apps on Android;
    // a desktop cannot open those addresses, so it gets the web pages.
    std::string storeAddress() const;
    std::string facebookPageAddress() const;

    // Reads the overrides once; a bad file is reported and ignored.
    static const Settings& get();
};

}  // namespace lurkpaw
