#include "game/app/AdvertPacing.h"

#include "game/data/LocallyStoredData.h"
#include "game/services/Services.h"
#include "support/RuntimeFixture.h"

namespace {

using lurkpaw::AdvertPacing;

// The pacing on its own, on the simulated adverts: the rate prompt is asked for on the event
// source it was given, and the advert delay follows what the extension reported.
class AdvertPacingAloneTest : public testsupport::RuntimeFixture {
protected:
    void SetUp() override { lurkpaw::setServiceOptions({true}); }
    void TearDown() override {
        lurkpaw::setServiceOptions({});
        RuntimeFixture::TearDown();
    }
};

TEST_F(AdvertPacingAloneTest, AsksForTheRatePromptOnItsSourceAndDelaysOnceAnAdvertArrived) {
    auto ads = lurkpaw::makeAdvertExtension();
    auto events = runtime::make<runtime::EventDispatcher>();
    lurkpaw::LocallyStoredData lsd("lpw2");
    lsd.write("user_rated", "false", lurkpaw::LocallyStoredData::KEY_VALUE);
    auto pacing = std::make_shared<AdvertPacing>(*ads, lsd, *events);
    int prompts = 0;
    events->addListener(AdvertPacing::SHOW_EXIT, [&](runtime::Event&) { ++prompts; });

    int changes = 0;
    pacing->afterAdvertDelay([&] { ++changes; });
    EXPECT_EQ(changes, 1) << "no advert received: at once";

    pacing->adMobInit("0123456789abcde");
    rt().advance(1000);
    ASSERT_TRUE(pacing->adLoaded);
    pacing->afterAdvertDelay([&] { ++changes; });
    rt().advance(AdvertPacing::ADVERT_DELAY_MS - 50);
    EXPECT_EQ(changes, 1);
    rt().advance(100);
    EXPECT_EQ(changes, 2);

    pacing->showAdmobAds(false);
    rt().advance(12 * 60000);
    pacing->showAdmobAds(false);
    EXPECT_EQ(prompts, 1);
    rt().advance(12 * 60000);
    pacing->showAdmobAds(true);
    EXPECT_EQ(prompts, 1) << "the player declined it this run";
}

}  // namespace
