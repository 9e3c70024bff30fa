#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "runtime/events/EventDispatcher.h"

namespace lurkpaw {

class AdvertExtension;
class LocallyStoredData;

// Full-screen adverts between screens, paced by the whole minutes since the previous
// opportunity; after a long gap a player who has not rated is offered the rate prompt instead,
// which the shell is asked to show by the plain event "showExit" on `events` (the controller).
// Also the advert delay of the screen changes that follow an opportunity.
class AdvertPacing : public runtime::Object {
public:
    AdvertPacing(AdvertExtension& ads, LocallyStoredData& lsd, runtime::EventDispatcher& events)
        : m_ads(ads), m_lsd(lsd), m_events(events) {}

    // Set-up, once: without the extension no advert is ever shown and adLoaded stays false.
    void adMobInit(const std::string& unitId);
    // An opportunity. `exitAsked`: the player asked to leave, or declined the prompt, this run.
    void showAdmobAds(bool exitAsked);
    // Whole minutes (modulo 60) since the previous opportunity, which this one becomes.
    int calculateTimeDiff();
    void onAdEvent(runtime::Event& e);
    // Runs `change` 2000 ms from now when an advert has been received, else at once.
    void afterAdvertDelay(std::function<void()> change);

    bool adLoaded = false;
    std::optional<std::int64_t> time1, time2;
    int timDiff = 0;

    static inline const std::string SHOW_EXIT = "showExit";
    static constexpr double ADVERT_DELAY_MS = 2000;

private:
    void showAdvert();

    AdvertExtension& m_ads;
    LocallyStoredData& m_lsd;
    runtime::EventDispatcher& m_events;
};

}  // namespace lurkpaw
