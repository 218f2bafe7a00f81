#pragma once
// The game-server connection as a component: owns the WebSocket, the receive queue and the dispatcher.
//
// Received frames are only appended to the queue (on the network thread, under the queue's lock); the
// component drains the queue once a frame in Update, handing each frame to the dispatcher in arrival
// order. Frames raised while the drain runs are handled in the same drain, after those already queued:
// the lock is re-entrant, so a handler that raises appends at once. A handler that throws ends the drain
// (the lock is released and the engine logs the exception); what is still queued follows next frame.
//
// Frames reach the avatars in the frame they arrive: the backend object is created at boot, before any
// room object, and the frame updates objects in creation order, so the drain has handed a frame's
// positions to the room before the avatars' own updates read them.
//
// OnConnected, OnDisconnected and OnError are raised on the main thread. A connection replaced by
// Connect keeps reporting to this component, so its late close still raises OnDisconnected.
//
// Destroying the component (the backend object goes at quit) closes the current connection with 1000
// and waits for the server's answer within the close deadline (NetSettings::WebSocketCloseTimeout);
// nothing is raised for that end.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/net/MessageHandler.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/net/WebSocket.h"

namespace Backend::Net {

class SocketClient : public Platform::Component {
public:
    SocketClient();
    ~SocketClient() override;

    Platform::Event<> OnConnected;
    Platform::Event<> OnDisconnected;
    Platform::Event<std::string> OnError;

    // Closes the current connection (if any) and opens a new one to a "ws://host:port/path" address.
    void Connect(const std::string& url);
    // Closes the current connection; the object stays, so IsConnected turns false once it has closed.
    void Disconnect();
    // True when a connection exists and is open.
    bool IsConnected() const;

    // Encodes the record and sends it as one frame. Without a connection nothing is sent; a record that
    // does not encode is logged (under fullName) and nothing is sent.
    template <DispatchableRecord T>
    void Send(const T& record, std::string_view fullName = T::FullName) {
        if (!ws_)
            return;
        if (auto frame = messageHandler_->Serialize(record, fullName))
            ws_->Send(std::move(*frame));
    }
    // Sends an already framed byte array as one binary message.
    void Send(std::vector<std::uint8_t> bytes);

    // Encodes the record and queues the frame as if the server had sent it; nothing is sent. A record
    // that does not encode is logged (under fullName) and nothing is queued.
    template <DispatchableRecord T>
    void Raise(const T& record, std::string_view fullName = T::FullName) {
        if (auto frame = messageHandler_->Serialize(record, fullName))
            Enqueue(std::move(*frame));
    }

    // Registers a handler for records of class T (kept across connections until ResetEvents).
    template <DispatchableRecord T>
    void On(std::function<void(const std::shared_ptr<T>&)> handler) {
        messageHandler_->On<T>(std::move(handler));
    }
    // Clears the dispatcher's registry and every handler chain.
    void ResetEvents();

    // Frames received or raised and not yet handled.
    std::size_t QueuedCount() const;
    // The state of the current connection, if there is one.
    std::optional<Platform::Net::WebSocketState> State() const;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    // Shared with the connections' network threads, which append under the same lock.
    struct Inbox {
        std::recursive_mutex Mutex;
        std::deque<std::vector<std::uint8_t>> Frames;
    };

    void Enqueue(std::vector<std::uint8_t> frame);
    void Drain();
    void Bind(Platform::Net::WebSocket& ws);
    void HandleOpen();
    void HandleError(Platform::Net::WebSocket* ws, const std::string& reason);
    void HandleClose(Platform::Net::WebSocket* ws, std::uint16_t code, const std::string& reason);
    void Retire(Platform::Net::WebSocket* ws);

    std::shared_ptr<Inbox> messages_;
    std::unique_ptr<MessageHandler> messageHandler_;
    std::unique_ptr<Platform::Net::WebSocket> ws_;
    // Replaced connections, kept until they report their end so that report still arrives.
    std::vector<std::unique_ptr<Platform::Net::WebSocket>> retired_;
};

}  // namespace Backend::Net
