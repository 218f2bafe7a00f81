/*
 * Builds the backend object from a template and finds the live one again. Create asks Server for
 * its socket client first and turns to the template, whose builder is Build, only when there is
 * none.
 */
#include "backend/net/BackendObject.h"

#include <string>

#include "backend/net/AccountClient.h"
#include "backend/net/CloudClient.h"
#include "backend/net/Server.h"
#include "backend/net/ServerManager.h"
#include "backend/net/ServerWebClient.h"
#include "backend/net/SocketClient.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"

namespace Backend {

void BackendObject::Build(Platform::GameObject& root) {
    root.SetName(std::string(ObjectName));
    root.AddComponent<Net::SocketClient>();
    root.AddComponent<Net::CloudClient>().DebugMode = false;
    root.AddComponent<Net::ServerWebClient>();
    root.AddComponent<ServerManager>();
    root.AddComponent<Net::AccountClient>();
    root.AddComponent<Server>();
}

void BackendObject::Register() {
    Platform::Templates::Register(std::string(TemplateAddress), &Build);
}

Platform::GameObject* BackendObject::Create() {
    // Build puts the socket client and Server on one object, so the socket client's object is the
    // backend object.
    if (Server::Socket())
        return &Server::Socket()->GetGameObject();
    if (!Platform::Templates::Has(std::string(TemplateAddress)))
        Register();
    return Platform::Templates::Instantiate(std::string(TemplateAddress));
}

}  // namespace Backend
