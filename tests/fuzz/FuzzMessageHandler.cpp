// Arbitrary frames into the dispatcher with every record class registered: nothing may crash, leak or
// read out of bounds, and every decoded record must encode again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "../backend/net/proto/TestRecords.h"
#include "backend/common/GameError.h"
#include "backend/common/GameNote.h"
#include "backend/net/MessageHandler.h"
#include "platform/engine/Log.h"
#if __has_include("backend/data/MessageRegistry.h")
#include "backend/data/MessageRegistry.h"
#define HL_FUZZ_ALL_RECORDS 1
#endif

namespace {

using Backend::Net::MessageHandler;

template <class T>
void Reencode(MessageHandler& handler, const std::shared_ptr<T>& record) {
    if (!handler.Serialize(*record)) std::abort();  // a decoded record always encodes
}

MessageHandler& Handler() {
    static MessageHandler* handler = [] {
        Platform::Log::SetLevel(Platform::LogLevel::Error);
        auto* h = new MessageHandler();
#ifdef HL_FUZZ_ALL_RECORDS
        Backend::Gloamkin::Data::RegisterAll(*h, [h](const std::shared_ptr<Backend::Common::Data::IMessage>& record) {
            if (!h->Serialize(*record, "Backend.Common.Data.IMessage")) std::abort();
        });
#endif
        h->On<Backend::Common::Data::GameError>([h](const auto& r) { Reencode(*h, r); });
        h->On<Backend::Common::Data::GameNote>([h](const auto& r) { Reencode(*h, r); });
        h->On<WireTest::Plain>([h](const auto& r) { Reencode(*h, r); });
        h->On<WireTest::Pose>([h](const auto& r) { Reencode(*h, r); });
        h->On<WireTest::Stamp>([h](const auto& r) { Reencode(*h, r); });
        h->On<WireTest::AllKinds>([h](const auto& r) { Reencode(*h, r); });
        h->On<WireTest::Nest>([h](const auto& r) { Reencode(*h, r); });
        return h;
    }();
    return *handler;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Handler().Handle(std::span<const std::uint8_t>(data, size));
    return 0;
}
