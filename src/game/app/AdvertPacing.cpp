/*
 * Decides at each advert opportunity whether to show an interstitial, ask for the rate prompt or
 * do nothing. The choice rests on the time since the last opportunity, while the extension's
 * events keep adLoaded up to date for afterAdvertDelay.
 */
#include "game/app/AdvertPacing.h"

#include "game/data/LocallyStoredData.h"
#include "game/services/Services.h"
#include "runtime/Runtime.h"

namespace lurkpaw {

void AdvertPacing::adMobInit(const std::string& unitId) {
    if (!m_ads.isSupported()) return;
    for (auto* type : {&AdvertExtension::RECEIVED, &AdvertExtension::FAILED, &AdvertExtension::PRESENTED,
                       &AdvertExtension::DISMISSED, &AdvertExtension::LEFT_APPLICATION})
        m_ads.addEventListener(*type, this, &AdvertPacing::onAdEvent);
    // Requested after the listeners are attached, so an early result is not missed.
    m_ads.createInterstitial(unitId);
}

void AdvertPacing::showAdmobAds(bool exitAsked) {
    // The first opportunity has no gap to measure: it starts the clock and tries an advert
    // straight away.
    if (!time1) {
        time1 = runtime::Runtime::current().epochNowMs();
        showAdvert();
        return;
    }
    int minutes = calculateTimeDiff();
    if (minutes < 2) return;
    auto rated = m_lsd.read(LocallyStoredData::KEY_VALUE, "user_rated");
    // Only the stored text "false" counts as not rated; a missing entry or a boolean never leads
    // to the prompt.
    bool notRated = rated && rated->is_string() && rated->get<std::string>() == "false";
    if (minutes >= 10 && notRated && !exitAsked) {
        m_events.dispatchEvent(SHOW_EXIT);
        return;
    }
    showAdvert();
}

int AdvertPacing::calculateTimeDiff() {
    time2 = runtime::Runtime::current().epochNowMs();
    // Integer division drops the seconds: a gap of 200000 ms gives 3 minutes.
    std::int64_t minutes = (*time2 - time1.value_or(*time2)) / 60000;
    time1 = time2;
    timDiff = static_cast<int>(minutes % 60);
    return timDiff;
}

void AdvertPacing::showAdvert() {
    if (!m_ads.isInterstitialReady()) return;
    m_ads.showInterstitial();
    m_ads.loadInterstitial(true);
}

void AdvertPacing::onAdEvent(runtime::Event& e) {
    if (e.type() == AdvertExtension::RECEIVED) adLoaded = true;
    if (e.type() == AdvertExtension::FAILED) adLoaded = false;
}

void AdvertPacing::afterAdvertDelay(std::function<void()> change) {
    if (!adLoaded) {
        change();
        return;
    }
    runtime::Runtime::current().setTimeout(ADVERT_DELAY_MS, std::move(change));
}

}  // namespace lurkpaw
