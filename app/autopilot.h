#pragma once
// A built-in driver that plays a level through the same HUD controls a player uses: it moves
// the throttle slider, holds the brake and horn buttons, taps the throttle again to wake a
// train frozen at a stop, and swipes the direction slider at a junction whose branch the route
// takes. It reads the level's data to plan where to slow down and stop, and each signal's exit
// volume to see whether it may pass (it waits at a signal until passing costs nothing); it never
// moves the train or writes game state. It follows the tutorial as a player does: it does what
// each step of the opening lesson shows, and taps OK (or Halt, where OK is not shown) to dismiss
// a hint that froze the game. It acts through a HUD control driver, whose touches the engine
// reads at the start of the next frame, so it works the same headless and in a window.

#include <memory>
#include <optional>
#include <vector>

#include "app/hud_control_driver.h"
#include "content/level/level_definition.h"
#include "content/level/route_geometry.h"
#include "content/scenes/level_library.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace sw {
class Collider;
}
namespace game {
class GamePlayManager;
}

namespace app {

class Autopilot : public sw::Behaviour<Autopilot> {
 public:
  explicit Autopilot(std::shared_ptr<const sw::LevelLibrary> levels) : levels_(std::move(levels)) {}

  void SetActive(bool on);
  bool IsActive() const { return on_; }

  void OnCreate() override;
  void OnUpdate() override;

 private:
  // A swipe of the direction slider: press, drag, lift, one phase a frame.
  enum class Swipe { kIdle, kPressed, kDragged };

  bool PrepareLevel();
  // Does what the tutorial step on show asks; false when no step holds the controls.
  bool FollowHint();
  void Tap(const char* name);
  void FindSignals();
  bool SignalHolds(size_t index) const;
  void SwipeAtJunction(float distance_m);
  float DistanceAlongRoute(sw::Vec3 position);
  float TargetSpeed(float distance_m, float speed) const;
  std::optional<float> StopPoint(float distance_m) const;
  bool InHornZone(float distance_m) const;
  void Drive();
  void SetThrottle(float value);
  void ReleaseThrottle();
  void SetHeld(const char* name, bool held);
  void ReleaseAll();

  std::shared_ptr<const sw::LevelLibrary> levels_;
  bool on_ = false;
  int level_number_ = 0;
  const sw::LevelDefinition* level_ = nullptr;
  std::vector<sw::RoutePose> samples_;
  size_t last_sample_ = 0;
  std::optional<HudControlDriver> controls_;
  float throttle_value_ = -1.0f;
  // Per level signal, its exit volume's collider, found once per gameplay scene.
  sw::Ref<game::GamePlayManager> signals_of_;
  std::vector<sw::Ref<sw::Collider>> signal_exits_;
  bool tap_lifting_ = false;  // the frame after a tap, while its release reaches the game
  int tap_gap_frames_ = 0;    // frames to wait after a tap, until the game has taken it
  Swipe swipe_ = Swipe::kIdle;
  std::vector<bool> swiped_;  // per level junction, in this run of the level
};

}  // namespace app
