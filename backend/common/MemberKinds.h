#pragma once
// Which kind of member a field table entry holds (see Wire.h): the codec, the JSON form of records and
// the developer tools all walk the same tables and tell the kinds apart with these.
#include <map>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "backend/common/Dictionary.h"

namespace Backend::Common::Wire {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V>
struct IsMap<Dictionary<K, V>> : std::true_type {};

}  // namespace Backend::Common::Wire
