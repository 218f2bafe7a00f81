#pragma once
// Between loads and the download cache: where a remote entry's file is cached, whether it is there, and
// fetching it when it is not. Content's loads use it for entries of remote catalogs; ContentDelivery
// implements it. Main thread only; the current engine's cache.
#include <optional>
#include <string>

#include "platform/content/ContentCatalog.h"
#include "platform/engine/AsyncOperation.h"

namespace Platform::ContentCache {

// <cache folder>/<sha256>: the name comes from the hash alone.
std::string PathOf(const ContentEntry& entry);
// A regular file of the entry's size stands at its path.
bool IsCached(const ContentEntry& entry);
// The cached bytes, checked against the entry's size and hash. A file that fails the check is removed
// (the next load fetches it again) and the reason given.
std::optional<std::string> Read(const ContentEntry& entry, std::string& error);
// Fetches the entry's file into the cache; one fetch per file however many ask. Done on a later frame;
// failed with the reason when the file could not be fetched or did not check out.
AsyncOperationPtr Fetch(const ContentEntry& entry);

}  // namespace Platform::ContentCache
