#include "platform/engine/Log.h"

int main() {
    Platform::Log::Info("harrowlane");
    return 0;
}
