#pragma once
// The configuration entry a record names, looked up on first use and kept from then on, also after a
// newer configuration replaces the current one. While no configuration is installed nothing is kept, so
// the lookup happens once one is.
#include <memory>

#include "backend/data/config/Conf.h"

namespace Backend::Gloamkin::Data::Config {

template <class Entry>
class ConfigCache {
public:
    // `lookup(const Conf&)` answers the entry (or null); it runs at most once per record.
    template <class Lookup>
    std::shared_ptr<const Entry> Get(Lookup&& lookup) const {
        if (resolved_)
            return entry_;
        const auto conf = Conf::Data();
        if (!conf)
            return nullptr;
        entry_ = lookup(*conf);
        resolved_ = true;
        return entry_;
    }

private:
    mutable std::shared_ptr<const Entry> entry_;
    mutable bool resolved_ = false;
};

}  // namespace Backend::Gloamkin::Data::Config
