/*
 * Parameter writes only mark the rules as dirty; OnLateUpdate then works out the state, starts its
 * clip through Play and advances clip times and the fade. Rules hold indexes into parameters_, so
 * ResolveRules must run after that list is rebuilt. There are two clip slots: a third clip
 * requested during a fade drops the one that was fading out.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <utility>

#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace sw {

void Animator::SetParameters(std::vector<std::string> names) {
  parameters_.clear();
  for (std::string& name : names) {
    if (!FindParameter(name)) parameters_.push_back({std::move(name), false});
  }
  // Existing rules are matched to the new list. One whose parameter is gone gets -1 and cannot
  // apply until the name is declared again and resolved.
  ResolveRules();
}

std::vector<std::string> Animator::ParameterNames() const {
  std::vector<std::string> names;
  names.reserve(parameters_.size());
  for (const Parameter& p : parameters_)
    names.push_back(p.name);
  return names;
}

bool Animator::HasParameter(std::string_view name) const {
  return FindParameter(name) != nullptr;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (Parameter* p = FindParameter(name)) {
    // Writing the same value again causes no rework, and a mark left by an earlier change is kept.
    rules_dirty_ = rules_dirty_ || p->value != value;
    p->value = value;
    return;
  }
  if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) return;
  warned_.emplace_back(name);
  LogWarning("Animator on \"" + Object().Name() + "\": no parameter \"" + std::string(name) + "\"");
}

bool Animator::GetBool(std::string_view name) const {
  const Parameter* p = FindParameter(name);
  return p && p->value;
}

void Animator::SetStateRules(std::vector<AnimatorStateRule> priority, std::string default_state,
                             float fade_s) {
  has_rules_ = true;
  rules_.clear();
  for (AnimatorStateRule& rule : priority) {
    if (!FindParameter(rule.parameter)) parameters_.push_back({rule.parameter, false});
    rules_.push_back({std::move(rule), -1});
  }
  default_state_ = std::move(default_state);
  rule_fade_s_ = fade_s;
  ResolveRules();
  // ResolveRules has just set this mark, but the state is worked out right below, so the next late
  // update need not repeat it.
  rules_dirty_ = false;
  state_ = RuledState();
  Play(state_);
}

void Animator::Play(std::string clip, float fade_s) {
  if (clip == current_.clip) return;
  if (fade_s <= 0.0f || current_.clip.empty()) {
    current_ = {std::move(clip), 0.0f};
    previous_ = {};
    weight_ = 1.0f;
    return;
  }
  if (clip == previous_.clip) {
    // Back to the clip fading out: it keeps its time and the share it still has.
    std::swap(current_, previous_);
    // If B has reached 0.3 over A and A is played again, A resumes at 0.7 and needs only the
    // remaining 0.3 of the new fade time.
    weight_ = 1.0f - weight_;
  } else {
    // The current clip moves out before its slot is refilled, keeping its play time for the fade.
    previous_ = std::move(current_);
    current_ = {std::move(clip), 0.0f};
    weight_ = 0.0f;
  }
  fade_s_ = fade_s;
}

void Animator::OnLateUpdate() {
  if (rules_dirty_) {
    rules_dirty_ = false;
    if (const std::string& state = RuledState(); state != state_) {
      state_ = state;
      Play(state_, rule_fade_s_);
    }
  }
  Advance(Time().DeltaTime());
}

void Animator::Advance(float delta_s) {
  current_.time_s += delta_s;
  if (!IsFading()) return;
  previous_.time_s += delta_s;
  // Play lets a fade start only with a length above 0, so this cannot divide by zero. A 0.2 s fade
  // gains 0.25 in a 0.05 s frame.
  weight_ += delta_s / fade_s_;
  if (weight_ >= 1.0f) {
    weight_ = 1.0f;
    previous_ = {};
  }
}

const std::string& Animator::RuledState() const {
  for (const Rule& rule : rules_) {
    if (rule.parameter >= 0 && parameters_[static_cast<size_t>(rule.parameter)].value)
      return rule.rule.state;
  }
  return default_state_;
}

// Rules read their parameters by place, so the names are compared once, not every frame.
void Animator::ResolveRules() {
  for (Rule& rule : rules_) {
    const Parameter* p = FindParameter(rule.rule.parameter);
    // An index stays valid when parameters_ grows and reallocates, where a stored pointer would
    // not.
    rule.parameter = p ? static_cast<int>(p - parameters_.data()) : -1;
  }
  // Without rules this stays false, so late updates leave clips started directly through Play
  // alone.
  rules_dirty_ = has_rules_;
}

template <class Parameters>
auto* Animator::Find(Parameters& parameters, std::string_view name) {
  const auto it = std::find_if(parameters.begin(), parameters.end(),
                               [name](const Parameter& p) { return p.name == name; });
  return it == parameters.end() ? nullptr : &*it;
}

Animator::Parameter* Animator::FindParameter(std::string_view name) {
  return Find(parameters_, name);
}

const Animator::Parameter* Animator::FindParameter(std::string_view name) const {
  return Find(parameters_, name);
}

}  // namespace sw
