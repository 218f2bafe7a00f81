#pragma once
// The dialogue box of the "ingame" overlay: a conversation with a character of the room, which the game
// server leads page by page.
//
// StartDialogue (the UI manager has already switched the HUD, the interaction list and movement off)
// shows the box, turns the character to the player, zooms the follow camera in and sends GetNpcDialog.
// Each NpcDialog page that arrives while a dialogue runs is shown line by line: a line's text is
// "Speaker: text" (a speaker part containing "hint", in any case, hides the name frame) and is typed
// out by code points, either word-wise (the first word typed letter by letter, up to 10 letters, then the
// whole line) or letter by letter, textTimeDelay apart; its tags run before it types and its events are
// handed to Server::RaiseEvent as if the server had sent them. A confirm (a click on the text box, or
// Return, keypad Enter or Space) completes the typing, else moves to the next line; blank lines pass at
// once. After the last line the page's options come up as answer buttons; the first one clicked is the
// choice: the others fade out over choiceFadeTime, it stays for choiceHoldDelay, then SelectDialogOption
// goes out and the buttons go. Any further click on an answer does nothing until the next page or the
// end. A page without options ends the dialogue, and a shop tag ("SHOP:<id>") on its lines then opens
// the "Store" overlay with the data store's OpenShopId set. Nothing is sent when a dialogue ends.
//
// Tags, each "key:value" (spaces and line breaks ignored): "mood:<id>,<name>" and
// "animation:<id>,<name>" start a character's mood or animation while the line types ("player" is the
// local avatar), "emotion:<id>,<name>" registers the character only, "hint" and "cutscene" are logged,
// "SHOP" names the shop to open; other keys are ignored, and a malformed tag is a warning and skipped.
//
// A silent character's dialogue runs with the box hidden; keys still confirm. A confirm before the first
// page ends the dialogue. A page that comes while no dialogue runs is logged and dropped; the page's
// character id is not compared. The box subscribes to the data store's pages while it is enabled; its
// object stays active for the life of the overlay, its parts show and hide. Without a room, a camera, an
// audio manager or a socket, what they would do is skipped (the socket's absence is a warning).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backend/data/NpcDialog.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/DialogButton.h"
#include "shell/controls/DialogueUIControl.h"
#include "world/characters/Npc.h"

class DialogueUI : public Platform::Component, public Harrowlane::Core::Managers::DialogueUIControl {
public:
    enum class AnimationType { OneWord_Sentence = 0, LetterByLetter = 1 };

    std::string TypeName() const override { return "DialogueUI"; }

    // Scene references.
    Platform::Ref<Platform::UI::Button> DialogueMsgButton;
    Platform::Ref<Platform::GameObject> ChoicePanel;
    Platform::Ref<Platform::UI::RectTransform> ChoicePanelRect;
    std::string DialogButtonTemplate;  // the template address of one answer
    Platform::Ref<Platform::UI::Text> DialogText;
    Platform::Ref<Platform::UI::Text> NpcName;
    Platform::Ref<Platform::GameObject> NpcNameContainer;

    // Design values.
    AnimationType textAnimationType = AnimationType::OneWord_Sentence;
    float textTimeDelay = 0.05f;
    float choiceFadeTime = 0.5f;
    float choiceHoldDelay = 0.2f;

    // What the label shows for a line without text, and after the last line.
    static constexpr std::string_view Ellipsis = "...";
    // Hides the rest of a line being typed.
    static constexpr std::string_view Invisible = "<alpha=#00>";
    static constexpr std::size_t MaxTypedWord = 10;

    void Init() override {}
    void StartDialogue(Harrowlane::Core::Managers::NpcControl& npc) override;
    void EndDialogue();
    void Clear() override;

    Level::Npc* Npc() const { return npc_.Get(); }
    bool IsDialogueActive() const { return active_; }
    bool IsTyping() const { return typing_; }
    bool IsWaitingForOption() const { return waitForOptionSelection_; }
    // The page on screen, none before the first page of this dialogue.
    const std::shared_ptr<Backend::Gloamkin::Data::NpcDialog>& Page() const { return npcDialog_; }
    std::int32_t CurrentLine() const { return currentLine_; }
    // The characters the tags of the line typed last registered (released when its typing ended).
    const std::vector<std::string>& EmotedNpcs() const { return currentEmotedNPCs_; }

    // A confirm: the typing completes, else the next line.
    void FetchNextLine();

protected:
    void OnEnable() override;
    void OnDisable() override { subscriptions_.Clear(); }
    void Update() override;

private:
    void OnNpcDialog(const std::shared_ptr<Backend::Gloamkin::Data::NpcDialog>& dialog);
    void ShowLine();
    void ShowText(const Backend::Gloamkin::Data::DialogLine* line);
    void AnimateText(std::string text, std::vector<std::string> tags);
    static Platform::Routine AnimateTextCR(Platform::Ref<DialogueUI> self, std::string text,
                                           std::vector<std::string> tags);
    // The typing's end: the whole text, the loop sound off, the registered characters released.
    void EndTyping(const std::string& shown);
    void ReleaseEmoted();
    void ParseTags(const std::vector<std::string>& tags);
    static void ExecuteEvents(const Backend::Gloamkin::Data::DialogLine& line);
    void ShowOptions(const std::vector<std::string>& options);
    std::vector<Backend::DialogButton*> AnswerButtons() const;
    void OnOptionSelected(std::int32_t index);
    static Platform::Routine ChoiceCR(Platform::Ref<DialogueUI> self, std::int32_t index);
    void Show(bool box);
    void SetText(std::string text);
    std::string NpcId() const;
    bool IsSilent() const;

    Platform::Ref<Level::Npc> npc_;
    bool active_ = false;
    std::shared_ptr<Backend::Gloamkin::Data::NpcDialog> npcDialog_;
    std::int32_t currentLine_ = 0;
    bool waitForOptionSelection_ = false;
    // An answer was clicked on the options on screen: further clicks wait for the next options.
    bool chosen_ = false;
    bool typing_ = false;
    Platform::RoutineHandle animateTextCR_;
    Platform::RoutineHandle choiceCR_;
    std::string tempAnimatedText_;
    std::vector<std::string> currentEmotedNPCs_;
    Platform::Subscriptions subscriptions_;

    friend struct DialogueTags;
};
