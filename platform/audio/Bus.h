#pragma once
// A handle to a mixing bus (by path, "bus:/MUSIC"). A bus exists while some loaded bank lists it; its
// handles read as invalid once the last such bank is unloaded (a bank loaded again starts the bus at
// volume 1). Headless the volume is stored, recorded and read back; with an output open, what plays on
// the bus is heard at it.
#include <cstdint>
#include <string>

#include "platform/audio/AudioTypes.h"

namespace Platform::Audio {

class Bus {
public:
    Bus() = default;
    explicit Bus(std::uint64_t id) : id_(id) {}

    bool IsValid() const;
    // The bus's path; empty for an invalid handle.
    std::string Path() const;

    // Negative volumes count as 0; NaN and infinite ones answer InvalidParameter and change nothing.
    Result SetVolume(float volume);
    Result GetVolume(float* volume) const;

    std::uint64_t Id() const { return id_; }
    friend bool operator==(const Bus& a, const Bus& b) { return a.id_ == b.id_; }

private:
    std::uint64_t id_ = 0;
};

}  // namespace Platform::Audio
