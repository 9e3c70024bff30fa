#pragma once

#include <memory>
#include <vector>

#include "game/core/Debug.h"
#include "game/core/Scene.h"
#include "runtime/media/Sound.h"

namespace runtime {
class KeyboardEvent;
class MouseEvent;
}  // namespace runtime

namespace lurkpaw {

class AnalyticsTracker;
class ContentLoader;
class LevelEvent;

// The root clip: builds everything in a fixed order once it is on the stage, keeps what stays on
// screen across screens (screen host, tap counter, tap marker, overlays) and turns the
// controller's events into effects: screens, music and meows, charged taps, the back key, the
// rate-or-exit prompt, analytics, and muting in the background.
class Main : public Scene {
public:
    Main();
    ~Main() override;

    ContentLoader* contentLoader() const { return m_contentLoader.get(); }
    runtime::MovieClip* clicks() const { return m_clicks.get(); }
    bool musicPlaying() const { return m_musicPlaying; }

private:
    void init() override;

    void onChangeScreen(runtime::Event& e);
    void onLevelFound(LevelEvent& e);
    void onPlayMusic(runtime::Event&);
    void onStopMusic(runtime::Event&);
    void onMeow(runtime::Event&);
    void onSoundChanged(runtime::Event&);
    void onGameBegin(runtime::Event&);
    void onGameEnd(runtime::Event&);
    void onTrackPage(runtime::Event& e);
    void onTrackEvent(runtime::Event& e);
    void onShowExit(runtime::Event&);

    void onStageTap(runtime::MouseEvent& e);
    void onClicksTap(runtime::Event&);
    void onKey(runtime::KeyboardEvent& e);
    void backKey(int keyCode);
    void onActivate(runtime::Event&);
    void onDeactivate(runtime::Event&);
    void onTurned(runtime::Event&);
    void exitRequest();
    void closePause();
    void goHome();
    bool paused() const;
    bool inLevel() const;
    void askToLeaveEpisode();
    void closeLeavePrompt();
    void onLeaveEpisode(runtime::Event&);
    void onStayInEpisode(runtime::Event&);

    void onRate(runtime::Event&);
    void onRateExit(runtime::Event&);
    void onExitExit(runtime::Event&);
    void onExitCancel(runtime::Event&);
    void showOverlay(runtime::MovieClip* overlay);
    void closeOverlay(runtime::DisplayObject* overlay);
    void writeClicks();

    std::shared_ptr<ContentLoader> m_contentLoader;
    std::shared_ptr<runtime::MovieClip> m_clicks;
    std::weak_ptr<runtime::DisplayObject> m_gamePause;
    std::weak_ptr<runtime::MovieClip> m_leavePrompt;
    bool m_leaveResumes = false;  // the prompt paused the game itself: Stay goes on playing
    // Taps charged in the episode run on screen; a run starts with a game begun on a new screen
    // (a resume begins it again on the same one).
    int m_runTaps = 0;
    bool m_screenChangedSinceEnd = false;
    std::shared_ptr<runtime::DisplayObject> m_turnCard;  // while the device is held upright
    std::unique_ptr<AnalyticsTracker> m_tracker;
    std::unique_ptr<runtime::Sound> m_homeScreenSound;
    std::shared_ptr<runtime::SoundChannel> m_soundChannel;
    bool m_musicPlaying = false;
    bool m_musicWanted = false;  // asked for, and waiting while the sound is off
    std::uint64_t m_chargeFromPress = 0;
    std::vector<runtime::Sound> m_meowArray;
    std::unique_ptr<runtime::Sound> m_tapSound;  // a charged tap that reached nothing
    runtime::MovieClip* m_rateExit = nullptr;
    runtime::MovieClip* m_exit = nullptr;
    runtime::MovieClip* m_clicker = nullptr;
    Debug m_debug{"purr", true};
};

}  // namespace lurkpaw
