#pragma once
// Base of everything the game holds through weak handles (objects and components). Every live Object
// has a slot in one process-wide table and a serial number that is never reused, so a handle taken
// before the object was freed can tell that its slot now holds something else (or nothing).
#include <cstdint>
#include <string>

namespace Platform {

struct ObjectId {
    std::uint32_t Slot = 0;
    std::uint64_t Serial = 0;  // 0: no object
    friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }
    // Creation order across the process; later objects have larger serials.
    std::uint64_t Serial() const { return id_.Serial; }

    // The live object of that id, or nullptr once it was freed.
    static Object* Resolve(ObjectId id);
    // The serial the next object made will get.
    static std::uint64_t NextSerial();

private:
    friend class DestroyQueue;
    // Takes the object out of the table ahead of its destructor: handles read as none from here on while
    // the memory stays valid for code still running on it (freed at a safe point of the frame).
    void Retire();

    ObjectId id_;
    bool retired_ = false;
};

}  // namespace Platform
