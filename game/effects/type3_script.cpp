#include "game/effects/type3_script.h"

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
constexpr int kX = 0;
constexpr int kY = 1;

}  // namespace

void type3Script::BindMethods(sw::MethodTable<type3Script>& table) {
  table.Add("IconScaleIn", &type3Script::IconScaleIn);
  table.Add("IconScaleOut", &type3Script::IconScaleOut);
  table.Add("SparkStep1", &type3Script::SparkStep1);
  table.Add("SparkStep2", &type3Script::SparkStep2);
  table.Add("SparkStep3", &type3Script::SparkStep3);
  table.Add("SparkStep4", &type3Script::SparkStep4);
}

void type3Script::OnStart() {
  sparkMoveSpeed = 1.0f;
  const sw::SceneObject* icon = MGIcon.Get() ? MGIcon.Get() : &Object();
  if (sw::RectTransform* rect = icon->GetComponent<sw::RectTransform>(); rect && rect->GetCanvas())
    unit_ = kUnitsPerIcon * rect->ScreenRect().Size().y;
  const sw::Vec3 at = Object().Position();
  posX = at.x;
  posY = at.y - kRestBelow * unit_;
  IconScaleIn();
  SparkStep1();
}

void type3Script::IconScaleIn() {
  ScaleIcon(kIconSmall);
  CallLater("IconScaleOut", kIconHalf_s);
}

void type3Script::IconScaleOut() {
  ScaleIcon(1.0f);
  CallLater("IconScaleIn", kIconHalf_s);
}

void type3Script::SparkStep1() {
  MoveSpark(type3Spark1, kX, kFarLeft, kAcross_s);
  MoveSpark(type3Spark2, kX, kFarRight, kAcross_s);
  CallLater("SparkStep2", kAcross_s);
}

void type3Script::SparkStep2() {
  MoveSpark(type3Spark1, kY, kFirstRise, kRise_s);
  MoveSpark(type3Spark2, kY, kFirstRise, kRise_s);
  CallLater("SparkStep3", kRise_s);
}

void type3Script::SparkStep3() {
  MoveSpark(type3Spark1, kX, kFarRight, kAcross_s);
  MoveSpark(type3Spark2, kX, kFarLeft, kAcross_s);
  CallLater("SparkStep4", kAcross_s);
}

void type3Script::SparkStep4() {
  MoveSpark(type3Spark1, kY, kSecondRise, kRise_s);
  MoveSpark(type3Spark2, kY, kSecondRise, kRise_s);
  CallLater("SparkStep1", kRise_s);
}

void type3Script::MoveSpark(const sw::Ref<sw::SceneObject>& spark, int axis, float offset,
                            float seconds) {
  sw::SceneObject* s = spark.Get();
  if (!s) return;
  sw::Vec3 to = s->Position();
  to[axis] = (axis == kX ? posX : posY) + offset * unit_;
  GetEngine().Tweens().MoveTo(
      *s, to, {.duration_s = seconds / sparkMoveSpeed, .ease = sw::EaseType::kLinear});
}

void type3Script::ScaleIcon(float to) {
  sw::SceneObject* icon = MGIcon.Get();
  if (!icon) return;
  GetEngine().Tweens().ScaleTo(*icon, {to, to, icon->LocalScale().z},
                               {.duration_s = kIconHalf_s, .ease = sw::EaseType::kLinear});
}

}  // namespace game
