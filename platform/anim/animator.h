#pragma once
// An animation state machine driven by named boolean parameters, with a clip player that
// cross-fades. Data only: the renderer reads the current state and clips to pose a figure.
// - Parameters are declared by name (all false). Setting an undeclared one does nothing and
//   logs one warning per name; reading one gives false.
// - State rules: the state is the state of the first rule, in priority order, whose parameter
//   is true, else the default state. It is worked out once a frame, after the frame's updates,
//   so several parameter changes in one frame make one transition; a new state plays the clip
//   of its name with the rules' fade.
// - Clips: Play(clip, fade_s) fades from the current clip to `clip`; the weight of the current
//   clip rises from 0 to 1 over the fade while the previous one has the rest. Playing the clip
//   being faded out turns the fade round from where it stands; playing the current clip again
//   changes nothing. Clip times and fades run on game time.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"

namespace sw {

struct AnimatorStateRule {
  std::string parameter;
  std::string state;
};

class Animator : public Behaviour<Animator> {
 public:
  Animator() = default;
  explicit Animator(std::vector<std::string> parameters) { SetParameters(std::move(parameters)); }

  // Replaces the declared parameters; all start false.
  void SetParameters(std::vector<std::string> names);
  std::vector<std::string> ParameterNames() const;
  bool HasParameter(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;

  // Rule parameters not declared yet are declared. The state is worked out at once, and its
  // clip starts without a fade.
  void SetStateRules(std::vector<AnimatorStateRule> priority, std::string default_state,
                     float fade_s = 0.2f);
  // Empty until rules are set.
  const std::string& CurrentState() const { return state_; }

  void Play(std::string clip, float fade_s = 0.0f);
  const std::string& CurrentClip() const { return current_.clip; }
  // The clip fading out; empty when no fade runs.
  const std::string& PreviousClip() const { return previous_.clip; }
  bool IsFading() const { return !previous_.clip.empty(); }
  // The current clip's share, 0..1; the previous clip has the rest.
  float Weight() const { return weight_; }
  // Seconds each clip has played, for the pose within the clip.
  float ClipTime() const { return current_.time_s; }
  float PreviousClipTime() const { return previous_.time_s; }

  void OnLateUpdate() override;

 private:
  struct Parameter {
    std::string name;
    bool value = false;
  };
  // A state rule with its parameter's place in parameters_, -1 when undeclared.
  struct Rule {
    AnimatorStateRule rule;
    int parameter = -1;
  };
  struct ClipState {
    std::string clip;
    float time_s = 0.0f;
  };

  template <class Parameters>
  static auto* Find(Parameters& parameters, std::string_view name);
  Parameter* FindParameter(std::string_view name);
  const Parameter* FindParameter(std::string_view name) const;
  const std::string& RuledState() const;
  void ResolveRules();
  void Advance(float delta_s);

  std::vector<Parameter> parameters_;
  std::vector<std::string> warned_;  // undeclared names already logged
  bool has_rules_ = false;
  // A parameter changed since the state was last worked out.
  bool rules_dirty_ = false;
  std::vector<Rule> rules_;
  std::string default_state_;
  float rule_fade_s_ = 0.2f;
  std::string state_;
  ClipState current_;
  ClipState previous_;
  float weight_ = 1.0f;
  float fade_s_ = 0.0f;
};

}  // namespace sw
