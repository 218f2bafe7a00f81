#pragma once
// The codec of every numbered record class, looked up by message number: what the wire tool and the
// tests use to encode or decode a body whose class they know only by its number.
#include <cstdint>

#include "backend/data/MessageRegistry.h"
#include "backend/net/Proto.h"

namespace Backend::Net {

// The codec of the record class with that number (nested ones included); null for an unknown number.
inline const RecordType* CodecOf(std::uint16_t number) {
    const RecordType* found = nullptr;
    Gloamkin::Data::MessageRegistry::ForEach([&]<class T>(const Gloamkin::Data::MessageInfo& info) {
        if (info.Number == number)
            found = &RecordTypeOf<T>();
    });
    return found;
}

}  // namespace Backend::Net
