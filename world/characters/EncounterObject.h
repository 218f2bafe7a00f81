#pragma once
// A wild encounter that the game server placed in the room: the encounter template's object, showing the
// model of its first monster. Entering it does nothing; the server starts any battle. It lives until its
// room scene unloads and then gives its model load back.
//
// The room places encounters through Place:
//
//   Level::EncounterObject::Place(encounterTemplate, message, terrain);   // on each EncounterData
//
// Main thread only.
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "backend/data/EncounterData.h"
#include "platform/content/Content.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Terrain.h"

namespace Level {

class EncounterObject : public Platform::Component {
public:
    static constexpr std::string_view ModelFolder = "Assets/Monsters/Models/";
    // The file extension of object templates in the remote content.
    static constexpr std::string_view TemplateExtension = ".template";

    std::string TypeName() const override { return "EncounterObject"; }

    std::shared_ptr<Backend::Gloamkin::Data::EncounterData> Data;
    Platform::ContentHandle<Platform::TemplateAsset> monsterAssetRef;

    // Instantiates the encounter template at the message's position on the ground (the given terrain's
    // height there; without a terrain the message's own y, with a warning) and initialises it. None, with
    // a warning, for a position that is not usable or a template that cannot be made.
    static EncounterObject* Place(const std::string& encounterTemplate,
                                  std::shared_ptr<Backend::Gloamkin::Data::EncounterData> data,
                                  const Platform::Terrain* ground);
    // On the active terrain.
    static EncounterObject* Place(const std::string& encounterTemplate,
                                  std::shared_ptr<Backend::Gloamkin::Data::EncounterData> data);

    // Keeps the record and starts loading the model of its first monster.
    void Init(std::shared_ptr<Backend::Gloamkin::Data::EncounterData> data);

    // The model instantiated under this object, or none (yet).
    Platform::GameObject* Model() const { return model.Get(); }

    // The model's yaw in whole degrees 0..359; a test may seed it.
    std::mt19937 random{std::random_device{}()};

protected:
    void OnDestroy() override;

private:
    static Platform::Routine LoadMonsterModel(Platform::Ref<EncounterObject> self);

    Platform::Ref<Platform::GameObject> model;
};

}  // namespace Level
