// Arbitrary frames into the dispatcher with every record class registered, the nested ones too, and into
// a data store, as the client receives them: nothing may crash, leak or read out of bounds; every decoded
// record must encode again, and what it encodes to must decode to a record that encodes to the very same
// bytes (nothing the codec accepts is lost or changed on a second trip); the store keeps its lists.
//
// An input is one frame, or several separated by the line "-frame-" (kSeparator): a fresh store takes
// them in order, so the fuzzer can reach the merges that depend on what came before (a player state,
// then single monsters, items and quests).
//
// Seeds: record-* are minimal frames, full-* one frame per record class with every member filled, made
// once with the wire tool:
//   harrowlane-wire list | while read n name rest; do
//     harrowlane-wire sample $n | harrowlane-wire encode $n | xxd -r -p >
//     corpus/FuzzMessageHandler/full-$name
//   done
// sequence-* are a few full-* frames joined with the separator.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "../backend/net/proto/TestRecords.h"
#include "backend/common/GameError.h"
#include "backend/common/GameNote.h"
#include "backend/data/MessageRegistry.h"
#include "backend/data/config/Conf.h"
#include "backend/data/config/MonsterConf.h"
#include "backend/net/DataStore.h"
#include "backend/net/DataStoreListener.h"
#include "backend/net/MessageHandler.h"
#include "shell/managers/QuestManager.h"
#include "shell/managers/SeasonManager.h"
#include "tests/fuzz/QuietLog.h"

namespace {

// The shell's quest and season managers behind the store's listener, as the game manager installs
// them, without the rest of the game manager (its audio and scene routines are not needed here).
class ManagersListener final : public Backend::DataStoreListener {
public:
    void OnPlayerQuestsData(const QuestList& quests) override { quests_.OnPlayerQuestsData(quests); }
    void OnQuestUpdate(const std::shared_ptr<Backend::Gloamkin::Data::QuestData>& quest) override {
        quests_.OnQuestUpdate(quest);
    }
    void OnSeasonPassData(const std::shared_ptr<Backend::Gloamkin::Data::SeasonPassData>& pass) override {
        season_.OnDataUpdate(pass);
    }

private:
    Harrowlane::Core::Managers::QuestManager quests_;
    Harrowlane::Core::Managers::SeasonManager season_;
};

using Backend::Net::DecodeBudget;
using Backend::Net::MessageHandler;
using Backend::Net::Proto;
namespace Config = Backend::Gloamkin::Data::Config;

constexpr std::string_view kSeparator = "\n-frame-\n";

// The budget of the frame being handled. The second trip decodes under it too: the record's own
// encoding may be shorter than the frame (unknown fields are dropped) while it holds the same records.
std::size_t frameBudget = 0;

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
    if (!Proto::DecodeInto(body, again, error, frameBudget))
        Broken("an encoded record does not decode", error);
    std::vector<std::uint8_t> second;
    if (!Proto::EncodeTo(again, second, error))
        Broken("a re-decoded record does not encode", error);
    if (second.size() != body.size() || !std::equal(second.begin(), second.end(), body.begin()))
        Broken("a second trip changed the bytes of", std::string(T::FullName));
}

MessageHandler& Codec() {
    static MessageHandler* handler = [] {
        FuzzSupport::QuietLog();
        auto* h = new MessageHandler();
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
        h->On<WireTest::Plain>([h](const auto& r) { Reencode(*h, r); });
        h->On<WireTest::Pose>([h](const auto& r) { Reencode(*h, r); });
        h->On<WireTest::Stamp>([h](const auto& r) { Reencode(*h, r); });
        h->On<WireTest::AllKinds>([h](const auto& r) { Reencode(*h, r); });
        h->On<WireTest::Nest>([h](const auto& r) { Reencode(*h, r); });
        return h;
    }();
    return *handler;
}

// What the store's handlers need around them, made once: a configuration that knows a few species (so
// that monsters of types 1 to 3 get their stats recomputed and the rest take the unknown-species path),
// and the game manager whose quest and season managers the store feeds.
void PrepareStoreSurroundings() {
    static const bool prepared = [] {
        auto conf = std::make_shared<Config::Conf>();
        for (std::int32_t type = 1; type <= 3; ++type) {
            auto species = std::make_shared<Config::MonsterConf>();
            species->Type = type;
            for (auto stat : conf->StatList)
                species->BaseStats[stat] = 10 * type;
            conf->Monsters.push_back(species);
        }
        if (!conf->Init())
            std::abort();
        Config::Conf::SetData(conf);
        static ManagersListener managers;
        Backend::DataStoreListener::Install(managers);
        return true;
    }();
    (void)prepared;
}

// A store of its own for each input, so that one input's state never carries into the next.
struct StoreUnderTest {
    MessageHandler dispatcher;
    Backend::DataStore store{dispatcher};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MessageHandler& codec = Codec();
    PrepareStoreSurroundings();
    StoreUnderTest s;
    s.store.Init();

    const std::uint8_t* at = data;
    const std::uint8_t* const end = data + size;
    while (true) {
        // memmem, so that libFuzzer sees the separator it is compared against.
        const auto* next = static_cast<const std::uint8_t*>(
            memmem(at, static_cast<std::size_t>(end - at), kSeparator.data(), kSeparator.size()));
        const std::span<const std::uint8_t> frame(at, next ? next : end);
        frameBudget = DecodeBudget::For(frame.size() >= 2 ? frame.size() - 2 : 0);
        codec.Handle(frame);
        s.dispatcher.Handle(frame);
        if (!next)
            break;
        at = next + kSeparator.size();
    }
    if (!s.store.Items() || !s.store.Quests())
        Broken("the store lost a list that is never none", "Items or Quests");
    return 0;
}
