#pragma once
// An engine stepped in frames of 1/64 s, so tween times add up exactly, and the components the
// tween tests drive and receive callbacks on.

#include <string>
#include <vector>

#include <glm/gtc/epsilon.hpp>

#include "platform/tween/tween_system.h"
#include "tests/platform/core/fixture.h"

namespace sw::test {

constexpr float kFrame_s = 1.0f / 64.0f;
constexpr int kFramesPerSecond = 64;

struct TweenFixture : EngineFixture {
  TweenFixture() { backend.SetFrameLength(kFrame_s); }
  TweenSystem& Tweens() { return engine.Tweens(); }
  void RunSeconds(float seconds) {
    backend.RunFrames(static_cast<int>(seconds * kFramesPerSecond + 0.5f));
  }
};

inline TweenOptions Linear(float duration_s = 1.0f) {
  return {.duration_s = duration_s, .ease = EaseType::kLinear};
}

inline bool Near(Vec3 a, Vec3 b, float eps = 1e-4f) {
  return glm::all(glm::epsilonEqual(a, b, eps));
}
inline bool Near(Vec4 a, Vec4 b, float eps = 1e-4f) {
  return glm::all(glm::epsilonEqual(a, b, eps));
}
// The same rotation (q and -q are one).
inline bool Near(Quat a, Quat b, float eps = 1e-5f) {
  return std::abs(glm::dot(a, b)) > 1.0f - eps;
}

// Notes "<label>.<method>" for each call it gets by name.
class Receiver : public Behaviour<Receiver> {
 public:
  Receiver(Journal* journal, std::string label) : journal_(journal), label_(std::move(label)) {}

  static void BindMethods(MethodTable<Receiver>& table) {
    table.Add("Arrived", &Receiver::Arrived);
    table.Add("Named", &Receiver::Named);
    table.Add("OnValue", &Receiver::OnValue);
  }
  void Arrived() { journal_->push_back(label_ + ".Arrived"); }
  void Named(std::string text) { journal_->push_back(label_ + "." + text); }
  void OnValue(float value) { values.push_back(value); }

  std::vector<float> values;

 private:
  Journal* journal_;
  std::string label_;
};

// Stands in for a UI graphic.
class FakeGraphic : public Behaviour<FakeGraphic>, public TweenColorTarget {
 public:
  Vec4 TweenColor() const override { return color; }
  void SetTweenColor(Vec4 value) override { color = value; }
  Vec4 color{1.0f};
};

}  // namespace sw::test
