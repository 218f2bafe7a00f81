#pragma once
// The monster panels of the swap menu and the result screen: name and level, HP, stamina and experience
// bars with their numbers, the species' element; a fainted monster is drawn at 0.3 and not interactable.
// MonsterMinBtnUI adds a highlight and a button (a reserve monster to pick); MonsterDetailPanelUI is the
// larger panel of the selected reserve monster. Bars of a maximum of 0 (or an experience span of 0) show
// empty; no number that is not one reaches a text.
#include <memory>
#include <string>

#include "backend/data/MonsterData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class MonsterMinPanelUI : public Platform::Component {
public:
    std::string TypeName() const override { return "MonsterMinPanelUI"; }
    Platform::Ref<Platform::UI::Text> title, hpStat, stpStat, xpStat;
    Platform::Ref<Platform::UI::Image> hpFill, stpFill, xpFill, elementIndicator;
    Platform::Ref<Platform::UI::CanvasGroup> cg;
    std::shared_ptr<Backend::Gloamkin::Data::MonsterData> Data;

    void Init(std::shared_ptr<Backend::Gloamkin::Data::MonsterData> data);
};

class MonsterMinBtnUI : public MonsterMinPanelUI {
public:
    std::string TypeName() const override { return "MonsterMinBtnUI"; }
    Platform::Ref<Platform::GameObject> highlightImg;
    Platform::Ref<Platform::UI::Button> selectionBtn;

    void Highlight(bool enable);
    void SetEnable(bool enable);
    // The one click handler of the button (a later one replaces it).
    void OnClick(std::function<void()> handler);

private:
    Platform::Subscription click_;
};

class MonsterDetailPanelUI : public MonsterMinPanelUI {
public:
    std::string TypeName() const override { return "MonsterDetailPanelUI"; }
};
