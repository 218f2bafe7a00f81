/*
 * Loads sound banks in two background stages and drives music, one-shot sounds and bus volumes on
 * top of them. The boot stage ends by obtaining the buses and starting the menu music; the game
 * stage ends by creating the world music and the typing loop. The music methods then switch
 * between those lasting instances, while the sounds played by role all go through
 * TryPlayOneShotAudio. The timeline callback writes to a record owned here, which the destructor
 * detaches before freeing it.
 */
#include "shell/managers/AudioManager.h"

#include <any>
#include <utility>

#include "platform/audio/AudioListener.h"
#include "platform/content/Content.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Templates.h"
#include "shell/Shell.h"
#include "shell/data/AudioEventData.h"
#include "shell/managers/SettingsManager.h"

namespace Harrowlane::Core::Managers {

namespace Audio = Platform::Audio;
using Data::AudioEventData;

AudioManager::~AudioManager() {
    // The world music's user data points at timelineInfo: clear it before the record goes, so a callback
    // still queued for the instance finds nothing to write to.
    for (Audio::EventInstance* music : {&gameMusic, &menuMusic, &textLoopMusic}) {
        if (!music->IsValid())
            continue;
        // An empty user value makes the cast in MusicCallback yield null, so a late notice returns
        // before it touches the record.
        music->SetUserData({});
        music->Stop(Audio::StopMode::Immediate);
        music->Release();
    }
    timelineInfo.reset();
}

void AudioManager::PreInit() {
    // weak_from_this needs an owning shared_ptr. Without one it gives an empty pointer, and the
    // stage ends at its first lock without loading anything.
    Shell::RunOnGame(BootStage(weak_from_this()));
    CreateListener();
}

void AudioManager::Init() {
    Shell::RunOnGame(GameStage(weak_from_this()));
}

// Static, with the weak pointer taken by value, so the routine's frame holds all it needs and
// never relies on a this that may be destroyed during a wait.
Platform::Routine AudioManager::BootStage(std::weak_ptr<AudioManager> self) {
    std::shared_ptr<AudioManager> manager = self.lock();
    if (!manager)
        co_return;
    // Copied now: the stage loads the banks the asset named when it started.
    const std::string titleMusic = manager->titleMusicBankAsset, sfxUI = manager->sfxUIBankAsset,
                      bank = manager->bankAsset, bankStrings = manager->bankAssetString;
    manager.reset();  // never keep the manager alive across a wait

    // LoadBank only warns on failure, so each bank is tried whatever became of the one before, and
    // the step after the loads is reached even if some are missing.
    co_await LoadBank(titleMusic, "Failed to load music bank");
    co_await LoadBank(sfxUI, "Failed to load SFX UI bank");
    co_await LoadBank(bank, "Failed to load bank asset");
    co_await LoadBank(bankStrings, "Failed to load bank asset");

    // The manager may have gone during the loads, so it is locked again, and the strong reference
    // is held just for the call below, which does not wait.
    if (manager = self.lock(); !manager)
        co_return;
    manager->ObtainBusesAndStartMenuMusic();
}

Platform::Routine AudioManager::GameStage(std::weak_ptr<AudioManager> self) {
    std::shared_ptr<AudioManager> manager = self.lock();
    if (!manager)
        co_return;
    const std::string music = manager->musicBankAsset, sfxGame = manager->sfxGameBankAsset,
                      sfxMonster = manager->sfxMonsterBankAsset;
    manager.reset();

    co_await LoadBank(music, "Failed to load music bank");
    co_await LoadBank(sfxGame, "Failed to SFX Game bank");
    co_await LoadBank(sfxMonster, "Failed to load SFX Monster bank");

    if (manager = self.lock(); !manager)
        co_return;
    manager->CreateGameMusic();
}

// The address is taken by value because the routine outlives the expression that made it. The
// failure text is only a view, so it must stay alive across the wait; the callers pass string
// literals, which do.
Platform::Routine AudioManager::LoadBank(std::string address, std::string_view failure) {
    Platform::ContentHandle<std::string> asset = Platform::Content::LoadText(address);
    co_await asset.Operation();
    if (const std::shared_ptr<const std::string> bytes = asset.Result(); !asset.HasFailed() && bytes) {
        // A bank the middleware refuses is named in its own error line; nothing of it is loaded.
        Audio::AudioSystem::LoadBankMemory(*bytes);
    } else {
        Platform::Log::Warning(failure);
    }
    // The middleware keeps what it read; the text is not needed any more.
    if (asset.IsValid())
        asset.Release();
}

void AudioManager::ObtainBusesAndStartMenuMusic() {
    musicBus = Audio::AudioSystem::GetBus(MusicBusPath);
    sfxBus = Audio::AudioSystem::GetBus(SFXBusPath);
    uiBus = Audio::AudioSystem::GetBus(UIBusPath);
    // PreInit runs once per run; a second boot stage must not leave a second menu music playing.
    if (!menuMusic.IsValid())
        menuMusic = Audio::AudioSystem::CreateInstance(MenuMusicPath);
    menuMusic.Start();
    // Has to follow the GetBus calls, because the volume setters skip a bus that is not valid.
    // This is where volumes chosen during loading take effect.
    LoadAudioSettings();
}

void AudioManager::CreateGameMusic() {
    if (gameMusic.IsValid())
        return;  // a second game stage keeps the music that exists, playing or not
    gameMusic = Audio::AudioSystem::CreateInstance(GameMusicPath);
    // Made before the world music is checked, so a missing world event does not cost the dialogue
    // its typing loop.
    textLoopMusic = Audio::AudioSystem::CreateInstance(TextLoopPath);
    if (!gameMusic.IsValid())
        return;
    // The order matters: the record exists and is attached before the callback is set, so even the
    // first notice finds it. Without world music no record is made, and Timeline() stays null.
    timelineInfo = std::make_unique<TimelineInfo>();
    gameMusic.SetUserData(timelineInfo.get());
    gameMusic.SetCallback(&AudioManager::MusicCallback,
                          Audio::TimelineKind::Marker | Audio::TimelineKind::Beat);
}

// May run on the middleware's own thread: it touches only the record handed over as user data.
Audio::Result AudioManager::MusicCallback(Audio::TimelineKind kind, Audio::EventInstance instance,
                                          const Audio::TimelineNotice& notice) {
    std::any data;
    if (const Audio::Result result = instance.GetUserData(&data); result != Audio::Result::Ok) {
        Platform::Log::Error("Timeline Callback error: {}", Audio::ResultName(result));
        return Audio::Result::Ok;
    }
    // The pointer form of any_cast returns null on an empty or different type instead of throwing.
    // The type must match exactly what CreateGameMusic stored, a plain TimelineInfo*; storing a
    // pointer to const, for example, would make every notice be ignored.
    TimelineInfo* const* info = std::any_cast<TimelineInfo*>(&data);
    if (!info || !*info)
        return Audio::Result::Ok;
    // Only the part of the notice that belongs to its kind is read: a beat in bar 5 sets
    // currentMusicBar to 5 and leaves lastMarker as it was.
    if (kind == Audio::TimelineKind::Marker) {
        (*info)->lastMarker = notice.Marker.Name;
        Platform::Log::Warning("Marker detected {}", Platform::Log::OneLine(notice.Marker.Name));
    } else if (kind == Audio::TimelineKind::Beat) {
        (*info)->currentMusicBar = notice.Beat.Bar;
    }
    return Audio::Result::Ok;
}

// Does not wait for the banks. listener_ is set only on success, so a later PreInit tries again
// after a failed instantiation but does not add a second listener beside an existing one.
void AudioManager::CreateListener() {
    if (listener_)
        return;
    // A template already registered at this address wins; the stock one only fills the gap.
    if (!Platform::Templates::Has(audioListenerTemplate))
        Audio::RegisterListenerTemplate(audioListenerTemplate);
    Platform::GameObject* object = Platform::Templates::Instantiate(audioListenerTemplate);
    if (!object)
        return;  // Instantiate has said why
    Platform::DontDestroyOnLoad(*object);
    listener_ = object;
}

void AudioManager::StartGameMusic() {
    menuMusic.Stop(Audio::StopMode::AllowFadeOut);
    // Set before the start, so the music begins in its world state. A game that ended in
    // mid-battle leaves the parameter at 0, as EndGameMusic does not reset it.
    gameMusic.SetParameterByName(MusicControl, 1.0f);
    gameMusic.Start();
}

// Changes only the parameter; the world music instance is neither stopped nor started again, and
// EndBattleMusic sets the value back in the same way.
void AudioManager::StartBattleMusic() {
    gameMusic.SetParameterByName(MusicControl, 0.0f);
}

void AudioManager::EndBattleMusic() {
    gameMusic.SetParameterByName(MusicControl, 1.0f);
}

void AudioManager::EndGameMusic() {
    gameMusic.Stop(Audio::StopMode::AllowFadeOut);
    // Works on the same instance that StartGameMusic faded out, since instances are released only
    // in the destructor.
    menuMusic.Start();
}

void AudioManager::PlayTextLoop(bool shouldPlay) {
    if (shouldPlay)
        textLoopMusic.Start();
    else
        textLoopMusic.Stop(Audio::StopMode::AllowFadeOut);
}

// The common path of the sounds below. No instance is kept, so a sound started here cannot be
// stopped through this class.
void AudioManager::TryPlayOneShotAudio(std::string_view eventName) {
    Audio::AudioSystem::PlayOneShot(eventName, glm::vec3(0.0f));
}

void AudioManager::PlayQuestTransition(bool isOpen) {
    TryPlayOneShotAudio(isOpen ? AudioEventData::QuestOpen : AudioEventData::QuestClose);
}

void AudioManager::PlayQuestLeftTab() {
    TryPlayOneShotAudio(AudioEventData::LeftTabToggle);
}

void AudioManager::PlayInventoryTransition(bool isOpen) {
    TryPlayOneShotAudio(isOpen ? AudioEventData::InventoryOpen : AudioEventData::InventoryClose);
}

void AudioManager::PlayAlertBoxTransition(bool isOpen) {
    TryPlayOneShotAudio(isOpen ? AudioEventData::AlertBoxOpen : AudioEventData::AlertBoxClose);
}

void AudioManager::PlaySettingsTransition(bool /*isOpen*/) {
    TryPlayOneShotAudio(AudioEventData::SettingsClose);
}

void AudioManager::PlayMonsterManageTransition(bool isOpen) {
    TryPlayOneShotAudio(isOpen ? AudioEventData::MonsterManagementOpen
                               : AudioEventData::MonsterManagementClose);
}

void AudioManager::PlayTextBox(bool isOpen) {
    TryPlayOneShotAudio(isOpen ? AudioEventData::TextBoxOpen : AudioEventData::TextBoxClose);
}

void AudioManager::PlayClickSquad() {
    TryPlayOneShotAudio(AudioEventData::ClickSquad);
}

void AudioManager::PlayGameClick() {
    TryPlayOneShotAudio(AudioEventData::PlayButtonClick);
}

void AudioManager::PlayTabClick() {
    TryPlayOneShotAudio(AudioEventData::TabClick);
}

void AudioManager::PlayButtonClick() {
    TryPlayOneShotAudio(AudioEventData::ButtonClick);
}

void AudioManager::PlayCheckBox(bool isChecked) {
    TryPlayOneShotAudio(isChecked ? AudioEventData::CheckBoxChecked : AudioEventData::CheckBoxUnChecked);
}

void AudioManager::PlayDropdownClicked() {
    TryPlayOneShotAudio(AudioEventData::DropDownClicked);
}

void AudioManager::PlaySliderChanged() {
    TryPlayOneShotAudio(AudioEventData::SliderChanged);
}

void AudioManager::PlayAbilityClicked() {
    TryPlayOneShotAudio(AudioEventData::AbilityClicked);
}

void AudioManager::PlayCoins() {
    TryPlayOneShotAudio(AudioEventData::CoinsPickup);
}

void AudioManager::PlayFlower() {
    TryPlayOneShotAudio(AudioEventData::FlowerPickup);
}

void AudioManager::PlayLargeItem() {
    TryPlayOneShotAudio(AudioEventData::LargerItemPickup);
}

void AudioManager::PlayShopPurchase() {
    TryPlayOneShotAudio(AudioEventData::ShopPurchase);
}

// Changes the bus alone and does not write to the settings, so the next LoadAudioSettings replaces
// a value that was not stored there too.
void AudioManager::SetMusicVolume(float volume) {
    if (musicBus.IsValid())
        musicBus.SetVolume(volume);
}

void AudioManager::SetUIVolume(float volume) {
    if (uiBus.IsValid())
        uiBus.SetVolume(volume);
}

void AudioManager::SetSFXVolume(float volume) {
    if (sfxBus.IsValid())
        sfxBus.SetVolume(volume);
}

// May be called at any stage: without a settings manager the buses keep their volumes, and without
// buses each setter does nothing.
void AudioManager::LoadAudioSettings() {
    const SettingsManager* found = Shell::Settings();
    if (!found)
        return;
    const SettingsManager& settings = *found;
    SetMusicVolume(settings.MusicVolume());
    SetUIVolume(settings.UIVolume());
    SetSFXVolume(settings.SFXVolume());
}

}  // namespace Harrowlane::Core::Managers
