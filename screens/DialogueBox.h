#pragma once
// The dialogue box's part of the "ingame" overlay, built onto its canvas, and the answer template.
//
// Layout, at 1920 x 1080, in front of the HUD:
//   DialogueBox          stretched, no picture of its own (taps pass), carries DialogueUI
//     DialogueMsgButton  bottom centre, 1500 x 260 (x 210..1710, y 40..300): the text box, tapped to go on
//       DialogText       the line, 40 points, top left
//     NpcNameContainer   the speaker's frame on the box's top-left edge (x 210..590, y 300..372)
//       NpcName
//     ChoicePanel        right, above the box (x 1110..1710, y 320..760): the answers, stacked from the
//                        bottom up (DialogButton template "DialogOption<i>", 600 x 90)
// Everything but the root hidden until a dialogue opens.
#include <string_view>

#include "platform/ui/RectTransform.h"

class DialogueUI;

struct DialogueBox {
    static constexpr std::string_view AnswerTemplate = "UI/HUD/DialogButton";

    static DialogueUI& Build(Platform::UI::RectTransform& canvas);
    static void RegisterTemplates();
};
