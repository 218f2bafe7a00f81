#include "platform/ui/Mask.h"

#include "platform/ui/UiRegistry.h"

namespace Platform::UI {

void Mask::OnEnable() {
    UiRegistry::Current().Add(*this);
}

void Mask::OnDisable() {
    UiRegistry::Current().Remove(*this);
}

}  // namespace Platform::UI
