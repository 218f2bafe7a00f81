#pragma once
// The server list of the main menu: a modal panel with one row per probed server, in list order, and a
// close button. Open replaces every row of an earlier opening (closed since or not) and shows the panel;
// Close hides it. The
// rows come from the template at ServerWidgetTemplate (ServerWidgetUI::Register), made under Container.
//
// Opening logs every probe sample and each server's latency, as the list shows them. A list that is
// not there yet (discovery still fetching it) opens an empty panel. Rows that cannot be made (the
// template is not registered) are skipped after the template layer's error line. The close button is
// bound while the panel shows (OnEnable to OnDisable).
#include <memory>
#include <string>
#include <vector>

#include "backend/net/ServerPing.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "shell/startup/ServerWidgetUI.h"

namespace Harrowlane::Core::UI {

class ServerPanelUI : public Platform::Component {
public:
    using ServerList = std::vector<std::shared_ptr<Backend::ServerPing>>;

    std::string TypeName() const override { return "ServerPanelUI"; }

    // Set by the scene builder.
    Platform::Ref<Platform::UI::Button> CloseButton;
    Platform::Ref<Platform::UI::RectTransform> Container;  // parent of the rows
    std::string ServerWidgetTemplate{ServerWidgetUI::TemplateAddress};

    void Open(const ServerList& servers, const ServerWidgetUI::SelectCallback& onSelected);
    void Close();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Subscriptions subscriptions_;
};

}  // namespace Harrowlane::Core::UI
