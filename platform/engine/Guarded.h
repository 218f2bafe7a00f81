#pragma once
// The one place where an exception from game code is caught on its way back into the engine: a
// component notification, a routine step, a scene or template builder, a posted callback, an event
// raised by the frame loop. The exception is logged at error level and goes no further, so the frame
// goes on.
//
//   Guarded("fixed step failed", [&] { fixedStep.Raise(dt); });
//   // logs "fixed step failed: <what>", or "fixed step failed" for an exception without a text
//   Guarded([&] { return c.TypeName() + " on '" + c.Name() + "': exception in Update"; }, [&] { c.Update();
//   });
//   // the description is a callable when making it costs something: it runs only on failure
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/engine/Log.h"

namespace Platform {

// Runs f; returns false when an exception escaped it (and was logged).
template <class Describe, class F>
bool Guarded(Describe&& describe, F&& f) {
    auto text = [&]() -> std::string {
        if constexpr (std::is_invocable_v<Describe>)
            return std::string(describe());
        else
            return std::string(std::string_view(describe));
    };
    try {
        std::forward<F>(f)();
        return true;
    } catch (const std::exception& e) {
        Log::Error("{}: {}", text(), e.what());
    } catch (...) {
        Log::Error(text());
    }
    return false;
}

}  // namespace Platform
