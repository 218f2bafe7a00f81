#pragma once
// A 64-bit hash of what a piece of the picture is drawn from (Repaint.h), fed field by field:
//
//   LookHash h;
//   h.Add(entry.rect);
//   h.Add(image.color);
//   h.Add(text.text());
//   const std::uint64_t look = h.Value();
//
// Each step runs the state through a bijective mixer, so two inputs that differ in one field never
// meet; inputs that differ in several meet with a chance of about one in 2^64. Floats go in by their
// bits: -0 and 0 differ (one needless redraw), a NaN matches itself.
#include <bit>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <type_traits>

#include <glm/glm.hpp>

#include "platform/engine/Camera.h"

namespace Platform::Render {

class LookHash {
public:
    void Add(std::uint64_t v) { h_ = Mix(h_ ^ v); }
    void Add(bool v) { Add(std::uint64_t{v ? 1u : 2u}); }
    void Add(int v) { Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(v))); }
    void Add(float v) { Add(std::uint64_t{std::bit_cast<std::uint32_t>(v)}); }
    void Add(const void* p) { Add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p))); }
    void Add(std::string_view s) {
        Add(std::uint64_t{s.size()});
        Add(std::uint64_t{std::hash<std::string_view>{}(s)});
    }
    void Add(const glm::vec2& v) {
        Add(v.x);
        Add(v.y);
    }
    void Add(const glm::vec3& v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    void Add(const glm::vec4& v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
        Add(v.w);
    }
    void Add(const glm::mat4& m) {
        for (int c = 0; c < 4; ++c)
            Add(m[c]);
    }
    void Add(const Rect& r) { Add(glm::vec4(r.x, r.y, r.width, r.height)); }
    void Add(const std::optional<Rect>& r) {
        Add(r.has_value());
        if (r)
            Add(*r);
    }
    template <class E>
    requires std::is_enum_v<E>
    void Add(E e) { Add(static_cast<int>(e)); }

    std::uint64_t Value() const { return h_; }

private:
    // The 64-bit finaliser of MurmurHash3: a bijection that spreads every input bit over the state.
    static std::uint64_t Mix(std::uint64_t x) {
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdULL;
        x ^= x >> 33;
        x *= 0xc4ceb9fe1a85ec53ULL;
        x ^= x >> 33;
        return x;
    }
    std::uint64_t h_ = 0x9e3779b97f4a7c15ULL;
};

}  // namespace Platform::Render
