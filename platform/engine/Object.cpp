#include "platform/engine/Object.h"

#include <vector>

namespace Platform {
namespace {

// Objects live on the main thread only, so the table needs no lock.
struct ObjectTable {
    std::vector<Object*> slots;
    std::vector<std::uint64_t> serials;
    std::vector<std::uint32_t> freeSlots;
    std::uint64_t nextSerial = 1;
};

ObjectTable& Table() {
    // Never destroyed: objects of a process-wide engine may outlive static destruction order.
    static auto* table = new ObjectTable;
    return *table;
}

}  // namespace

Object::Object() {
    auto& t = Table();
    std::uint32_t slot;
    if (!t.freeSlots.empty()) {
        slot = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back(nullptr);
        t.serials.push_back(0);
    }
    id_ = {slot, t.nextSerial++};
    t.slots[slot] = this;
    t.serials[slot] = id_.Serial;
}

Object::~Object() {
    Retire();
}

void Object::Retire() {
    if (retired_)
        return;
    retired_ = true;
    auto& t = Table();
    t.slots[id_.Slot] = nullptr;
    t.serials[id_.Slot] = 0;
    t.freeSlots.push_back(id_.Slot);
}

std::uint64_t Object::NextSerial() {
    return Table().nextSerial;
}

Object* Object::Resolve(ObjectId id) {
    auto& t = Table();
    if (id.Serial == 0 || id.Slot >= t.slots.size())
        return nullptr;
    if (t.serials[id.Slot] != id.Serial)
        return nullptr;
    return t.slots[id.Slot];
}

}  // namespace Platform
