#pragma once
// A loaded scene, as a small value (like a handle): it stays valid to hold after the scene is unloaded,
// and then reads as not loaded.
#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

class GameObject;

class Scene {
public:
    Scene() = default;
    explicit Scene(std::uint64_t id) : id_(id) {}

    bool IsValid() const { return id_ != 0; }
    bool IsLoaded() const;
    // The name it was loaded under ("" for an invalid scene).
    std::string Name() const;
    // Root objects in creation order (empty once unloaded).
    std::vector<GameObject*> GetRootGameObjects() const;
    std::size_t RootCount() const;
    std::uint64_t Handle() const { return id_; }

    friend bool operator==(const Scene&, const Scene&) = default;

private:
    std::uint64_t id_ = 0;
};

}  // namespace Platform
