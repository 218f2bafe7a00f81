#pragma once
// One player's whole session with the client against the local sandbox, set up as the executable sets
// itself up, frame by frame on the manual clock through real pointer input: the boot, the silent login,
// the download, the main menu (its settings opened and closed), Play, the room; the walk to the keeper,
// its dialogue into its shop and a purchase; every HUD screen in turn; a wild battle; the challenge; a
// room change. The script is one list of steps, so the whole run and the runs cut at each message of the
// game server walk the same road.
//
// A step is a chain of waits and taps that each say whether they got there. A wait gives up when its
// condition does not hold within its frames, and at once when the client has left the game after a cut:
// a cut run walks the script until the game is over and stops there (Session::Left), and the test then
// checks where the client ended up. A step that gives up while the game still runs is a fault; Failure
// says which wait or tap it was.
//
// The sandbox runs without anything on its own clock (the wanderer stands, the keeper stays where it is),
// so what its game server sends follows only what the client does: every whole run sends the same
// frames.
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "backend/data/config/Conf.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "tools/sandbox/SandboxBackend.h"

namespace Harrowlane::Core::Battle {
class MonsterSlot;
}

namespace SessionTest {

// The second room the session changes to.
inline constexpr const char* kSecondRoom = "sandbox_hill";

class Session {
public:
    static Tools::SandboxOptions Options();

    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // A fresh client on the data folder, set up as the executable sets itself up, showing "splash".
    void Boot();

    // Frames until done holds; false once maxFrames ran out (Failure says what was awaited) or the
    // client left the game.
    bool Until(const std::function<bool()>& done, const std::string& what, int maxFrames = 900);
    // Frames for a while on the clock; false when the client left the game meanwhile.
    bool Seconds(double seconds);
    // A finger down and up on the next two frames at a screen point, on a named widget (the last one
    // made of that name that is active), on a child of a named widget, on an object's rectangle, or on a
    // battle position's model.
    bool TapAt(glm::vec2 point);
    bool Tap(const std::string& name);
    bool TapIn(const std::string& parent, const std::string& child);
    bool TapObject(Platform::GameObject* object, const std::string& what);
    bool TapModel(Harrowlane::Core::Battle::MonsterSlot& slot);
    // Opens a dropdown and taps its row.
    bool Choose(const std::string& dropdown, int row);
    // A finger held on the HUD's joystick, steered each frame towards where() on the ground, until done
    // holds; then it lets go.
    bool Steer(const std::function<std::optional<glm::vec3>()>& where, const std::function<bool()>& done,
               const std::string& what, int maxFrames = 600);
    // Frames until the base scene's change is over and its fade has left the screen.
    bool Uncovered();

    // What the scenes show.
    bool InRoom(const std::string& room) const;
    // The room the script has led the player to; with none set, the one the server put them in.
    bool InTheRoom() const;
    static bool Shown(const std::string& name);
    static bool Loaded(const std::string& scene);

    // The game server's connection was cut and the client has left the game (or never started it).
    bool Left();
    // Follows the game frame by frame (Left does too): the clock's time of the frame that first saw the
    // game over after one that saw it running; negative until then. A game can end before the script
    // stops (the cut came in a room) or after (it came while the menu was still on its way out).
    void Watch();
    double EndedAt() const { return endedAt_; }
    // Whether a change of base scene (a room, the battle) was under way in the frame the game ended.
    bool EndedDuringASceneChange() const { return endedLoading_; }
    // A new game after the cut's: the cut no longer counts as leaving.
    void PlayAgain() { again_ = true; }
    const std::string& Failure() const { return failure_; }
    bool Fail(const std::string& what);

    const std::filesystem::path& DataDir() const { return dataDir_; }
    // The room the player stands in, as the script has led them.
    void SetRoom(std::string room) { room_ = std::move(room); }

    // Before the engine, which goes first: the client's sockets close before the sandbox's.
    Tools::SandboxBackend sandbox{Options()};

private:
    const std::filesystem::path dataDir_;
    std::shared_ptr<Backend::Gloamkin::Data::Config::Conf> previousConf_;
    std::optional<Platform::EngineScope> engine_;
    std::string room_;
    std::string failure_;
    bool again_ = false;
    bool sawRunning_ = false;
    double endedAt_ = -1;
    bool endedLoading_ = false;
    bool loadingBefore_ = false;
};

struct Step {
    std::string Name;
    std::function<bool(Session&)> Run;
};

// The session, in order.
const std::vector<Step>& Script();

// Walks the script; the name of the step it stopped at, or "" when every step was done. A step that
// gives up while the client is still in the game fails the test.
// after, when given, runs after each step that was done, with its index.
std::string Walk(Session& session, const std::function<void(std::size_t step)>& after = {});

}  // namespace SessionTest
