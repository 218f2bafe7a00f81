/*
 * Gives components their log name and their enabled state, and ties routines to the component that
 * starts them. Enabling and routine scheduling are passed on to the current engine, while the
 * checks on the owning object's state are made here first.
 */
#include "platform/engine/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace Platform {

Component::~Component() = default;

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free. If it fails, the mangled
    // name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Log lines name the class, not where it lives.
    if (auto pos = name.rfind("::"); pos != std::string::npos && name.find('<') == std::string::npos)
        name = name.substr(pos + 2);
    // "Platform::Camera" becomes "Camera"; template names stay whole, since the last "::" may sit
    // inside their arguments.
    return name;
}

void Component::SetEnabled(bool enabled) {
    Engine::Current().Objects().SetEnabled(*this, enabled);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->ActiveInHierarchy() && !destroyNotified_;
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    auto handle = routine.Release();
    if (!handle)
        return {};
    if (!gameObject_ || !gameObject_->ActiveInHierarchy() || destroyNotified_) {
        Log::Warning("Coroutine couldn't be started because the game object '{}' is inactive",
                     gameObject_ ? gameObject_->Name() : std::string());
        // Release gave up ownership of the coroutine, so it must be destroyed here or its frame
        // would leak.
        handle.destroy();
        auto finished = std::make_shared<RoutineState>();
        finished->done = true;
        return RoutineHandle(finished);
    }
    return Engine::Current().Routines().Start(*this, handle);
}

void Component::StopCoroutine(const RoutineHandle& handle) {
    // Handles of routines owned by another component are ignored.
    if (handle && handle.State()->owner == this)
        Engine::Current().Routines().Stop(handle.State());
}

void Component::StopAllCoroutines() {
    Engine::Current().Routines().StopAll(*this);
}

}  // namespace Platform
