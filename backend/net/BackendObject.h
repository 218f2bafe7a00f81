#pragma once
// The persistent backend object: one object carrying the socket client, the two web clients, the
// discovery component, the account wrapper and Server.
//
// Wake order. The engine wakes an object's components in the order they were added, and an object
// instantiated from a template wakes only after its builder has run. Build therefore adds the socket
// client first and Server last, so the socket client (and its dispatcher) exists and has woken when
// Server creates the data store on it; the clients Server takes are all in place by then too.
#include <string_view>

namespace Platform {
class GameObject;
}

namespace Backend {

struct BackendObject {
    static constexpr std::string_view TemplateAddress = "Backend/Server";
    static constexpr std::string_view ObjectName = "Backend";

    // Adds the components to root, in wake order.
    static void Build(Platform::GameObject& root);
    // Registers Build as the object template (again, if already registered).
    static void Register();
    // The live backend object, else a new one made from the template (registered when needed). The new
    // object is awake when this returns and survives base-scene changes.
    static Platform::GameObject* Create();
};

}  // namespace Backend
