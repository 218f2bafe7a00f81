#include "shell/startup/ServerPanelUI.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Templates.h"

namespace Harrowlane::Core::UI {

using Platform::Log;

void ServerPanelUI::OnEnable() {
    if (Platform::UI::Button* close = CloseButton.Get())
        subscriptions_ += close->onClick.Subscribe([this] { Close(); });
}

void ServerPanelUI::OnDisable() {
    subscriptions_.Clear();
}

void ServerPanelUI::Open(const ServerList& servers, const ServerWidgetUI::SelectCallback& onSelected) {
    // Every earlier row goes, also those of a panel closed since (hidden, so not active): a reopened
    // list holds exactly the servers it is given.
    if (Container)
        for (ServerWidgetUI* row : Container->GetGameObject().GetComponentsInChildren<ServerWidgetUI>(true))
            Platform::Destroy(row->GetGameObject());
    GetGameObject().SetActive(true);
    for (const auto& server : servers) {
        if (!server)
            continue;
        const std::string name = Log::OneLine(server->Info.Name);
        for (const double sample : server->Times)
            Log::Info("time: {} => {} ms", name, ServerWidgetUI::WholeMilliseconds(sample));
        Log::Info("{} => {} ms", name, ServerWidgetUI::WholeMilliseconds(server->PingTime));
        if (!Container)
            continue;
        Platform::GameObject* row =
            Platform::Templates::Instantiate(ServerWidgetTemplate, Container->GetGameObject().GetTransform());
        if (!row)
            continue;
        // The row was placed on its Transform: the layout has to look again.
        Platform::UI::MarkLayoutChanged();
        if (auto* widget = row->GetComponent<ServerWidgetUI>())
            widget->Init(server, onSelected);
        else
            Log::Warning("The server row template \"{}\" has no ServerWidgetUI", ServerWidgetTemplate);
    }
}

void ServerPanelUI::Close() {
    GetGameObject().SetActive(false);
}

}  // namespace Harrowlane::Core::UI
