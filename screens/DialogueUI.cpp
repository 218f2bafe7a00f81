/*
 * Runs a conversation with a room's character, from the request for its first page to the closing
 * of the box. StartDialogue sets the state and sends the request; pages come back through the data
 * store's OnNpcDialog, and ShowLine walks their lines, typing each one in a coroutine while its
 * tags and events take effect. A tap or key goes through FetchNextLine, which finishes the typing,
 * waits for an answer or moves on. At the end of a page ShowOptions puts up the answers and
 * ChoiceCR sends the chosen one, or, without options, EndDialogue closes the box. The flags
 * active_, typing_, waitForOptionSelection_ and chosen_ decide what an input may do, and Clear
 * resets them together.
 */
#include "screens/DialogueUI.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "backend/data/GetNpcDialog.h"
#include "backend/data/SelectDialogOption.h"
#include "backend/data/UpdateNpc.h"
#include "backend/net/Server.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"
#include "platform/engine/Utf8.h"
#include "platform/ui/ContentSizeFitter.h"
#include "shell/Shell.h"
#include "shell/data/SceneData.h"
#include "shell/managers/AudioManager.h"
#include "shell/managers/GameManager.h"
#include "shell/managers/SceneManager.h"
#include "shell/managers/UIManager.h"
#include "world/control/ExampleCharacterCamera.h"
#include "world/room/PlayerController.h"
#include "world/room/Room.h"

namespace D = Backend::Gloamkin::Data;
namespace Shell = Harrowlane::Core::Shell;
using Platform::Log;

namespace {

// Keeps empty parts, so n separators give n + 1 parts: "a,,b" gives "a", "", "b", and an empty
// text gives one empty part. Callers rely on this when they check the number of parts.
std::vector<std::string> Split(std::string_view text, char at) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t i = text.find(at); i != std::string_view::npos; i = text.find(at, from)) {
        parts.emplace_back(text.substr(from, i - from));
        from = i + 1;
    }
    parts.emplace_back(text.substr(from));
    return parts;
}

// Null as soon as one link is absent: the game manager, a local PlayerController, its player or
// the camera. Callers skip the zoom then.
ExampleCharacterCamera* FollowCamera() {
    auto* game = Harrowlane::Core::Managers::GameManager::Find();
    auto* local = game ? dynamic_cast<::PlayerController*>(game->PlayerController()) : nullptr;
    return local && local->examplePlayer ? local->examplePlayer->CharacterCamera.Get() : nullptr;
}

void TextLoop(bool play) {
    if (auto* audio = Shell::Audio())
        audio->PlayTextLoop(play);
}

void Click() {
    if (auto* audio = Shell::Audio())
        audio->PlayButtonClick();
}

void SetActive(const Platform::Ref<Platform::GameObject>& object, bool active) {
    if (Platform::GameObject* o = object.Get())
        o->SetActive(active);
}

// Without a connection the record is dropped with a warning; it is not queued for later.
template <class T>
void Send(const T& record) {
    if (Backend::Net::SocketClient* socket = Backend::Server::Socket())
        socket->Send(record);
    else
        Log::Warning("No game-server connection: {} is not sent", T::FullName);
}

// The typed frame: the first `typed` code points, then the rest laid out but invisible.
std::string Typed(std::string_view text, std::size_t typed) {
    // Counting code points keeps a multi-byte letter whole: for "né!" and 2 typed, shown is 3
    // bytes long and the rest starts at byte 3.
    const std::string_view shown = Platform::Utf8::FirstCodePoints(text, typed);
    std::string out(shown);
    out += DialogueUI::Invisible;
    out += text.substr(shown.size());
    return out;
}

// The shop overlay over the world. While it is not in the content (or fails to load), the world is not
// left covered: the camera and the HUD's drag would stay locked with nothing on screen.
Platform::Routine OpenShopCR() {
    const std::string store(Harrowlane::Core::Data::SceneData::STORE);
    auto* scenes = Shell::Scenes();
    // Set before the load starts and taken back below if the scene is not loaded afterwards, which
    // also covers a missing scene manager.
    if (auto* ui = Shell::WorldUI())
        ui->OverlayUI(true);
    if (scenes)
        co_await scenes->LoadOverlaySceneCR(store, 0);
    if (Platform::SceneManager::GetSceneByName(store).IsLoaded())
        co_return;
    Log::Warning("The shop did not open; the world stays in play");
    if (auto* ui = Shell::WorldUI())
        ui->OverlayUI(false);
}

}  // namespace

// The tag keys and what each does, with the character id and name of "mood", "emotion" and "animation"
// split from the value.
struct DialogueTags {
    using Handler = void (*)(DialogueUI&, const std::string& tag, const std::string& value);

    // Built once, on first use. Keys match exactly, case included: "SHOP" finds its handler,
    // "shop" does not.
    static const std::unordered_map<std::string, Handler>& Table() {
        static const std::unordered_map<std::string, Handler> table{
            {"hint", &Hint},           {"mood", &Mood},         {"emotion", &Emotion},
            {"animation", &Animation}, {"cutscene", &Cutscene}, {"SHOP", &Shop},
        };
        return table;
    }

    // Remembers whom ReleaseEmoted must stop later; an id named by several tags of a line is kept
    // once.
    static void Register(DialogueUI& box, const std::string& id) {
        if (std::ranges::find(box.currentEmotedNPCs_, id) == box.currentEmotedNPCs_.end())
            box.currentEmotedNPCs_.push_back(id);
    }
    static void Hint(DialogueUI&, const std::string&, const std::string& value) {
        Log::Info("Display hint :{}", Log::OneLine(value));
    }
    static void Cutscene(DialogueUI&, const std::string&, const std::string& value) {
        Log::Info("Display cutscene {}", Log::OneLine(value));
    }
    static void Mood(DialogueUI& box, const std::string&, const std::string& value) {
        Log::Info("Display mood animation {}", Log::OneLine(value));
        // "innkeeper,happy" gives the character id and the mood. ParseTags has already removed the
        // spaces, so the parts need no trimming.
        const auto parts = Split(value, ',');
        if (parts.size() != 2)
            return;
        if (Test::Room* room = Test::Room::Current())
            room->ShowEmotion(parts[0], parts[1]);
        Register(box, parts[0]);
    }
    static void Emotion(DialogueUI& box, const std::string& tag, const std::string& value) {
        const auto parts = Split(value, ',');
        if (parts.size() != 2) {
            Log::Warning("Emotion Tag not proper {}", Log::OneLine(tag));
            return;
        }
        Log::Info("Display emotion {} for {}", Log::OneLine(parts[0]), Log::OneLine(parts[1]));
        Register(box, parts[0]);
    }
    static void Animation(DialogueUI& box, const std::string& tag, const std::string& value) {
        const auto parts = Split(value, ',');
        if (parts.size() != 2) {
            Log::Warning("animation  Tag not proper {}", Log::OneLine(tag));
            return;
        }
        Log::Info("Display animation  {} for {}", Log::OneLine(parts[0]), Log::OneLine(parts[1]));
        if (Test::Room* room = Test::Room::Current())
            room->ShowAnimation(parts[0], parts[1]);
        Register(box, parts[0]);
    }
    static void Shop(DialogueUI&, const std::string&, const std::string& value) {
        // "SHOP:" names no shop: nothing to open.
        if (value.empty()) {
            Log::Warning("Shop tag without a shop id: no shop opens");
            return;
        }
        Log::Info("Open shop:  {}", Log::OneLine(value));
        // Only notes the shop. EndDialogue opens it once the box is closed; with several shop tags
        // in a dialogue the last one counts.
        if (Backend::DataStore* store = Backend::Server::Store())
            store->OpenShopId = value;
    }
};

// Pages are heard whenever the component is enabled, even with no dialogue running; OnNpcDialog
// sorts those out by active_.
void DialogueUI::OnEnable() {
    if (Platform::UI::Button* button = DialogueMsgButton.Get())
        subscriptions_ += button->onClick.Subscribe([this] { FetchNextLine(); });
    if (Backend::DataStore* store = Backend::Server::Store())
        subscriptions_ += store->OnNpcDialog.Subscribe(
            [this](const std::shared_ptr<D::NpcDialog>& dialog) { OnNpcDialog(dialog); });
}

// The keys do the same as a tap on the box. No check for a running dialogue is needed here, as
// FetchNextLine makes it.
void DialogueUI::Update() {
    using Platform::Input;
    using Platform::KeyCode;
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter) ||
        Input::GetKeyDown(KeyCode::Space))
        FetchNextLine();
}

std::string DialogueUI::NpcId() const {
    return npc_ ? npc_->Config.Id : std::string();
}

// False without a character, so it has to be read before Clear drops npc_.
bool DialogueUI::IsSilent() const {
    return npc_ && npc_->Config.IsSilent;
}

// The name frame is left out because its visibility depends on each line; ShowText sets it.
void DialogueUI::Show(bool box) {
    if (Platform::UI::Button* button = DialogueMsgButton.Get())
        button->GetGameObject().SetActive(box);
    SetActive(ChoicePanel, box);
}

void DialogueUI::SetText(std::string text) {
    if (Platform::UI::Text* label = DialogText.Get())
        label->SetText(std::move(text));
}

void DialogueUI::StartDialogue(Harrowlane::Core::Managers::NpcControl& control) {
    auto* npc = dynamic_cast<Level::Npc*>(&control);
    if (!npc) {
        // Nothing to talk to: give the player back the HUD and movement the UI manager took.
        Log::Warning("A dialogue opens only with a room's character; it ends at once");
        if (auto* ui = Shell::WorldUI())
            ui->EndDialouge();
        return;
    }
    // Set before the IsSilent and NpcId calls below, which read it.
    npc_ = npc;
    if (Platform::UI::Text* name = NpcName.Get())
        name->SetText({});
    SetText({});
    waitForOptionSelection_ = false;
    chosen_ = false;
    // Has to be true before the request goes out, or OnNpcDialog would drop the reply.
    active_ = true;
    // The shop id outlives a dialogue in the data store; without this reset, one left from an
    // earlier talk would open a shop at the end of this one.
    if (Backend::DataStore* store = Backend::Server::Store())
        store->OpenShopId.reset();
    // For a silent character the box and its sound are left out, but the page is still requested
    // and the events of its lines still run.
    if (!IsSilent()) {
        SetActive(NpcNameContainer, false);
        Show(true);
        if (auto* audio = Shell::Audio())
            audio->PlayTextBox(true);
    }
    const std::string id = NpcId();
    if (Test::Room* room = Test::Room::Current()) {
        room->CacheNPCs();
        room->NPCLookAtPlayer(id);
    }
    D::GetNpcDialog request;
    request.NpcId = id;
    request.HasStarted = true;
    Send(request);
    if (ExampleCharacterCamera* camera = FollowCamera())
        camera->SetCameraZoomDialogue();
}

void DialogueUI::OnNpcDialog(const std::shared_ptr<D::NpcDialog>& dialog) {
    if (!dialog)
        return;
    Log::Info("dialog: lines: {}, options: {}", dialog->Lines.size(),
              dialog->Options.empty() ? std::string() : std::to_string(dialog->Options.size()));
    if (!active_) {
        Log::Info("No dialogue runs: the page is dropped");
        return;
    }
    // A choice still fading answered the page before; this one is what the player sees next.
    if (choiceCR_)
        choiceCR_.Stop();
    // Sharing ownership keeps the lines alive while they are stepped through, until the next page
    // or Clear.
    npcDialog_ = dialog;
    currentLine_ = 0;
    ShowLine();
}

// Shows the current line and stops there if it has text. A blank line still runs its events and is
// then passed over: with "Hello" and "" on a page, the tap after "Hello" runs the second line's
// events and goes straight on to the options, or ends the dialogue if there are none.
void DialogueUI::ShowLine() {
    // The loop can end the dialogue (a page without options), which drops the page.
    while (npcDialog_) {
        const auto& lines = npcDialog_->Lines;
        // Null past the last line. A null entry in the list reads the same way, so it ends the
        // page even if lines follow it.
        const D::DialogLine* line = currentLine_ >= 0 && static_cast<std::size_t>(currentLine_) < lines.size()
                                        ? lines[static_cast<std::size_t>(currentLine_)].get()
                                        : nullptr;
        ShowText(line);
        if (line)
            ExecuteEvents(*line);
        if (!line)
            break;
        if (!Platform::Utf8::IsBlank(line->Text.value_or(std::string())))
            return;
        ++currentLine_;
    }
    // Checked again because the page may have been dropped inside the loop.
    if (!npcDialog_)
        return;
    if (!npcDialog_->Options.empty())
        ShowOptions(npcDialog_->Options);
    else
        EndDialogue();
}

void DialogueUI::ShowText(const D::DialogLine* line) {
    if (!line) {
        SetText(std::string(Ellipsis));
        return;
    }
    const std::string text = line->Text.value_or(std::string());
    // "Mira: Hello" puts "Mira" in the name frame and types " Hello", whose leading space
    // AnimateTextCR trims. A line without a colon has no speaker, so the frame is hidden.
    const auto parts = Split(text, ':');
    std::string typed = text;
    if (parts.size() >= 2) {
        // Any prefix that contains "hint", in any ASCII case, marks a hint rather than a speaker;
        // the prefix itself is not shown.
        if (Platform::Utf8::AsciiLower(parts[0]).find("hint") != std::string::npos) {
            SetActive(NpcNameContainer, false);
        } else {
            if (Platform::UI::Text* name = NpcName.Get())
                name->SetText(std::string(Platform::Utf8::Trim(parts[0])));
            SetActive(NpcNameContainer, true);
        }
        typed = parts[1];
    } else {
        SetActive(NpcNameContainer, false);
    }
    AnimateText(std::move(typed), line->Tags);
}

void DialogueUI::AnimateText(std::string text, std::vector<std::string> tags) {
    // The interrupted line's characters are released before the new coroutine starts, because
    // ParseTags clears the list and their ids would be lost.
    if (animateTextCR_) {
        animateTextCR_.Stop();
        animateTextCR_ = {};
        ReleaseEmoted();
    }
    // Set before the coroutine starts, so that EndTyping has the last word even on a line that
    // ends at once.
    typing_ = true;
    animateTextCR_ = StartCoroutine(AnimateTextCR(this, std::move(text), std::move(tags)));
}

// Text and tags are taken by value because the coroutine uses them across waits, after the caller
// has returned. The box is held by handle and checked after each wait, since it may be destroyed
// in between.
Platform::Routine DialogueUI::AnimateTextCR(Platform::Ref<DialogueUI> self, std::string text,
                                            std::vector<std::string> tags) {
    TextLoop(true);
    text = std::string(Platform::Utf8::Trim(text));
    // Comes before the empty-text exit, so the tags of a line without text are handled too.
    if (!tags.empty())
        self->ParseTags(tags);
    if (text.empty()) {
        self->EndTyping(std::string(Ellipsis));
        co_return;
    }
    // Stored before the first wait: this is what FetchNextLine shows when the player cuts the
    // typing short.
    self->tempAnimatedText_ = text;
    const std::size_t length = Platform::Utf8::CodePoints(text);
    const double delay = self->textTimeDelay;
    // An animation type that matches neither branch shows the whole line at once.
    if (self->textAnimationType == AnimationType::LetterByLetter) {
        for (std::size_t i = 0; i < length; ++i) {
            self->SetText(Typed(text, i + 1));
            co_await Platform::WaitForSeconds(delay);
            if (!self)
                co_return;
        }
    } else if (self->textAnimationType == AnimationType::OneWord_Sentence) {
        // The first word, letter by letter (at most MaxTypedWord letters), then the whole line.
        const std::size_t space = text.find(' ');
        // Without a space the count is 0, so nothing is typed and the line appears whole. "Hello
        // there" has its space at byte 5 and gives 5, which MaxTypedWord may lower.
        const std::size_t word = space == std::string::npos
                                     ? 0
                                     : Platform::Utf8::CodePoints(std::string_view(text).substr(0, space));
        const std::size_t limit = std::min({word, MaxTypedWord, length});
        for (std::size_t i = 0; i < limit; ++i) {
            self->SetText(Typed(text, i + 1));
            const std::size_t next = Platform::Utf8::FirstCodePoints(text, i + 1).size();
            // No wait after the word's last letter, as the full line follows directly: "Hi there"
            // shows "H", waits once, shows "Hi" and then everything.
            if (next < text.size() && text[next] == ' ')
                continue;
            co_await Platform::WaitForSeconds(delay);
            if (!self)
                co_return;
        }
    }
    self->EndTyping(text);
}

// The common end of typing, whether the coroutine ran out or the player skipped it. Setting the
// plain text also removes the invisible marker, and the emptied handle tells AnimateText that
// there is nothing left to interrupt.
void DialogueUI::EndTyping(const std::string& shown) {
    SetText(shown);
    typing_ = false;
    animateTextCR_ = {};
    TextLoop(false);
    ReleaseEmoted();
}

// Stops both emotion and animation for each registered character, whichever tag registered it.
void DialogueUI::ReleaseEmoted() {
    Test::Room* room = Test::Room::Current();
    for (const std::string& id : currentEmotedNPCs_)
        if (room) {
            room->StopEmotion(id);
            room->StopAnimation(id);
        }
}

void DialogueUI::ParseTags(const std::vector<std::string>& tags) {
    currentEmotedNPCs_.clear();
    for (const std::string& tag : tags) {
        Log::Info("tag: {}", Log::OneLine(tag));
        std::string bare = tag;
        // Spaces go from the whole tag, inside the value too: "mood: innkeeper, happy" becomes
        // "mood:innkeeper,happy".
        std::erase_if(bare, [](char c) { return c == ' ' || c == '\n' || c == '\r'; });
        const auto parts = Split(bare, ':');
        // "SHOP:" still gives two parts, the second empty, and reaches its handler; a second colon
        // makes three and the tag is refused.
        if (parts.size() != 2) {
            Log::Warning("Tag not proper {}", Log::OneLine(tag));
            continue;
        }
        const auto& table = DialogueTags::Table();
        // An unknown key is passed over; only the log line above shows it. Handlers get the
        // original tag for their messages and the stripped value to work with.
        if (auto it = table.find(parts[0]); it != table.end())
            it->second(*this, tag, parts[1]);
    }
}

// Runs each time ShowLine reaches the line, blank or not. Within one event the order is fixed:
// quest, room, item, then the characters; absent parts and null entries are skipped.
void DialogueUI::ExecuteEvents(const D::DialogLine& line) {
    for (const auto& event : line.Events) {
        if (!event)
            continue;
        if (event->StartQuest)
            Backend::Server::RaiseEvent(*event->StartQuest);
        if (event->ChangeRoom)
            Backend::Server::RaiseEvent(*event->ChangeRoom);
        if (event->UpdateItem)
            Backend::Server::RaiseEvent(*event->UpdateItem);
        for (const auto& npc : event->UpdateNpcs)
            if (npc)
                Backend::Server::RaiseEvent(D::UpdateNpc(npc));
    }
}

// Only active children count, which leaves out the answers that ShowOptions has switched off but
// that are not destroyed yet.
std::vector<Backend::DialogButton*> DialogueUI::AnswerButtons() const {
    std::vector<Backend::DialogButton*> buttons;
    Platform::UI::RectTransform* panel = ChoicePanelRect.Get();
    if (!panel)
        return buttons;
    for (Platform::Transform* child : panel->GetGameObject().GetTransform().Children())
        if (child->GetGameObject().ActiveSelf())
            if (auto* button = child->GetGameObject().GetComponent<Backend::DialogButton>())
                buttons.push_back(button);
    return buttons;
}

// Replaces the current answers. ChoiceCR also calls it with an empty list, to remove the buttons
// and end the waiting.
void DialogueUI::ShowOptions(const std::vector<std::string>& options) {
    Log::Warning("Show options");
    for (Backend::DialogButton* button : AnswerButtons()) {
        // Out of the stack at once (a destroyed object stays a child until the end of the frame).
        button->GetGameObject().SetActive(false);
        Platform::Destroy(button->GetGameObject());
    }
    chosen_ = false;
    if (options.empty()) {
        waitForOptionSelection_ = false;
        return;
    }
    waitForOptionSelection_ = true;
    Platform::UI::RectTransform* panel = ChoicePanelRect.Get();
    if (!panel || DialogButtonTemplate.empty()) {
        Log::Warning("The dialogue box has no answer buttons to show");
        return;
    }
    for (std::size_t i = 0; i < options.size(); ++i) {
        Platform::GameObject* widget =
            Platform::Templates::Instantiate(DialogButtonTemplate, panel->GetGameObject().GetTransform());
        auto* button = widget ? widget->GetComponent<Backend::DialogButton>() : nullptr;
        if (!button)
            continue;
        widget->SetName("DialogOption" + std::to_string(i));
        // The index is the option's place in the page, and it is what the server gets back. A
        // button that could not be made leaves a gap, so the others keep their own numbers.
        button->Init(static_cast<std::int32_t>(i), options[i]);
        // DialogButton reads the callback at click time, so it can be set after the button is
        // made.
        button->OnSelected = [this](std::int32_t index) { OnOptionSelected(index); };
    }
    // Twice: an answer's own size may only settle once the stack around it has.
    Platform::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*panel);
    Platform::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*panel);
}

void DialogueUI::OnOptionSelected(std::int32_t index) {
    // One choice per set of answers: a second tap during the fade would answer a page not yet seen.
    if (chosen_ || !waitForOptionSelection_)
        return;
    chosen_ = true;
    choiceCR_ = StartCoroutine(ChoiceCR(this, index));
    Click();
}

Platform::Routine DialogueUI::ChoiceCR(Platform::Ref<DialogueUI> self, std::int32_t index) {
    // Handles, because a button may be destroyed while the fade waits between frames.
    std::vector<Platform::Ref<Backend::DialogButton>> buttons;
    for (Backend::DialogButton* button : self->AnswerButtons())
        buttons.emplace_back(button);
    const float fade = self->choiceFadeTime;
    // With a fade of 0.5 s and frames of 0.25 s the other answers get alpha 1 and 0.5; the loop
    // then ends and Hide sets 0. A fade of 0 skips the loop, so elapsed / fade never divides by
    // zero.
    for (float elapsed = 0.0f; elapsed < fade;) {
        const float alpha = 1.0f - std::clamp(elapsed / fade, 0.0f, 1.0f);
        for (auto& button : buttons)
            if (button && button->Index != index)
                button->SetAlpha(alpha);
        elapsed += Platform::Time::deltaTime();
        co_await Platform::NextFrame{};
        if (!self)
            co_return;
    }
    for (auto& button : buttons) {
        if (!button)
            continue;
        // The chosen answer only loses its input and stays visible through the hold, so the player
        // sees what was picked.
        if (button->Index == index)
            button->Disable();
        else
            button->Hide();
    }
    co_await Platform::WaitForSeconds(self->choiceHoldDelay);
    if (!self)
        co_return;
    D::SelectDialogOption choice;
    // npc_ still names the character here, because Clear stops this coroutine when it drops npc_.
    choice.NpcId = self->NpcId();
    choice.Index = index;
    Send(choice);
    // Emptied by hand, so that OnNpcDialog finds no fade to stop when the next page arrives.
    self->choiceCR_ = {};
    self->ShowOptions({});
    self->SetText({});
}

void DialogueUI::FetchNextLine() {
    if (!active_)
        return;
    // Typing is checked first: one tap completes the line, and only the next one moves on. The
    // coroutine is stopped before EndTyping, which empties its handle.
    if (typing_) {
        if (animateTextCR_)
            animateTextCR_.Stop();
        EndTyping(tempAnimatedText_);
        return;
    }
    if (waitForOptionSelection_) {
        Log::Warning("Waiting for options to be selected");
        return;
    }
    // No page has arrived yet, so a tap at this point leaves the dialogue.
    if (!npcDialog_) {
        EndDialogue();
        return;
    }
    ++currentLine_;
    ShowLine();
    Click();
}

void DialogueUI::EndDialogue() {
    // Both are read before Clear, which forgets the character they come from.
    const std::string id = NpcId();
    const bool silent = IsSilent();
    if (Test::Room* room = Test::Room::Current())
        room->NPCResetRotation(id);
    if (!silent)
        if (auto* audio = Shell::Audio())
            audio->PlayTextBox(false);
    Clear();
    auto* ui = Shell::WorldUI();
    if (ui)
        ui->EndDialouge();
    if (ExampleCharacterCamera* camera = FollowCamera())
        camera->ClearCameraZoomDistance();
    Backend::DataStore* store = Backend::Server::Store();
    // Comes last, after EndDialouge, so that the overlay is switched on for the shop when the
    // dialogue has already given the world back. The coroutine is run through the shell, not on
    // this component.
    if (store && store->OpenShopId)
        Shell::RunOnGame(OpenShopCR());
}

// Brings the box back to its idle state. Hiding the parts and stopping the sound make it usable at
// whatever point the dialogue ends.
void DialogueUI::Clear() {
    waitForOptionSelection_ = false;
    chosen_ = false;
    npc_ = nullptr;
    // An empty page is also how ShowLine's loop learns that the dialogue is over.
    npcDialog_.reset();
    active_ = false;
    if (animateTextCR_)
        animateTextCR_.Stop();
    animateTextCR_ = {};
    // A choice still fading or held is given up here and is not sent.
    if (choiceCR_)
        choiceCR_.Stop();
    choiceCR_ = {};
    typing_ = false;
    tempAnimatedText_.clear();
    SetActive(NpcNameContainer, false);
    Show(false);
    // A stopped typing coroutine does not reach EndTyping, so its sound loop has to be ended here.
    TextLoop(false);
}
