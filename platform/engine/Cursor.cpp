/*
 * Keeps the lock mode in a struct held per engine, so a fresh engine starts at None.
 */
#include "platform/engine/Cursor.h"

#include "platform/engine/EngineLocal.h"

namespace Platform {

namespace {
struct CursorState {
    CursorLockMode mode = CursorLockMode::None;
};
}  // namespace

CursorLockMode Cursor::lockState() {
    return EngineLocal<CursorState>().mode;
}

void Cursor::lockState(CursorLockMode mode) {
    EngineLocal<CursorState>().mode = mode;
}

}  // namespace Platform
