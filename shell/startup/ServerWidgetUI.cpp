#include "shell/startup/ServerWidgetUI.h"

#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "platform/engine/Templates.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "shell/ui/ScreenBuild.h"

namespace Harrowlane::Core::UI {

using Platform::UI::Button;
using Platform::UI::Image;
using Platform::UI::RectTransform;
using Platform::UI::Text;
using Platform::UI::TextAlignment;

void ServerWidgetUI::Init(std::shared_ptr<Backend::ServerPing> server, SelectCallback onSelected) {
    server_ = std::move(server);
    onSelected_ = std::move(onSelected);
    const Backend::ServerPing* entry = server_.get();
    if (ServerName)
        ServerName->SetText(entry ? entry->Info.DisplayName : std::string());
    if (Players)
        Players->SetText(entry ? fmt::format("{} / {}", entry->Info.Players, entry->Info.MaxPlayers)
                               : std::string());
    if (Ping)
        Ping->SetText(entry ? PingText(entry->PingTime) : std::string());
    if (SelectButton)
        SelectButton->interactable = entry && IsSelectable(*entry);
}

void ServerWidgetUI::OnEnable() {
    if (Button* select = SelectButton.Get())
        subscriptions_ += select->onClick.Subscribe([this] {
            if (server_ && onSelected_)
                onSelected_(server_);
        });
}

void ServerWidgetUI::OnDisable() {
    subscriptions_.Clear();
}

bool ServerWidgetUI::IsSelectable(const Backend::ServerPing& server) {
    return server.Info.Players < server.Info.MaxPlayers && !(server.PingTime > UnreachableMs);
}

std::string ServerWidgetUI::WholeMilliseconds(double milliseconds) {
    // std::round takes halves away from zero, as the list's number format does. A latency is never
    // negative or beyond a few tens of seconds; anything else is shown without a cast that could overflow.
    if (!std::isfinite(milliseconds) || std::fabs(milliseconds) > 1e15)
        return fmt::format("{}", milliseconds);
    const double whole = std::round(milliseconds);
    return fmt::format("{}", static_cast<long long>(whole));
}

std::string ServerWidgetUI::PingText(double milliseconds) {
    return WholeMilliseconds(milliseconds) + " ms";
}

namespace {

// A tap on a text belongs to the row's button below it.
Text& RowLabel(const char* name, RectTransform& row, float x, float width, TextAlignment alignment) {
    return ScreenBuild::Label(ScreenBuild::Placed(name, row, {0.0f, 0.5f}, {x, 0.0f}, {width, 64.0f}), 36.0f,
                              alignment);
}

}  // namespace

void ServerWidgetUI::Build(Platform::GameObject& root) {
    root.SetName("ServerWidget");
    RectTransform& row = RectTransform::Of(root);
    row.SetSizeDelta({1200.0f, 88.0f});
    Image& face = ScreenBuild::TapTarget(row, {0.18f, 0.2f, 0.26f, 1.0f});
    Button& button = root.AddComponent<Button>();
    button.targetGraphic = face;
    auto& widget = root.AddComponent<ServerWidgetUI>();
    widget.SelectButton = button;
    widget.ServerName = RowLabel("ServerName", row, 32.0f, 620.0f, TextAlignment::Left);
    widget.Players = RowLabel("Players", row, 680.0f, 260.0f, TextAlignment::Center);
    widget.Ping = RowLabel("Ping", row, 960.0f, 210.0f, TextAlignment::Right);
}

void ServerWidgetUI::Register() {
    Platform::Templates::Register(std::string(TemplateAddress), &Build);
}

}  // namespace Harrowlane::Core::UI
