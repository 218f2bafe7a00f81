// The fuzz build leaves the server façade out (its coroutines do not compile under clang 14's
// sanitizers). The quest manager's one call into it finds no live server, as before a login.
#include "backend/net/Server.h"

namespace Backend {

DataStore* Server::Store() {
    return nullptr;
}

}  // namespace Backend
