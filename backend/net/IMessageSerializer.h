#pragma once
// Turns records into frame bodies and back. Records are C++ classes, so the class travels as a value:
// a RecordType made once per class (RecordTypeOf<T>() in backend/net/Proto.h) from its field table.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "backend/common/IMessage.h"

namespace Backend::Net {

struct RecordType {
    std::uint16_t Type;         // the class's message number
    std::string_view FullName;  // e.g. "Backend.Common.Data.GameError"
    const std::type_info* Id;
    // The class's codec, generated from its field table. Encode appends the body to out and returns
    // false with a reason (out then holds a partial body the caller discards); Decode returns null with a
    // reason.
    bool (*Encode)(const Common::Data::IMessage& record, std::vector<std::uint8_t>& out, std::string& error);
    std::shared_ptr<Common::Data::IMessage> (*Decode)(std::span<const std::uint8_t> body, std::string& error);
};

class IMessageSerializer {
public:
    virtual ~IMessageSerializer() = default;
    // Appends the body of record (of class type) to out. On failure logs it under fullName, leaves out as
    // it was and returns false.
    virtual bool Serialize(const Common::Data::IMessage& record, const RecordType& type,
                           std::string_view fullName, std::vector<std::uint8_t>& out) = 0;
    // A new record of class type filled from body, or null (logged) when the body does not decode.
    virtual std::shared_ptr<Common::Data::IMessage> Deserialize(const RecordType& type,
                                                                std::span<const std::uint8_t> body) = 0;
};

}  // namespace Backend::Net
