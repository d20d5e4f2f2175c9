/*
 * Polls the gameplay objects on each update and turns their state into motion and colour. The horn
 * and junction cues compare the state with the one last shown and act only on a change, because
 * restarting a pulse on each update would hold it at its start. The time bar has no such check and
 * writes its percentage on each update.
 */
#include "game/gameplay/hud_cues.h"

#include "game/effects/gui_progress_bar.h"
#include "game/effects/ui_animation.h"
#include "game/gameplay/game_play_manager.h"
#include "game/gameplay/game_timer_handler.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/image.h"

namespace game {
namespace {

constexpr sw::Vec4 kLit{1.0f, 0.8f, 0.2f, 1.0f};
constexpr sw::Vec4 kIconAtRest{0.95f, 0.97f, 1.0f, 0.9f};
constexpr sw::Vec4 kDim{0.95f, 0.97f, 1.0f, 0.45f};
constexpr sw::Vec4 kBright{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kPulseScale = 1.3f;
constexpr float kPulseHalf_s = 0.35f;

void Tint(sw::SceneObject* object, sw::Vec4 color) {
  if (!object) return;
  if (sw::Image* image = object->GetComponent<sw::Image>()) image->SetColor(color);
}

// Swings the object's scale up and back for ever while on; off, it stands at its rest scale.
void Pulse(sw::Engine& engine, sw::SceneObject* object, bool on) {
  if (!object) return;
  sw::TweenSystem& tweens = engine.Tweens();
  // The old tween goes first, or it would overwrite the scale reset below and run alongside the
  // new loop. Rest scale is taken to be 1, whatever the object had before.
  tweens.KillTweens(*object);
  object->SetLocalScale(sw::Vec3(1.0f));
  if (!on) return;
  tweens.ScaleTo(*object, {kPulseScale, kPulseScale, 1.0f},
                 {.duration_s = kPulseHalf_s,
                  .ease = sw::EaseType::kInOutSine,
                  .loop = sw::LoopType::kPingPong,
                  .loop_count = sw::kLoopForever});
}

}  // namespace

void HornZoneCue::OnUpdate() {
  const GamePlayManager* manager = GamePlayManager::Instance.Get();
  // With no manager this is false, so a pulsing icon returns to rest.
  const bool waiting = manager && manager->mb_HornEnabled;
  if (waiting == shown_) return;
  shown_ = waiting;
  Pulse(GetEngine(), _icon.Get(), waiting);
  Tint(_icon.Get(), waiting ? kLit : kIconAtRest);
  UIAnimation* frames = _frames.Get();
  if (!frames) return;
  frames->SetEnabled(waiting);
  if (waiting) {
    frames->AnimateTexture();
  } else if (sw::Image* image = _icon.Get() ? _icon->GetComponent<sw::Image>() : nullptr) {
    // Puts the first frame back so that the icon does not stay on whichever frame the animation
    // had reached.
    if (!frames->_loading.empty()) image->SetSprite(frames->_loading.front());
  }
}

void JunctionCue::OnUpdate() {
  const GamePlayManager* manager = GamePlayManager::Instance.Get();
  // A direction without a junction object counts as None, so no arrow invites a swipe that
  // CalculateDirectionChange would drop.
  const eDIRECTION_TO_CHANGE armed = manager && manager->PathChanger_obj.Get()
                                         ? manager->mDirectionToChange
                                         : eDIRECTION_TO_CHANGE::None;
  if (armed == shown_) return;
  shown_ = armed;
  const bool left = armed == eDIRECTION_TO_CHANGE::Left;
  const bool right = armed == eDIRECTION_TO_CHANGE::Right;
  Pulse(GetEngine(), _leftArrow.Get(), left);
  Pulse(GetEngine(), _rightArrow.Get(), right);
  Tint(_leftArrow.Get(), left ? kLit : kDim);
  Tint(_rightArrow.Get(), right ? kLit : kDim);
  Tint(_handle.Get(), armed == eDIRECTION_TO_CHANGE::None ? kDim : kBright);
}

void SegmentTimeBar::OnUpdate() {
  const GameTimerHandler* timer = GameTimerHandler::Instance.Get();
  GUIProgressBar* bar = _bar.Get();
  if (!timer || !bar) return;
  const float left_s = timer->mf_LevelCompleteTimer;
  // A rise marks a new segment and its full length: when the time jumps from 12 to 60, the segment
  // is 60, and at 45 left the bar stands at 75 percent.
  if (left_s > last_s_) segment_s_ = left_s;
  last_s_ = left_s;
  // The test avoids dividing by zero before any time has been loaded.
  bar->mf_Percentage = segment_s_ > 0.0f ? 100.0f * left_s / segment_s_ : 0.0f;
}

}  // namespace game
