/*
 * Builds one signal as a group: two trigger volumes on the line, and a post beside it with an arm
 * and two lights. The alert volume stands where the event's alert point lies, the exit volume at
 * the signal itself. A controller on the alert volume's object ties them together, holding the
 * arm, the lights and the exit collider, so these are created before they are handed to it.
 */
#include "content/scenes/signal_builder.h"

#include <string>

#include "content/scenes/level_objects.h"
#include "content/scenes/track_object_meshes.h"
#include "game/train/train_signal_controller.h"
#include "game/train/trigger_properties_for_train.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"

namespace sw {
namespace {

using game::eTRIGGER_STATE;

// Only the group's name takes a number; the parts are named alike under every signal, so look for
// them from their own group.
constexpr char kSignalPrefix[] = "Signal_";
constexpr char kSignalAlert[] = "SignalAlert";
constexpr char kSignalExit[] = "SignalExit";
constexpr char kSignalPost[] = "SignalPost";
constexpr char kSignalHead[] = "SignalHead";
constexpr char kSignalArm[] = "SignalArm";
constexpr char kRedLight[] = "RedLight";
constexpr char kGreenLight[] = "GreenLight";

const Material kRedGlow{Vec4(1.0f, 0.15f, 0.1f, 1.0f), "", Vec4(1.0f, 0.1f, 0.05f, 1.0f)};
const Material kGreenGlow{Vec4(0.2f, 1.0f, 0.3f, 1.0f), "", Vec4(0.1f, 1.0f, 0.25f, 1.0f)};
// The lights stand on the mast's backing, in front of it, the red one above.
constexpr float kRedLightHeight_m = kSignalHeadHeight_m - 0.6f;
// Half a metre below the red light.
constexpr float kGreenLightHeight_m = kSignalHeadHeight_m - 1.1f;
constexpr float kLightsAhead_m = -0.2f;
constexpr float kArmAhead_m = -0.15f;

// As a child of the post, the light takes its height from the post's origin and follows the post's
// side and heading.
SceneObject& MakeLight(SceneObject& post, const char* name, float height_m, const Material& glow) {
  SceneObject& light = post.GetScene().CreateObject(name, &post);
  light.SetLocalPosition({0.0f, height_m, kLightsAhead_m});
  light.AddComponent<MeshRenderer>(kSignalLampMesh, glow);
  return light;
}

}  // namespace

SceneObject& BuildSignal(SceneObject& parent, const SignalEvent& signal,
                         const RouteGeometry& geometry, int number) {
  const RoutePose at = geometry.PoseAt(signal.at_m);
  SceneObject& group = MakeAt(parent, kSignalPrefix + std::to_string(number), at);
  auto& alert = MakeVolume(group, kSignalAlert, geometry.PoseAt(signal.AlertAt_m()), kVolumeDepth_m,
                           eTRIGGER_STATE::TrainSignalAlert);
  auto& exit =
      MakeVolume(group, kSignalExit, at, kVolumeDepth_m, eTRIGGER_STATE::TrainSignalAlertExit);

  const float side = SideSign(signal.side);
  SceneObject& post = MakeAt(group, kSignalPost, at, side * kSignalOffset_m);
  post.AddComponent<MeshRenderer>(kSignalPostMesh);
  // Local x along the track and -z across it towards the track, so that the arm, reaching
  // along -z, turns about x from level to raised.
  SceneObject& head = group.GetScene().CreateObject(kSignalHead, &post);
  head.SetLocalPosition({0.0f, kSignalHeadHeight_m, kArmAhead_m});
  // The sign that puts the post to one side also turns the head, so the arm reaches back to the
  // track from either side; change both together.
  head.SetLocalRotation(EulerDegrees({0.0f, side * 90.0f, 0.0f}));
  // The arm is a separate child so that turning it about x leaves the head's quarter turn alone.
  SceneObject& arm = group.GetScene().CreateObject(kSignalArm, &head);
  arm.AddComponent<MeshRenderer>(kSignalArmMesh);

  auto& controller = alert.Object().AddComponent<game::TrainSignalController>();
  controller.mg_signalIndicator = &arm;
  controller.mf_TargetTime = signal.wait_s;
  // The slot order matters: red is 0, green is 1.
  controller.SignalEffect[0] = &MakeLight(post, kRedLight, kRedLightHeight_m, kRedGlow);
  controller.SignalEffect[1] = &MakeLight(post, kGreenLight, kGreenLightHeight_m, kGreenGlow);
  controller._trainAlertExitCollider = exit.Object().GetComponent<Collider>();
  return group;
}

}  // namespace sw
