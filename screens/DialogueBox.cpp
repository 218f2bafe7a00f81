/*
 * Builds the dialogue box's objects in code and wires them into the DialogueUI component that runs
 * them. Build puts that component on a stretched root, creates the message box, name frame and
 * choice panel under it, and hands over references to them. The answers are made later: DialogueUI
 * instantiates them by the name that RegisterTemplates ties to BuildAnswer, so registration has to
 * come before the first answers are shown.
 */
#include "screens/DialogueBox.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/ui/UI.h"
#include "screens/DialogButton.h"
#include "screens/DialogueUI.h"
#include "shell/ui/ScreenBuild.h"

namespace {

using namespace Platform;
using namespace Platform::UI;
using namespace Harrowlane::Core::UI::ScreenBuild;

constexpr Color kNameFrame{0.85f, 0.65f, 0.25f, 1.0f};

void BuildAnswer(GameObject& root) {
    root.SetName("DialogButton");
    RectTransform& rt = RectTransform::Of(root);
    rt.SetSizeDelta({600.0f, 90.0f});
    auto& answer = root.AddComponent<Backend::DialogButton>();
    answer.canvasGroup = root.AddComponent<CanvasGroup>();
    answer.Button = PushButton(rt);
    // Has to follow PushButton: nothing earlier in this function puts a Text under the root.
    answer.Text = root.GetComponentInChildren<Text>(true);
    if (Text* label = answer.Text.Get())
        label->fontSize = 34.0f;
}

}  // namespace

DialogueUI& DialogueBox::Build(RectTransform& canvas) {
    RectTransform& area = Stretched("DialogueBox", canvas);
    auto& box = area.GetGameObject().AddComponent<DialogueUI>();

    RectTransform& message =
        Placed("DialogueMsgButton", area, {0.5f, 0.0f}, {0.0f, 40.0f}, {1500.0f, 260.0f});
    Image& face = TapTarget(message, kWindow);
    Button& confirm = message.GetGameObject().AddComponent<Button>();
    confirm.targetGraphic = face;
    box.DialogueMsgButton = confirm;
    box.DialogText = Label(Placed("DialogText", message, {0.5f, 0.5f}, {0.0f, 0.0f}, {1420.0f, 200.0f}),
                           40.0f, TextAlignment::TopLeft);

    RectTransform& name = Placed("NpcNameContainer", area, {0.5f, 0.0f}, {-560.0f, 300.0f}, {380.0f, 72.0f});
    Picture(name, kNameFrame);
    box.NpcName = Label(Stretched("NpcName", name), 36.0f, TextAlignment::Center);
    box.NpcNameContainer = &name.GetGameObject();

    // The point serves as anchor and pivot: the right edge is 1920 - 210 = 1710, the left 1710 -
    // 600 = 1110.
    RectTransform& choices = Placed("ChoicePanel", area, {1.0f, 0.0f}, {-210.0f, 320.0f}, {600.0f, 440.0f});
    auto& stack = choices.GetGameObject().AddComponent<VerticalLayoutGroup>();
    stack.spacing = 12.0f;
    stack.childAlignment = TextAlignment::Bottom;
    box.ChoicePanel = &choices.GetGameObject();
    box.ChoicePanelRect = choices;
    box.DialogButtonTemplate = std::string(AnswerTemplate);

    // Only the parts are hidden; the root is left active, so DialogueUI keeps running.
    message.GetGameObject().SetActive(false);
    name.GetGameObject().SetActive(false);
    choices.GetGameObject().SetActive(false);
    return box;
}

void DialogueBox::RegisterTemplates() {
    Platform::Templates::Register(std::string(AnswerTemplate), &BuildAnswer);
}
