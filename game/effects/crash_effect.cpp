/*
 * Builds all its pieces as children at start, then poses each one every frame from the effect's
 * age alone. Nothing is accumulated per piece, so the paths do not depend on the frame rate.
 * Sparks run through their flight once and are switched off, while puffs repeat a cycle for as
 * long as the effect is updated.
 */
#include "game/effects/crash_effect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/clock.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/render/mesh_renderer.h"

namespace game {
namespace {

constexpr float kSparkLife_s = 0.9f;
constexpr float kSparkSpeed_mps = 6.0f;
constexpr float kGravity_mps2 = 9.8f;
constexpr sw::Vec4 kSparkColor{1.0f, 0.75f, 0.25f, 1.0f};
constexpr sw::Vec4 kSparkGlow{1.0f, 0.55f, 0.1f, 1.0f};

constexpr float kPuffCycle_s = 2.4f;
constexpr float kPuffRise_m = 3.5f;
constexpr float kPuffStartSize = 0.6f;
constexpr float kPuffGrowth = 2.0f;
constexpr float kPuffOpacity = 0.75f;
constexpr sw::Vec4 kSmokeColor{0.22f, 0.21f, 0.2f, kPuffOpacity};

// Spreads n pieces evenly round a circle, a golden-angle step apart so no two line up.
sw::Vec3 Around(int i, int n, float up) {
  const float angle = static_cast<float>(i) * 2.39996f;
  // Gives three heights in turn: with up = 1.2 the lifts are 0.6, 0.9 and 1.2, and with up = 0 the
  // pieces stay level.
  const float lift = up * (0.5f + 0.5f * static_cast<float>(i % 3) / 2.0f);
  // Draws later pieces inwards, from 1 towards 0.7; the last of twelve gets 0.725.
  const float across = 1.0f - 0.3f * static_cast<float>(i) / static_cast<float>(n);
  return {std::cos(angle) * across, lift, std::sin(angle) * across};
}

}  // namespace

void CrashEffect::OnStart() {
  for (int i = 0; i < sparkCount; ++i) {
    sparks_.push_back(Make("Spark", sparkMesh,
                           {.color = kSparkColor, .texture = {}, .emissive = kSparkGlow},
                           kSparkSpeed_mps * Around(i, sparkCount, 1.2f), 0.0f));
  }
  for (int i = 0; i < puffCount; ++i) {
    // Staggers the puffs over the cycle, so six start at 0, 1/6, 2/6 and so on and the column is
    // already filled on the first frame. A count of zero skips the loop and with it the division.
    const float phase = static_cast<float>(i) / static_cast<float>(puffCount);
    puffs_.push_back(Make("Smoke", puffMesh, {.color = kSmokeColor, .texture = {}},
                          0.8f * Around(i, puffCount, 0.0f), phase));
  }
  // Poses the pieces at once; otherwise they would sit at the parent's origin in their initial
  // colours until the next update.
  OnUpdate();
}

CrashEffect::Piece CrashEffect::Make(const char* name, const std::string& mesh,
                                     sw::Material material, sw::Vec3 velocity, float phase) {
  sw::SceneObject& piece = GetEngine().CreateObject(name, &Object());
  auto& renderer = piece.AddComponent<sw::MeshRenderer>(mesh, material);
  return {sw::Ref<sw::MeshRenderer>(&renderer), velocity, phase};
}

void CrashEffect::OnUpdate() {
  age_s_ += Time().DeltaTime();
  for (Piece& spark : sparks_)
    MoveSpark(spark);
  for (Piece& puff : puffs_)
    MovePuff(puff);
}

void CrashEffect::MoveSpark(Piece& spark) const {
  sw::MeshRenderer* renderer = spark.renderer.Get();
  if (!renderer) return;
  // A spent spark is hidden, not destroyed, so its object lives on under the effect.
  if (age_s_ >= kSparkLife_s) {
    renderer->SetEnabled(false);
    return;
  }
  const float t = age_s_;
  sw::SceneObject& piece = renderer->Object();
  // Launch velocity times t, less the fall of half g t squared: after 0.5 s a spark has dropped
  // 1.225 m below its straight line.
  piece.SetLocalPosition(spark.velocity * t - sw::Vec3(0.0f, 0.5f * kGravity_mps2 * t * t, 0.0f));
  // The velocity at time t, the derivative of the path above, so the spark noses over as gravity
  // takes hold.
  const sw::Vec3 heading = spark.velocity - sw::Vec3(0.0f, kGravity_mps2 * t, 0.0f);
  piece.LookAt(piece.Position() + heading);
  sw::Vec4 color = kSparkColor;
  color.a = 1.0f - t / kSparkLife_s;
  renderer->SetColor(color);
}

void CrashEffect::MovePuff(Piece& puff) const {
  sw::MeshRenderer* renderer = puff.renderer.Get();
  if (!renderer) return;
  // Wraps the position in the cycle to 0..1: at age 1.8 s with phase 0.5 the sum is 1.25, so u is
  // 0.25. The opacity below is 0 at both ends, which hides the jump from the top back to the
  // bottom.
  const float u = std::fmod(age_s_ / kPuffCycle_s + puff.phase, 1.0f);
  sw::SceneObject& piece = renderer->Object();
  piece.SetLocalPosition(puff.velocity * u + sw::Vec3(0.0f, kPuffRise_m * u, 0.0f));
  piece.SetLocalScale(sw::Vec3(kPuffStartSize + kPuffGrowth * u));
  sw::Vec4 color = kSmokeColor;
  // Each puff swells in over the first tenth of its rise and thins out over the rest.
  color.a = kPuffOpacity * std::min(u * 10.0f, 1.0f) * (1.0f - u);
  renderer->SetColor(color);
}

}  // namespace game
