#pragma once
// The object templates of one engine: a builder per address. Templates makes the copies.
#include <map>
#include <string>

#include "platform/engine/Templates.h"

namespace Platform {

class TemplateRegistry {
public:
    // Registering an address again replaces its builder.
    void Register(const std::string& address, TemplateBuilder builder) {
        builders_[address] = std::move(builder);
    }
    bool Has(const std::string& address) const { return builders_.contains(address); }
    // nullptr for an unknown address.
    const TemplateBuilder* Find(const std::string& address) const {
        auto it = builders_.find(address);
        return it == builders_.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, TemplateBuilder, std::less<>> builders_;
};

}  // namespace Platform
