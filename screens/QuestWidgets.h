#pragma once
// The quest journal's three widgets.
//
// QuestListItem: one entry of the list, showing a quest's title; its button reports the entry while the
// widget is enabled (taken in OnEnable, dropped in OnDisable); Highlight and Selected show together while
// it is the selected entry.
// QuestRewardItem: one reward line, a title, an amount shown only from 2 up, and an icon loaded by address.
// QuestTaskItem: one objective line, "Done!" once the quest is finished, else the objective with its
// progress and the name of what it is about; a name the configuration lacks shows as the id itself.
#include <functional>
#include <memory>
#include <string>

#include "backend/data/QuestData.h"
#include "backend/data/QuestTask.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class QuestListItem : public Platform::Component {
public:
    using QuestPtr = std::shared_ptr<Backend::Gloamkin::Data::QuestData>;
    using Callback = std::function<void(QuestListItem&)>;

    std::string TypeName() const override { return "QuestListItem"; }

    Platform::Ref<Platform::UI::Text> Title;
    Platform::Ref<Platform::UI::Button> SelectButton;
    Platform::Ref<Platform::GameObject> Highlight, Selected;
    QuestPtr Data;

    void Init(QuestPtr data, Callback onSelected);
    void SetSelected(bool isSelected);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Callback onSelected_;
    Platform::Subscriptions subscriptions_;
};

class QuestRewardItem : public Platform::Component {
public:
    std::string TypeName() const override { return "QuestRewardItem"; }

    Platform::Ref<Platform::UI::Text> TitleText, AmountText;
    Platform::Ref<Platform::GameObject> Highlight;
    Platform::Ref<Platform::UI::Image> Icon;

    void Init(const std::string& title, int amount, const std::string& iconPath);
    void SetActive(bool isActive);
};

class QuestTaskItem : public Platform::Component {
public:
    std::string TypeName() const override { return "QuestTaskItem"; }

    Platform::Ref<Platform::UI::Text> Title;
    Platform::Ref<Platform::UI::Image> Icon;

    void Init(const Backend::Gloamkin::Data::QuestTask& questTask, bool isFinished);
    // The line an objective reads as; nothing for an objective of no kind (the label stays).
    static std::optional<std::string> Line(const Backend::Gloamkin::Data::QuestTask& questTask,
                                           bool isFinished);
};
