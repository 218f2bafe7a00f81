#pragma once
// A record with every member filled, walked over its field table: the wire tool prints these as
// templates to edit, and they make the fuzzer's seed frames. Values vary from member to member (small
// and large, negative, named enumeration members, two list elements, two dictionary entries) so that
// every member kind and most encodings show up.
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "backend/common/DateTime.h"
#include "backend/common/MemberKinds.h"
#include "backend/common/Wire.h"
#include "backend/data/MessageRegistry.h"
#include "backend/data/config/Enums.h"

namespace Tools {

class RecordSample {
public:
    // Nested records deeper than this stay absent, so a record that could hold itself still ends.
    static constexpr int MaxDepth = 4;

    template <Backend::Common::Wire::Record R>
    void Fill(R& record, int depth = 0) {
        Backend::Gloamkin::Data::ForEachField(
            record, [&](std::string_view, std::uint32_t, auto& member) { Set(member, depth); });
    }

private:
    template <class T>
    using IsOptional = Backend::Common::Wire::IsOptional<T>;
    template <class T>
    using IsShared = Backend::Common::Wire::IsSharedPtr<T>;
    template <class T>
    using IsVector = Backend::Common::Wire::IsVector<T>;
    template <class T>
    using IsMap = Backend::Common::Wire::IsMap<T>;

    template <class E>
    E Enumerator(int pick) {
        if constexpr (Backend::Common::NamedEnum<E>) {
            const auto& names = Backend::Common::EnumNames<E>::Names;
            // Prefer members other than the zero one, which would not travel.
            const std::size_t size = names.size();
            const std::size_t at = size > 1 ? 1 + static_cast<std::size_t>(pick) % (size - 1) : 0;
            return static_cast<E>(names[at].first);
        } else {
            return static_cast<E>(1 + pick % 2);
        }
    }

    template <class M>
    void Set(M& v, int depth) {
        const int n = counter_++;
        if constexpr (std::is_same_v<M, bool>) {
            v = true;
        } else if constexpr (std::is_enum_v<M>) {
            v = Enumerator<M>(n);
        } else if constexpr (std::is_integral_v<M>) {
            static constexpr std::int64_t Values[] = {7, 300, -2, 65536, 1};
            std::int64_t value = Values[n % 5];
            if constexpr (std::is_unsigned_v<M>)
                value = value < 0 ? 2 : value;
            if (value > static_cast<std::int64_t>(std::numeric_limits<M>::max()))
                value = 1;
            v = static_cast<M>(value);
        } else if constexpr (std::is_floating_point_v<M>) {
            static constexpr float Values[] = {1.5f, -0.25f, 1000.0f};
            v = static_cast<M>(Values[n % 3]);
        } else if constexpr (std::is_same_v<M, std::string>) {
            v = "sample-" + std::to_string(n);
        } else if constexpr (std::is_same_v<M, Backend::Common::DateTime>) {
            // 2021-01-01T00:00:01.25: travels in milliseconds.
            v = *Backend::Common::DateTime::FromUnixTicks(1609459201250LL *
                                                          Backend::Common::DateTime::TicksPerMillisecond);
        } else if constexpr (IsOptional<M>::value) {
            typename M::value_type value{};
            Set(value, depth);
            v = std::move(value);
        } else if constexpr (IsShared<M>::value) {
            if (depth >= MaxDepth)
                return;
            auto value = std::make_shared<typename M::element_type>();
            Fill(*value, depth + 1);
            v = std::move(value);
        } else if constexpr (IsVector<M>::value) {
            using E = typename M::value_type;
            if constexpr (IsShared<E>::value) {
                if (depth >= MaxDepth)
                    return;
            }
            v.clear();
            for (int i = 0; i < 2; ++i) {
                E element{};
                Set(element, depth);
                // A record list cannot hold an absent element on the wire.
                if constexpr (IsShared<E>::value) {
                    if (!element)
                        return;
                }
                v.push_back(std::move(element));
            }
        } else if constexpr (IsMap<M>::value) {
            v.clear();
            for (int i = 0; i < 2; ++i) {
                typename M::key_type key{};
                typename M::mapped_type value{};
                if constexpr (std::is_enum_v<typename M::key_type>)
                    key = i == 0 ? typename M::key_type{} : Enumerator<typename M::key_type>(n);
                else
                    Set(key, depth);
                Set(value, depth);
                v.insert_or_assign(key, value);
            }
        } else {
            static_assert(Backend::Common::Wire::Record<M>, "member kind without a sample value");
            Fill(v, depth + 1);
        }
    }

    int counter_ = 0;
};

}  // namespace Tools
