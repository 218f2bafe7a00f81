#pragma once
// A material as the game sets it: a name and named float and colour properties the shader reads. Nothing
// is drawn here; the renderer reads the values. Properties that were never set read as 0 (or clear).
#include <map>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace Platform {

class Material {
public:
    Material() = default;
    explicit Material(std::string name) : name(std::move(name)) {}

    std::string name;

    void SetFloat(std::string_view property, float value) { floats_[std::string(property)] = value; }
    float GetFloat(std::string_view property) const {
        auto it = floats_.find(property);
        return it == floats_.end() ? 0.0f : it->second;
    }
    void SetColor(std::string_view property, const glm::vec4& value) {
        colors_[std::string(property)] = value;
    }
    glm::vec4 GetColor(std::string_view property) const {
        auto it = colors_.find(property);
        return it == colors_.end() ? glm::vec4(0.0f) : it->second;
    }
    bool HasProperty(std::string_view property) const {
        return floats_.find(property) != floats_.end() || colors_.find(property) != colors_.end();
    }

private:
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, glm::vec4, std::less<>> colors_;
};

}  // namespace Platform
