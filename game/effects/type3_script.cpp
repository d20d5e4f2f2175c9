/*
 * Runs two separate loops through CallLater: the icon's scale alternates between two methods, and
 * the sparks walk a table of four moves. OnStart settles the unit and the rest point before the
 * first spark step, since every spark target is worked out from them. Neither is measured again
 * later, so the sparks do not follow the object if it moves.
 */
#include "game/effects/type3_script.h"

#include <array>

#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/rect_transform.h"

namespace game {
namespace {

constexpr float kRestBelow = 0.9f;
constexpr float kIconSmall = 0.7f;
constexpr float kIconHalf_s = 0.5f;
constexpr float kFarLeft = -1.18f;
constexpr float kFarRight = 1.13f;
constexpr float kFirstRise = 0.48f;
constexpr float kSecondRise = 1.25f;
constexpr float kAcross_s = 1.0f;
constexpr float kRise_s = 0.5f;
constexpr float kUnitsPerIcon = 0.5f;
// These double as indices into a Vec3, so their values must stay 0 and 1.
constexpr int kX = 0;
constexpr int kY = 1;

// One step of the sparks' round: both move along one axis, to their offsets from the rest point.
struct SparkMove {
  int axis;
  float spark1;
  float spark2;
  float seconds;
};
constexpr std::array<SparkMove, 4> kSparkMoves{{
    {kX, kFarLeft, kFarRight, kAcross_s},
    {kY, kFirstRise, kFirstRise, kRise_s},
    {kX, kFarRight, kFarLeft, kAcross_s},
    {kY, kSecondRise, kSecondRise, kRise_s},
}};

}  // namespace

void type3Script::BindMethods(sw::MethodTable<type3Script>& table) {
  table.Add("IconScaleIn", &type3Script::IconScaleIn);
  table.Add("IconScaleOut", &type3Script::IconScaleOut);
  table.Add("SparkStep", &type3Script::SparkStep);
}

void type3Script::OnStart() {
  sparkMoveSpeed = 1.0f;
  const sw::SceneObject* icon = MGIcon.Get() ? MGIcon.Get() : &Object();
  // Without a rect on a canvas unit_ keeps its default of 1. An icon 120 high on the screen gives
  // a unit of 60, which puts posY 54 below the object's y.
  if (sw::RectTransform* rect = icon->GetComponent<sw::RectTransform>(); rect && rect->GetCanvas())
    unit_ = kUnitsPerIcon * rect->ScreenRect().Size().y;
  const sw::Vec3 at = Object().Position();
  posX = at.x;
  posY = at.y - kRestBelow * unit_;
  IconScaleIn();
  next_spark_move_ = 0;
  SparkStep();
}

void type3Script::IconScaleIn() {
  ScaleIcon(kIconSmall);
  // The wait equals the tween's length, so each direction starts as the other ends.
  CallLater("IconScaleOut", kIconHalf_s);
}

void type3Script::IconScaleOut() {
  ScaleIcon(1.0f);
  CallLater("IconScaleIn", kIconHalf_s);
}

void type3Script::SparkStep() {
  const SparkMove& move = kSparkMoves[next_spark_move_];
  MoveSpark(type3Spark1, move.axis, move.spark1, move.seconds);
  MoveSpark(type3Spark2, move.axis, move.spark2, move.seconds);
  next_spark_move_ = (next_spark_move_ + 1) % kSparkMoves.size();
  // The tween lasts move.seconds divided by sparkMoveSpeed, while this wait is not divided. The
  // two agree at the speed of 1 set in OnStart.
  CallLater("SparkStep", move.seconds);
}

void type3Script::MoveSpark(const sw::Ref<sw::SceneObject>& spark, int axis, float offset,
                            float seconds) {
  sw::SceneObject* s = spark.Get();
  if (!s) return;
  sw::Vec3 to = s->Position();
  // Offsets count from the rest point, not from the spark, so errors do not build up over the
  // rounds. With posX 10 and a unit of 60, offset -1.18 gives x = 10 - 70.8 = -60.8.
  to[axis] = (axis == kX ? posX : posY) + offset * unit_;
  GetEngine().Tweens().MoveTo(
      *s, to, {.duration_s = seconds / sparkMoveSpeed, .ease = sw::EaseType::kLinear});
}

void type3Script::ScaleIcon(float to) {
  // There is no fallback to the object here, unlike in OnStart: without MGIcon nothing is scaled,
  // though the two methods go on calling each other.
  sw::SceneObject* icon = MGIcon.Get();
  if (!icon) return;
  GetEngine().Tweens().ScaleTo(*icon, {to, to, icon->LocalScale().z},
                               {.duration_s = kIconHalf_s, .ease = sw::EaseType::kLinear});
}

}  // namespace game
