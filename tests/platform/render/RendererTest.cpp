// Opening a renderer and writing its picture: what fails says why.
#include <filesystem>

#include "tests/platform/render/RenderFixture.h"

namespace RenderTest {
namespace {

// Opens off-screen renderers directly instead of through the fixture, so a failed opening can be
// examined and attaching can be tested step by step. Failures come back as a null pointer or
// false, with the reason in an error string. The window size test is pure arithmetic on the
// settings and opens nothing.
TEST(RendererTest, AMissingFontIsAnErrorNamingThePackage) {
    std::string error;
    Render::OffscreenSettings settings({64, 64});
    settings.fontPath = "/nonexistent/DejaVuSans.ttf";
    auto renderer = Render::Renderer::OpenOffscreen(settings, error);
    EXPECT_EQ(renderer, nullptr);
    EXPECT_NE(error.find("fonts-dejavu-core"), std::string::npos) << error;
    EXPECT_NE(error.find("/nonexistent/DejaVuSans.ttf"), std::string::npos) << error;
}

TEST(RendererTest, AScreenshotThatCannotBeWrittenSaysWhy) {
    std::string error;
    auto renderer = Render::Renderer::OpenOffscreen(Render::OffscreenSettings({64, 64}), error);
    ASSERT_NE(renderer, nullptr) << error;
    EXPECT_FALSE(renderer->HasWindow());
    EXPECT_EQ(renderer->OutputSize(), glm::ivec2(64, 64));
    // Gives the screenshot a finished picture, so that only the writing can fail.
    renderer->DrawFrame();
    const std::string path = "/nonexistent-folder/shot.png";
    EXPECT_FALSE(renderer->Screenshot(path, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(RendererTest, AttachingMakesTheDrawnAreaTheScreen) {
    EngineScope engine;
    // A different size beforehand proves that the later value comes from Attach.
    Camera::SetScreenSize({1920, 1080});
    std::string error;
    auto renderer = Render::Renderer::OpenOffscreen(Render::OffscreenSettings({200, 100}), error);
    ASSERT_NE(renderer, nullptr) << error;
    renderer->Attach(*engine);
    EXPECT_EQ(Camera::ScreenSize(), glm::ivec2(200, 100));
    engine->Step(TestSupport::kFrame);
    renderer->Detach();
    // A handler left here would outlive the renderer, which is destroyed before the engine.
    EXPECT_FALSE(engine->OnInputFeed().HasSubscribers());
    EXPECT_FALSE(engine->Render().endFrame.HasSubscribers());
}

TEST(RendererTest, AWindowTooLargeForTheScreenKeepsItsShapeAndFits) {
    struct Case {
        glm::ivec2 asked, usable, opened;
    };
    // A size that fits is kept. Otherwise the smaller ratio counts, reduced to nine tenths: 728 /
    // 1080 x 0.9 is about 0.607, which turns 1920 x 1080 into 1165 x 655. Sizes below one become
    // 1.
    for (const Case& c : {Case{{1920, 1080}, {2560, 1400}, {1920, 1080}},
                          Case{{1920, 1080}, {1920, 1080}, {1920, 1080}},  // exactly the room there is
                          Case{{1920, 1080}, {1366, 728}, {1165, 655}},    // the height decides
                          Case{{1920, 1080}, {1280, 1024}, {1152, 648}},   // the width decides
                          Case{{1920, 1080}, {0, 0}, {1920, 1080}},        // no screen known
                          Case{{0, -5}, {800, 600}, {1, 1}}}) {
        SCOPED_TRACE(testing::Message() << c.usable.x << " x " << c.usable.y);
        EXPECT_EQ(Render::WindowSettings(c.asked).FittedTo(c.usable), c.opened);
    }
}

}  // namespace
}  // namespace RenderTest
