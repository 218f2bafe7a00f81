#pragma once
// The dispatcher: maps message numbers to record classes, decodes received frames and hands each record
// to the handlers registered for its class. A frame is a 16-bit little-endian message number followed
// by the record's body.
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "backend/common/IMessage.h"
#include "backend/common/Message.h"
#include "backend/common/Wire.h"
#include "backend/net/IMessageSerializer.h"
#include "backend/net/Proto.h"

namespace Backend::Net {

template <class T>
concept DispatchableRecord =
    Common::Wire::Message<T> && std::derived_from<T, Common::Data::IMessage> && std::default_initializable<T>;

class MessageHandler {
public:
    explicit MessageHandler(std::shared_ptr<IMessageSerializer> serializer = std::make_shared<Proto>());

    // Registers T under its message number (a class registered earlier under that number no longer
    // receives it) and appends handler to T's chain; all handlers of a class run in registration order
    // with the same record.
    template <DispatchableRecord T>
    void On(std::function<void(const std::shared_ptr<T>&)> handler) {
        Register<T>();
        actions_[KeyOf<T>()].push_back(Wrap<T>(std::move(handler)));
    }
    // As On, but the handler belongs to a one-shot chain that is dropped once a record of T is delivered.
    template <DispatchableRecord T>
    void Once(std::function<void(const std::shared_ptr<T>&)> handler) {
        Register<T>();
        oneTimeActions_[KeyOf<T>()].push_back(Wrap<T>(std::move(handler)));
    }

    // The complete frame of record, or nothing when it does not encode (logged under fullName).
    template <DispatchableRecord T>
    std::optional<std::vector<std::uint8_t>> Serialize(const T& record,
                                                       std::string_view fullName = T::FullName) {
        return SerializeAs(record, RecordTypeOf<T>(), fullName);
    }
    // The frame of a record held through its contract; its class must have been registered (On/Once) or
    // sent before through Serialize<T>.
    std::optional<std::vector<std::uint8_t>> Serialize(const Common::Data::IMessage& record,
                                                       std::string_view fullName);

    // Reads, decodes and dispatches one received frame. Exceptions from handlers propagate to the caller.
    void Handle(std::span<const std::uint8_t> frame);

    // Nothing when the frame is too short to carry a number.
    static std::optional<Common::Data::Message> ReadMessage(std::span<const std::uint8_t> frame);
    static std::vector<std::uint8_t> WriteMessage(const Common::Data::Message& message);

    // Forgets every registration and handler.
    void Reset();

    // The class registered under number, if any.
    const RecordType* Registered(std::uint16_t number) const;

private:
    // A handler gets the decoded record as a pointer to a std::shared_ptr<T>.
    using Handler = std::function<void(const void* record)>;
    using Chain = std::vector<std::shared_ptr<const Handler>>;
    using Dispatcher = void (*)(MessageHandler&, const std::shared_ptr<Common::Data::IMessage>&);

    struct Registration {
        const RecordType* Type;
        Dispatcher Dispatch;
    };
    // A record class with its hash worked out once: hashing a type hashes its name, and a room's
    // positions arrive by thousands a frame.
    struct TypeKey {
        std::type_index Id;
        std::size_t Hash;
        friend bool operator==(const TypeKey& a, const TypeKey& b) { return a.Id == b.Id; }
    };
    struct TypeKeyHash {
        std::size_t operator()(const TypeKey& key) const { return key.Hash; }
    };
    template <DispatchableRecord T>
    static const TypeKey& KeyOf() {
        static const TypeKey key{typeid(T), std::hash<std::type_index>{}(typeid(T))};
        return key;
    }

    template <DispatchableRecord T>
    void Register() {
        const RecordType& type = RecordTypeOf<T>();
        events_.insert_or_assign(type.Type, Registration{&type, &DispatchAs<T>});
        classes_.insert_or_assign(typeid(T), &type);
    }
    template <DispatchableRecord T>
    static std::shared_ptr<const Handler> Wrap(std::function<void(const std::shared_ptr<T>&)> handler) {
        return std::make_shared<const Handler>([h = std::move(handler)](const void* record) {
            h(*static_cast<const std::shared_ptr<T>*>(record));
        });
    }
    template <DispatchableRecord T>
    static void DispatchAs(MessageHandler& self, const std::shared_ptr<Common::Data::IMessage>& record) {
        const std::shared_ptr<T> typed = std::static_pointer_cast<T>(record);
        self.Deliver(KeyOf<T>(), &typed);
    }

    std::optional<std::vector<std::uint8_t>> SerializeAs(const Common::Data::IMessage& record,
                                                         const RecordType& type, std::string_view fullName);
    void Deliver(const TypeKey& type, const void* record);

    std::unordered_map<std::uint16_t, Registration> events_;
    std::unordered_map<TypeKey, Chain, TypeKeyHash> actions_;
    std::unordered_map<TypeKey, Chain, TypeKeyHash> oneTimeActions_;
    std::unordered_map<std::type_index, const RecordType*> classes_;
    std::shared_ptr<IMessageSerializer> serializer_;
    std::uint64_t generation_ = 0;  // bumped by Reset, so a chain that is running stops
};

}  // namespace Backend::Net
