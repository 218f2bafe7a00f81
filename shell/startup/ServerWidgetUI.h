#pragma once
// One row of the server list: the server's name, its players out of its capacity, and its latency, with
// a button that picks it. The panel makes one per probed server from the row template and calls Init.
//
//   auto* row = Templates::Instantiate(ServerWidgetUI::TemplateAddress, container)
//                   ->GetComponent<ServerWidgetUI>();
//   row->Init(probe, [](const std::shared_ptr<Backend::ServerPing>& picked) { ... });
//
// A full server (players at or above capacity) and one that answered no probe (latency above
// UnreachableMs; each missing sample counts 10000 ms) cannot be picked: the button is not interactable.
// The button is bound while the row is enabled; a click picks the entry of the latest Init.
// A row of exactly UnreachableMs stays selectable. Init again replaces the entry and the callback; the
// row holds its entry, so a list that is fetched again meanwhile does not change what a click picks.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "backend/net/ServerPing.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Harrowlane::Core::UI {

class ServerWidgetUI : public Platform::Component {
public:
    using SelectCallback = std::function<void(const std::shared_ptr<Backend::ServerPing>&)>;

    // The row template's address (Templates).
    static constexpr std::string_view TemplateAddress = "UI/Menu/ServerWidget";
    static constexpr double UnreachableMs = 9900.0;

    std::string TypeName() const override { return "ServerWidgetUI"; }

    // Set by the row template.
    Platform::Ref<Platform::UI::Button> SelectButton;
    Platform::Ref<Platform::UI::Text> ServerName, Players, Ping;

    // Fills the texts and the button from the entry; a click then calls onSelected(server). A missing
    // entry shows an empty, unselectable row.
    void Init(std::shared_ptr<Backend::ServerPing> server, SelectCallback onSelected);

    // Whether a row of this entry can be picked.
    static bool IsSelectable(const Backend::ServerPing& server);
    // A latency as the list shows it: whole milliseconds, halves away from zero ("25 ms").
    static std::string PingText(double milliseconds);
    // The whole milliseconds of a latency, halves away from zero, as the list and its log show them.
    static std::string WholeMilliseconds(double milliseconds);

    // The row template: a button across the row with the three texts on it.
    static void Build(Platform::GameObject& root);
    // Registers Build at TemplateAddress (again, if already registered).
    static void Register();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Backend::ServerPing> server_;
    SelectCallback onSelected_;
    Platform::Subscriptions subscriptions_;
};

}  // namespace Harrowlane::Core::UI
