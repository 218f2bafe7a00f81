#pragma once
// Test helper: a fresh engine with folders of its own for each test: the persistent data folder (the
// settings file) and a content folder (the sound banks, as text assets listed in a catalog).
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/content/Content.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"

namespace ShellTest {

class ShellFolders {
public:
    ShellFolders() {
        engine_.emplace();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/')
                c = '-';
        root_ = std::filesystem::path(::testing::TempDir()) /
                ("hl-shell-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "content");
        std::filesystem::create_directories(root_ / "data");
        Platform::Application::SetPersistentDataPath(DataPath());
        Platform::Application::SetSystemLanguage(Platform::SystemLanguage::English);
        Platform::Content::SetFolder((root_ / "content").string());
    }
    ~ShellFolders() {
        engine_.reset();  // first: the engine may still write into the data folder as it goes
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    ShellFolders(const ShellFolders&) = delete;
    ShellFolders& operator=(const ShellFolders&) = delete;

    Platform::Engine& Engine() { return **engine_; }
    std::string DataPath() const { return (root_ / "data").string(); }
    std::string SettingsPath() const { return (root_ / "data" / "Settings.dat").string(); }

    static void WriteFile(const std::string& path, std::string_view bytes) {
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    static std::optional<std::string> ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Lists each address as a text asset with these bytes (a file of its own in the content folder).
    void ListTexts(const std::vector<std::pair<std::string, std::string>>& texts) {
        std::string catalog = R"({"entries":[)";
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const std::string file = "text/" + std::to_string(i) + ".json";
            std::filesystem::create_directories(root_ / "content" / "text");
            WriteFile((root_ / "content" / file).string(), texts[i].second);
            catalog += (i ? "," : "") + std::string(R"({"address":")") + texts[i].first +
                       R"(","kind":"text","file":")" + file + "\"}";
        }
        catalog += "]}";
        ASSERT_TRUE(Platform::Content::LoadCatalog(catalog, "test catalog"));
    }

private:
    std::optional<Platform::EngineScope> engine_;
    std::filesystem::path root_;
};

}  // namespace ShellTest
