/*
 * Turns a server encounter record into an object in the room and gives it a monster model. Place
 * checks the position, settles the height, instantiates the template and passes the record to
 * Init, which stores it and starts LoadMonsterModel. That routine waits for the content load and
 * then instantiates the model under this object at a random yaw. The load handle is a member, so
 * it outlasts the routine and OnDestroy can release it.
 */
#include "world/characters/EncounterObject.h"

#include <utility>

#include "backend/common/BackendExtensions.h"
#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Terrain.h"
#include "world/room/ServerPosition.h"

namespace Level {

EncounterObject* EncounterObject::Place(const std::string& encounterTemplate,
                                        std::shared_ptr<Backend::Gloamkin::Data::EncounterData> data) {
    return Place(encounterTemplate, std::move(data), Platform::Terrain::activeTerrain());
}

EncounterObject* EncounterObject::Place(const std::string& encounterTemplate,
                                        std::shared_ptr<Backend::Gloamkin::Data::EncounterData> data,
                                        const Platform::Terrain* ground) {
    if (!data)
        return nullptr;
    glm::vec3 p = Backend::Common::Data::BackendExtensions::ToVector(data->Pos);
    // Checked before the terrain is sampled, so an unusable position neither reaches the height
    // lookup nor creates an object.
    if (!Test::ServerPosition::IsUsablePosition(p, "encounter"))
        return nullptr;
    // The sampled height is combined with the terrain's own y: a sample of 3 on a terrain at y 10
    // places the object at 13.
    if (ground)
        p.y = ground->SampleHeight(p) + ground->GetPosition().y;
    else
        Platform::Log::Warning("No terrain for the encounter at ({}, {}, {}): it stands at the given height",
                               p.x, p.y, p.z);
    Platform::GameObject* object =
        Platform::Templates::Instantiate(encounterTemplate, p, Platform::Quaternion::Identity());
    auto* encounter = object ? object->GetComponent<EncounterObject>() : nullptr;
    if (!encounter) {
        Platform::Log::Warning("Encounter template {} has no encounter object",
                               Platform::Log::OneLine(encounterTemplate));
        return nullptr;
    }
    // The record is handed over last, since its position was needed above.
    encounter->Init(std::move(data));
    return encounter;
}

void EncounterObject::Init(std::shared_ptr<Backend::Gloamkin::Data::EncounterData> data) {
    if (!data)
        return;
    Platform::Log::Info("data.Pos = {}", data->Pos.ToString());
    // Data has to be set before the routine starts, because the routine reads the monster ids from
    // it.
    Data = std::move(data);
    StartCoroutine(LoadMonsterModel(this));
}

Platform::Routine EncounterObject::LoadMonsterModel(Platform::Ref<EncounterObject> self) {
    if (self->Data->MonsterIds.empty()) {
        Platform::Log::Warning("Encounter without monsters: no model");
        co_return;
    }
    // Only the first id selects a model: 25 leads to Assets/Monsters/Models/25.template.
    const std::string id = std::to_string(self->Data->MonsterIds.front());
    const std::string address = std::string(ModelFolder) + id + std::string(TemplateExtension);
    self->monsterAssetRef = Platform::Content::LoadTemplate(address);
    co_await self->monsterAssetRef.Operation();
    std::shared_ptr<const Platform::TemplateAsset> model;
    // Validity is tested before failure, and the result is taken only when both tests pass;
    // otherwise model stays null and the routine ends below.
    if (!self->monsterAssetRef.IsValid())
        Platform::Log::Warning("Monster model {} was not loaded", address);
    else if (self->monsterAssetRef.HasFailed())
        Platform::Log::Warning("Monster model {} failed: {}", address, self->monsterAssetRef.Error());
    else
        model = self->monsterAssetRef.Result();
    Platform::GameObject* instance = nullptr;
    if (model) {
        // Both ends of the distribution are inclusive, so 359 can occur and 360, which would
        // repeat 0, cannot.
        const int yaw = std::uniform_int_distribution<int>(0, 359)(self->random);
        instance = Platform::Templates::Instantiate(
            model->Address, self->GetTransform(), glm::vec3(0.0f),
            Platform::Quaternion::Euler(0.0f, static_cast<float>(yaw), 0.0f));
    }
    // Reached with null both when the load gave no model and when instantiating it failed.
    if (!instance) {
        Platform::Log::Warning("Monster asset not found id:{}{}", id, TemplateExtension);
        co_return;
    }
    self->model = instance;
    if (auto* animator = instance->GetComponentInChildren<Platform::Animator>())
        animator->Play("Idle", 0, 0.0f);
}

void EncounterObject::OnDestroy() {
    // The handle is not valid if no load was ever started, for example for a record without
    // monsters.
    if (monsterAssetRef.IsValid())
        monsterAssetRef.Release();
}

}  // namespace Level
