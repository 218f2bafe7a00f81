/*
 * Builds outgoing frames and routes incoming ones to handlers. On the way in, Handle reads the
 * message number, finds its registration, has the serializer decode the rest and calls the
 * registration's Dispatch, which comes back through Deliver with the typed record. On the way out,
 * both Serialize forms end in SerializeAs. Handlers run inside Handle and may register more
 * handlers or call Reset, so Deliver guards its chains with a generation counter and shared
 * ownership.
 */
#include "backend/net/MessageHandler.h"

#include <fmt/format.h>

#include <utility>

#include "platform/engine/Log.h"

namespace Backend::Net {

MessageHandler::MessageHandler(std::shared_ptr<IMessageSerializer> serializer)
    : serializer_(std::move(serializer)) {}

std::optional<std::vector<std::uint8_t>> MessageHandler::Serialize(const Common::Data::IMessage& record,
                                                                   std::string_view fullName) {
    // typeid on a reference gives the record's dynamic class, so the lookup works through the base
    // contract.
    const auto it = classes_.find(typeid(record));
    if (it == classes_.end()) {
        ProtoDetail::LogSerializeFailure(
            fullName, fmt::format("record class of message {} is not registered", record.MessageType()));
        return std::nullopt;
    }
    return SerializeAs(record, *it->second, fullName);
}

std::optional<std::vector<std::uint8_t>> MessageHandler::SerializeAs(const Common::Data::IMessage& record,
                                                                     const RecordType& type,
                                                                     std::string_view fullName) {
    // Remembered before encoding, so the untyped Serialize can later find this class even if this
    // record fails to encode.
    classes_.insert_or_assign(*type.Id, &type);
    const std::uint16_t number = record.MessageType();
    std::vector<std::uint8_t> frame;
    frame.reserve(128);
    // Low byte first: number 300 (0x012C) becomes 2C 01, and the serializer appends the body
    // behind these two bytes.
    frame.push_back(static_cast<std::uint8_t>(number & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(number >> 8));
    if (!serializer_->Serialize(record, type, fullName, frame))
        return std::nullopt;
    return frame;
}

void MessageHandler::Handle(std::span<const std::uint8_t> frame) {
    if (frame.size() < 2) {
        Platform::Log::Error("dropped a frame of {} bytes: too short to carry a message number",
                             frame.size());
        return;
    }
    const auto number = static_cast<std::uint16_t>(frame[0] | (frame[1] << 8));
    const auto it = events_.find(number);
    if (it == events_.end()) {
        Platform::Log::Warning("unhandled message: {}", number);
        return;
    }
    const Registration registration = it->second;  // handlers may register again while it runs
    auto record = serializer_->Deserialize(*registration.Type, frame.subspan(2));
    if (!record)
        return;
    registration.Dispatch(*this, record);
}

// record points at a std::shared_ptr<T> held by DispatchAs, and type must name that same T,
// because the wrapped handlers cast it back unchecked.
void MessageHandler::Deliver(const TypeKey& type, const void* record) {
    const std::uint64_t generation = generation_;
    // Looked up once a record.
    if (const auto it = actions_.find(type); it != actions_.end()) {
        // The chain stays where it is while handlers add to the map; only a Reset takes it away, and the
        // generation says so before the chain is touched again. Handlers added while the chain runs
        // first see the next record.
        const Chain& chain = it->second;
        const std::size_t count = chain.size();
        for (std::size_t i = 0; i < count; ++i) {
            // The generation is compared first: after a Reset, chain refers to a destroyed vector
            // and even its size must not be read.
            if (generation != generation_ || i >= chain.size())
                return;
            const std::shared_ptr<const Handler> handler = chain[i];  // alive while it runs
            (*handler)(record);
        }
    }
    // Also catches a Reset made by the last handler of the chain above.
    if (generation != generation_ || oneTimeActions_.empty())
        return;
    if (const auto it = oneTimeActions_.find(type); it != oneTimeActions_.end()) {
        // Taken out before it runs, so a one-shot handler registered meanwhile waits for the next record.
        const Chain chain = std::move(it->second);
        // The local chain now owns the handlers. If one throws, the rest are dropped with it and
        // do not wait for another record.
        oneTimeActions_.erase(it);
        for (const auto& handler : chain)
            (*handler)(record);
    }
}

std::optional<Common::Data::Message> MessageHandler::ReadMessage(std::span<const std::uint8_t> frame) {
    if (frame.size() < 2)
        return std::nullopt;
    Common::Data::Message message;
    message.MessageType = static_cast<std::uint16_t>(frame[0] | (frame[1] << 8));
    // A frame of exactly two bytes gives a message with empty Bytes.
    message.Bytes.assign(frame.begin() + 2, frame.end());
    return message;
}

std::vector<std::uint8_t> MessageHandler::WriteMessage(const Common::Data::Message& message) {
    std::vector<std::uint8_t> frame;
    frame.reserve(2 + message.Bytes.size());
    frame.push_back(static_cast<std::uint8_t>(message.MessageType & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(message.MessageType >> 8));
    frame.insert(frame.end(), message.Bytes.begin(), message.Bytes.end());
    return frame;
}

void MessageHandler::Reset() {
    events_.clear();
    actions_.clear();
    oneTimeActions_.clear();
    // Clearing alone would go unnoticed by a Deliver further up the stack; the changed number
    // tells it to stop.
    ++generation_;
}

const RecordType* MessageHandler::Registered(std::uint16_t number) const {
    const auto it = events_.find(number);
    return it == events_.end() ? nullptr : it->second.Type;
}

}  // namespace Backend::Net
