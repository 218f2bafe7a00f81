// Arbitrary frames into the dispatcher with every record class registered, the nested ones too: nothing
// may crash, leak or read out of bounds; every decoded record must encode again, and what it encodes to
// must decode to a record that encodes to the very same bytes (nothing the codec accepts is lost or
// changed on a second trip).
//
// Seeds: record-* are minimal frames, full-* one frame per record class with every member filled, made
// once with the wire tool:
//   harrowlane-wire list | while read n name rest; do
//     harrowlane-wire sample $n | harrowlane-wire encode $n | xxd -r -p >
//     corpus/FuzzMessageHandler/full-$name
//   done
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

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
using Backend::Net::Proto;

[[noreturn]] void Broken(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

// A decoded record encodes, and its bytes survive a second decode and encode unchanged.
template <class T>
void Reencode(MessageHandler& handler, const std::shared_ptr<T>& record) {
    const auto frame = handler.Serialize(*record);
    if (!frame)
        Broken("a decoded record does not encode", std::string(T::FullName));
    const std::span<const std::uint8_t> body(frame->data() + 2, frame->size() - 2);
    std::string error;
    T again;
    if (!Proto::DecodeInto(body, again, error))
        Broken("an encoded record does not decode", error);
    std::vector<std::uint8_t> second;
    if (!Proto::EncodeTo(again, second, error))
        Broken("a re-decoded record does not encode", error);
    if (second.size() != body.size() || !std::equal(second.begin(), second.end(), body.begin()))
        Broken("a second trip changed the bytes of", std::string(T::FullName));
}

MessageHandler& Handler() {
    static MessageHandler* handler = [] {
        Platform::Log::SetLevel(Platform::LogLevel::Error);
        auto* h = new MessageHandler();
#ifdef HL_FUZZ_ALL_RECORDS
        // Every class with a number, also those that only travel inside others, so that each one's
        // decoder meets hostile input directly.
        Backend::Gloamkin::Data::MessageRegistry::ForEach(
            [h]<class T>(const Backend::Gloamkin::Data::MessageInfo&) {
                h->On<T>([h](const std::shared_ptr<T>& r) { Reencode(*h, r); });
            });
        // The one-call registration as the client uses it, delivering through the contract.
        Backend::Gloamkin::Data::RegisterAll(
            *h, [h](const std::shared_ptr<Backend::Common::Data::IMessage>& record) {
                if (!h->Serialize(*record, "Backend.Common.Data.IMessage"))
                    std::abort();
            });
#else
        h->On<Backend::Common::Data::GameError>([h](const auto& r) { Reencode(*h, r); });
        h->On<Backend::Common::Data::GameNote>([h](const auto& r) { Reencode(*h, r); });
#endif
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
