#pragma once
// Drives the audio middleware for the whole run: the sound banks, the three public buses, the menu
// music, the world music, the dialogue's typing loop and the one-shot sounds that screens play by role.
//
//   game.AudioManager->PreInit();          // boot: title music and interface banks, then the menu music
//   game.AudioManager->Init();             // after the content download: game music and effects
//   game.AudioManager->StartGameMusic();   // a game starts
//   game.AudioManager->PlayInventoryTransition(true);
//
// Banks. Each stage is a routine on the game manager (so it survives scene changes) that loads its banks
// one at a time: the bank's text asset is loaded by its content address and waited for, its bytes go to
// the middleware, and only then is the next one asked for. A bank that cannot be loaded is only warned
// about; the sounds it would have carried are silent. A bank whose bytes the middleware refuses is
// reported by the middleware itself, in one error line.
//
// Volumes. The buses exist only once a bank that lists them is loaded, so a volume set before then stays
// in the settings record and is applied when the boot stage has obtained the buses (LoadAudioSettings).
//
// Music. The world music is made by the game stage and stays silent until a game starts; a game that
// starts before the game stage has made it plays without world music. Its "MusicControl" parameter is 1
// in the world and 0 during a battle.
//
// Failures never reach the caller: an unknown event plays nothing (the middleware warns once per path),
// and calls on music that does not exist yet do nothing.
//
// Ownership: held by std::shared_ptr (the game manager holds it so); the stage routines hold it weakly
// and stop when it is gone. Main thread only, except the timeline callback (see TimelineInfo.h).
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "shell/data/TimelineInfo.h"

namespace Platform {
class GameObject;
}

namespace Harrowlane::Core::Managers {

class AudioManager : public std::enable_shared_from_this<AudioManager> {
public:
    static constexpr std::string_view MusicBusPath = "bus:/MUSIC PUBLIC";
    static constexpr std::string_view SFXBusPath = "bus:/SFX PUBLIC";
    static constexpr std::string_view UIBusPath = "bus:/UI PUBLIC";
    static constexpr std::string_view MenuMusicPath = "event:/MUSIC/TITLE BETA THEME";
    static constexpr std::string_view GameMusicPath = "event:/MUSIC/WORLD 1";
    static constexpr std::string_view TextLoopPath = "event:/SFX/UI/Text Loop";
    static constexpr std::string_view MusicControl = "MusicControl";

    AudioManager() = default;
    virtual ~AudioManager();
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    // Content addresses of the text assets that hold the banks. The asset sets them; these defaults are
    // where our content build puts them.
    std::string bankAsset = "Audio/Banks/Master";
    std::string bankAssetString = "Audio/Banks/Master.strings";
    std::string musicBankAsset = "Audio/Banks/Music";
    std::string titleMusicBankAsset = "Audio/Banks/TitleMusic";
    std::string sfxGameBankAsset = "Audio/Banks/SFX Game";
    std::string sfxMonsterBankAsset = "Audio/Banks/SFX Monster";
    std::string sfxUIBankAsset = "Audio/Banks/SFX UI";
    // The listener's object template. When nothing registered it, the middleware's stock listener is
    // registered at this address.
    std::string audioListenerTemplate = "Audio/Listener";

    // Boot stage: starts loading the title music, interface and general banks (not waited for), then
    // makes the listener, once per run, kept across scene loads.
    void PreInit();
    // Game stage: starts loading the game music and effects banks, then makes the world music and the
    // typing loop (neither plays yet). Not waited for by anyone.
    void Init();

    // The menu music fades out; the world music starts with "MusicControl" 1.
    void StartGameMusic();
    void StartBattleMusic();  // "MusicControl" 0
    void EndBattleMusic();    // "MusicControl" 1
    // The world music fades out; the menu music starts again.
    void EndGameMusic();
    // Starts the typing loop, or lets it fade out.
    void PlayTextLoop(bool shouldPlay);

    // Plays the event once at the world origin, fire and forget.
    void TryPlayOneShotAudio(std::string_view eventName);

    // The interface and pickup sounds by role; a bool picks the open (or checked) sound for true and the
    // close (or unchecked) one for false.
    void PlayQuestTransition(bool isOpen);
    void PlayQuestLeftTab();
    void PlayInventoryTransition(bool isOpen);
    void PlayAlertBoxTransition(bool isOpen);
    // Opening and closing the settings sound the same.
    void PlaySettingsTransition(bool isOpen);
    void PlayMonsterManageTransition(bool isOpen);
    void PlayTextBox(bool isOpen);
    void PlayClickSquad();
    void PlayGameClick();
    void PlayTabClick();
    void PlayButtonClick();
    void PlayCheckBox(bool isChecked);
    void PlayDropdownClicked();
    void PlaySliderChanged();
    void PlayAbilityClicked();
    void PlayCoins();
    void PlayFlower();
    void PlayLargeItem();
    void PlayShopPurchase();

    // One bus's volume, once the buses have been obtained; before that nothing happens (the settings
    // record keeps the value, and the boot stage applies it).
    void SetMusicVolume(float volume);
    void SetUIVolume(float volume);
    void SetSFXVolume(float volume);
    // The current settings' music, interface and effects volumes to the buses, when they exist.
    void LoadAudioSettings();

    // The middleware's handles; empty until the stages make them.
    const Platform::Audio::EventInstance& MenuMusic() const { return menuMusic; }
    const Platform::Audio::EventInstance& GameMusic() const { return gameMusic; }
    const Platform::Audio::EventInstance& TextLoopMusic() const { return textLoopMusic; }
    const Platform::Audio::Bus& MusicBus() const { return musicBus; }
    const Platform::Audio::Bus& SFXBus() const { return sfxBus; }
    const Platform::Audio::Bus& UIBus() const { return uiBus; }
    // What the world music's timeline last reported; none before the game stage has made the music.
    const TimelineInfo* Timeline() const { return timelineInfo.get(); }

private:
    static Platform::Routine BootStage(std::weak_ptr<AudioManager> self);
    static Platform::Routine GameStage(std::weak_ptr<AudioManager> self);
    static Platform::Routine LoadBank(std::string address, std::string_view failure);
    static Platform::Audio::Result MusicCallback(Platform::Audio::TimelineKind kind,
                                                 Platform::Audio::EventInstance instance,
                                                 const Platform::Audio::TimelineNotice& notice);
    void CreateListener();
    void ObtainBusesAndStartMenuMusic();
    void CreateGameMusic();

    Platform::Audio::EventInstance menuMusic, gameMusic, textLoopMusic;
    Platform::Audio::Bus musicBus, sfxBus, uiBus;
    // Handed to the world music as its user data, so its address must not move while the music lives.
    std::unique_ptr<TimelineInfo> timelineInfo;
    Platform::Ref<Platform::GameObject> listener_;
};

}  // namespace Harrowlane::Core::Managers
