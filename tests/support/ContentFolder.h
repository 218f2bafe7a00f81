#pragma once
// Test helper: a fresh content folder of its own for each test, with PNG pictures written by code.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace ContentTest {

// A PNG of w by h pixels, every pixel (r, g, b, a).
std::string Png(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255);

class ContentFolder {
public:
    ContentFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // One folder per process and test: test runs of other builds may share the temporary folder.
        root_ = std::filesystem::path(::testing::TempDir()) /
                ("hl-content-" + std::to_string(::getpid()) + "-" + std::string(info->test_suite_name()) +
                 "-" + info->name());
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
        std::filesystem::create_directories(root_ / "content");
    }
    ~ContentFolder() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

    std::string Path() const { return (root_ / "content").string(); }
    std::filesystem::path Root() const { return root_; }

    // Writes a file at a path relative to the content folder.
    void Write(std::string_view relative, std::string_view bytes) const {
        const auto path = root_ / "content" / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::filesystem::path root_;
};

}  // namespace ContentTest
