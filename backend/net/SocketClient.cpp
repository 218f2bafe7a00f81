#include "backend/net/SocketClient.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/net/Url.h"

namespace Backend::Net {

using Platform::Log;
using Platform::Net::WebSocket;
using Platform::Net::WebSocketState;

// The queue and the dispatcher exist from construction, so handlers registered before the component
// wakes are never lost.
SocketClient::SocketClient()
    : messages_(std::make_shared<Inbox>()), messageHandler_(std::make_unique<MessageHandler>()) {}

// Connections stop their network threads as they go; nothing they posted is delivered afterwards.
SocketClient::~SocketClient() = default;

void SocketClient::Connect(const std::string& url) {
    Log::Info("[WS] connect to url {}", Platform::Net::LoggableAddress(url));
    Log::Info("ws state: {}", ws_ ? Platform::Net::WebSocketStateName(ws_->GetState()) : "");
    if (ws_) {
        ws_->Close();
        retired_.push_back(std::move(ws_));
    }
    ws_ = std::make_unique<WebSocket>(url);
    Bind(*ws_);
    ws_->Connect();
}

void SocketClient::Disconnect() {
    if (ws_)
        ws_->Close();
}

bool SocketClient::IsConnected() const {
    return ws_ && ws_->GetState() == WebSocketState::Open;
}

void SocketClient::Send(std::vector<std::uint8_t> bytes) {
    if (ws_)
        ws_->Send(std::move(bytes));
}

void SocketClient::ResetEvents() {
    messageHandler_->Reset();
}

std::size_t SocketClient::QueuedCount() const {
    std::lock_guard lock(messages_->Mutex);
    return messages_->Frames.size();
}

std::optional<WebSocketState> SocketClient::State() const {
    if (!ws_)
        return std::nullopt;
    return ws_->GetState();
}

void SocketClient::Update() {
    Drain();
}

void SocketClient::OnDestroy() {
    // The backend object goes only when the game ends: say goodbye, so the server sees a normal close
    // (1000) and not a dropped link (1006). A server that is up answers at once; one that does not holds
    // the end for at most the close deadline. Nothing is reported: the end is posted to a frame that
    // will not deliver it to a component that is gone.
    if (ws_)
        ws_->CloseAndWait();
    ws_.reset();
    retired_.clear();
}

void SocketClient::Enqueue(std::vector<std::uint8_t> frame) {
    std::lock_guard lock(messages_->Mutex);
    messages_->Frames.push_back(std::move(frame));
}

void SocketClient::Drain() {
    // Held for the whole drain; re-entrant for handlers that raise. If a handler throws, the lock is
    // released on the way out and the frames behind the failing one wait for the next frame.
    std::lock_guard lock(messages_->Mutex);
    auto& frames = messages_->Frames;
    while (!frames.empty()) {
        std::vector<std::uint8_t> frame = std::move(frames.front());
        frames.pop_front();
        messageHandler_->Handle(frame);
    }
}

void SocketClient::Bind(WebSocket& ws) {
    WebSocket* self = &ws;
    ws.OnOpen = [this] { HandleOpen(); };
    ws.OnTextMessage = [](const std::string&) {};  // the game server speaks binary only
    ws.OnMessage = [inbox = messages_](std::vector<std::uint8_t> bytes) {
        std::lock_guard lock(inbox->Mutex);
        inbox->Frames.push_back(std::move(bytes));
    };
    ws.OnError = [this, self](const std::string& reason) { HandleError(self, reason); };
    ws.OnClose = [this, self](std::uint16_t code, const std::string& reason) {
        HandleClose(self, code, reason);
    };
}

void SocketClient::HandleOpen() {
    Log::Info("[WS] Connected");
    OnConnected.Raise();
}

void SocketClient::HandleError(WebSocket* ws, const std::string& reason) {
    Log::Info("[WS] OnWsError: {}", Log::OneLine(reason));
    // What the server sent before the end is handled before the end is reported.
    if (ws_.get() == ws)
        Drain();
    OnError.Raise(reason);
    OnDisconnected.Raise();
    // Close the connection that failed, never a newer one a subscriber may just have opened.
    if (ws_.get() == ws) {
        ws_->Close();
    } else {
        Retire(ws);
    }
}

void SocketClient::HandleClose(WebSocket* ws, std::uint16_t code, const std::string& reason) {
    Log::Info("[WS] Closed: code={}, message={}", code, Log::OneLine(reason));
    if (ws_.get() == ws)
        Drain();
    OnDisconnected.Raise();
    if (ws_.get() != ws)
        Retire(ws);
}

// A replaced connection has reported its end: nothing more will come from it.
void SocketClient::Retire(WebSocket* ws) {
    std::erase_if(retired_, [ws](const std::unique_ptr<WebSocket>& r) { return r.get() == ws; });
}

}  // namespace Backend::Net
