#include "screens/monsters/PotentialWidget.h"

#include "platform/engine/GameObject.h"
#include "screens/monsters/MonsterTexts.h"
#include "screens/monsters/MonsterWidget.h"

namespace Harrowlane::Core::UI {

namespace D = Backend::Gloamkin::Data;

void PotentialWidget::Show(const D::MonsterData& monster) {
    if (Dots.empty())
        for (Platform::UI::Image* image : GetGameObject().GetComponentsInChildren<Platform::UI::Image>(false))
            Dots.emplace_back(image);
    MonsterTexts::PaintDots(Dots, monster.Rank, On, Off);
    if (auto* level = LevelTxt.Get())
        level->SetText("Level  " + std::to_string(monster.Level()));
    if (containsStatBars)
        MonsterWidget::FillBars(monster, {HPTxt.Get(), SPTxt.Get(), XPTxt.Get(), HPFillImg.Get(),
                                          SPFillImg.Get(), XPFillImg.Get()});
    const struct {
        const char* name;
        std::int32_t value;
    } stats[] = {{"ATK", monster.ATK()}, {"DEF", monster.DEF()}, {"EM", monster.EM()}};
    for (std::size_t i = 0; i < StatWidgets.size() && i < 3; ++i) {
        if (auto* name = StatWidgets[i].StatName.Get())
            name->SetText(stats[i].name);
        if (auto* value = StatWidgets[i].StatValue.Get())
            value->SetText(std::to_string(stats[i].value));
    }
}

}  // namespace Harrowlane::Core::UI
