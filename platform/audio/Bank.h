#pragma once
// A handle to a loaded bank: its events and buses exist while it is loaded.
#include <cstdint>
#include <string>

#include "platform/audio/AudioTypes.h"

namespace Platform::Audio {

class Bank {
public:
    Bank() = default;
    explicit Bank(std::uint64_t id) : id_(id) {}

    bool IsValid() const;
    // The bank's name; empty for an invalid handle.
    std::string Name() const;
    // Stops every instance of its events at once and frees them (their handles read as invalid), and
    // removes the buses no other loaded bank lists.
    Result Unload();

    std::uint64_t Id() const { return id_; }

private:
    std::uint64_t id_ = 0;
};

}  // namespace Platform::Audio
