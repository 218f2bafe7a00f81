/*
 * Holds the installed listener as a plain pointer in engine-local storage; it is not owned, so a
 * listener must remove itself before it is destroyed.
 */
#include "backend/net/DataStoreListener.h"

#include "platform/engine/EngineLocal.h"

namespace Backend {

namespace {

struct InstalledListener {
    DataStoreListener* listener = nullptr;
};

// Returns a reference so that Install and Remove can write to the slot.
DataStoreListener*& Slot() {
    return Platform::EngineLocal<InstalledListener>().listener;
}

}  // namespace

DataStoreListener* DataStoreListener::Installed() {
    return Slot();
}

void DataStoreListener::Install(DataStoreListener& listener) {
    Slot() = &listener;
}

void DataStoreListener::Remove(const DataStoreListener& listener) {
    if (Slot() == &listener)
        Slot() = nullptr;
}

}  // namespace Backend
