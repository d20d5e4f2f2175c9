/*
 * Drives property tweens frame by frame and checks where their targets stand at chosen times and
 * which callbacks have run. A test makes scene objects, starts tweens through the TweenSystem,
 * runs a number of 1/64 s frames and compares the state with a value worked out by hand. The
 * handle returned at the start is how a single tween is later paused, killed or asked whether it
 * is still active. Starting values are read when a tween begins to play, not when it is made, and
 * several expected positions depend on that.
 */
#include "platform/tween/tween_system.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "tests/platform/tween/tween_fixture.h"

namespace sw::test {
namespace {

// The world heading in degrees, read back as 0 to 360: a turn of 540 shows as 180 and one of -90
// as 270.
float Yaw(const SceneObject& object) {
  return ToEulerDegrees(object.Rotation()).y;
}

TEST(PropertyTweens, EachPropertyFollowsItsCurveAndEndsOnItsTarget) {
  TweenFixture f;
  SceneObject& parent = f.Make("Parent");
  // The parent is both moved and turned, so mixing up world and local space would give a wrong
  // number.
  parent.SetLocalPosition({10, 0, 0});
  parent.SetLocalRotation(EulerDegrees({0, 90, 0}));
  SceneObject& mover = f.Make("Mover", &parent);
  SceneObject& local_mover = f.Make("LocalMover", &parent);
  SceneObject& turner = f.Make("Turner", &parent);
  SceneObject& local_turner = f.Make("LocalTurner", &parent);
  SceneObject& quat_turner = f.Make("QuatTurner");
  SceneObject& spinner = f.Make("Spinner");
  SceneObject& grower = f.Make("Grower");
  TweenSystem& tweens = f.Tweens();
  tweens.MoveTo(mover, {10, 4, 0}, Linear());
  tweens.MoveToLocal(local_mover, {0, 0, 2}, Linear());
  tweens.RotateTo(turner, Vec3{0, 180, 0}, Linear());  // world: from the parent's 90
  tweens.RotateToLocal(local_turner, Vec3{0, 0, 60}, Linear());
  tweens.RotateTo(quat_turner, glm::angleAxis(glm::radians(120.0f), kRight), Linear());
  tweens.RotateBy(spinner, {0, 540, 0}, Linear());  // one and a half turns, not the short way
  const TweenHandle grow = tweens.ScaleTo(grower, {2, 3, 4}, {.duration_s = 1.0f});
  EXPECT_EQ(tweens.Count(), 7u);

  f.RunSeconds(0.5f);
  EXPECT_TRUE(Near(mover.Position(), {10, 2, 0}));
  // The mover starts at world (10, 0, 0), so only y has to change; the parent's turn about y
  // leaves that axis alone, and the local position is (0, 2, 0).
  EXPECT_TRUE(Near(mover.LocalPosition(), {0, 2, 0}));
  EXPECT_EQ(local_mover.LocalPosition(), Vec3(0, 0, 1));
  EXPECT_NEAR(Yaw(turner), 135.0f, 1e-2f);
  EXPECT_TRUE(Near(local_turner.LocalRotation(), EulerDegrees({0, 0, 30})));
  EXPECT_TRUE(Near(quat_turner.Rotation(), glm::angleAxis(glm::radians(60.0f), kRight)));
  EXPECT_NEAR(Yaw(spinner), 270.0f, 1e-2f);
  // The default curve, out-expo, is at 1 - 2^-5 of the way half-way through.
  EXPECT_TRUE(Near(grower.LocalScale(), glm::mix(Vec3(1), Vec3(2, 3, 4), 1.0f - 1.0f / 32.0f)));

  f.RunSeconds(0.5f);
  EXPECT_TRUE(Near(mover.Position(), {10, 4, 0}));
  EXPECT_EQ(local_mover.LocalPosition(), Vec3(0, 0, 2));
  EXPECT_NEAR(Yaw(turner), 180.0f, 1e-2f);
  EXPECT_TRUE(Near(local_turner.LocalRotation(), EulerDegrees({0, 0, 60})));
  EXPECT_TRUE(Near(quat_turner.Rotation(), glm::angleAxis(glm::radians(120.0f), kRight)));
  EXPECT_NEAR(Yaw(spinner), 180.0f, 1e-2f);
  EXPECT_EQ(grower.LocalScale(), Vec3(2, 3, 4));
  EXPECT_FALSE(grow.IsActive());
  EXPECT_EQ(tweens.Count(), 0u);
}

TEST(PropertyTweens, ColourAndOpacityDriveAGraphic) {
  TweenFixture f;
  SceneObject& panel = f.Make("Panel");
  auto& graphic = panel.AddComponent<FakeGraphic>();
  const TweenHandle tint = f.Tweens().ColorTo(graphic, {1, 0, 0, 1}, Linear());
  f.RunSeconds(0.5f);
  EXPECT_TRUE(Near(graphic.color, {1, 0.5f, 0.5f, 1}));

  // Opacity is the same property as colour: the fade replaces the tint and keeps its rgb.
  float highest_alpha = 0.0f;
  f.Tweens().FadeTo(
      panel, 0.0f,
      {.duration_s = 0.5f,
       .ease = EaseType::kInBack,  // would rise above 1 at first, unclamped
       .on_update = [&] { highest_alpha = std::max(highest_alpha, graphic.color.a); }});
  f.RunSeconds(0.5f);
  EXPECT_FALSE(tint.IsActive());
  // The tint had half a second left and would have brought green and blue to 0 by now. That they
  // are still 0.5 shows it was replaced, not finished.
  EXPECT_TRUE(Near(graphic.color, {1, 0.5f, 0.5f, 0}));
  EXPECT_LE(highest_alpha, 1.0f);

  LogSink log;
  SceneObject& bare = f.Make("Bare");
  EXPECT_FALSE(f.Tweens().ColorTo(bare, {0, 0, 0, 1}).IsActive());
  EXPECT_TRUE(log.Contains("\"Bare\" has no graphic"));
}

TEST(PropertyTweens, ValueTweensHandTheirValueToAFunctionOrAMethodAndNeverReplaceEachOther) {
  TweenFixture f;
  Journal journal;
  SceneObject& owner = f.Make("Owner");
  auto& receiver = owner.AddComponent<Receiver>(&journal, "owner");
  std::vector<float> seen;
  f.Tweens().ValueTo(
      owner, 10, 20, [&](float value) { seen.push_back(value); }, Linear());
  f.Tweens().ValueTo(owner, 0, 1, "OnValue", Linear(0.5f));
  f.RunSeconds(1.0f);
  // One call a frame, the first after a frame has passed: index 31 is frame 32 of 64, half-way
  // from 10 to 20. The starting value itself is not handed out.
  ASSERT_EQ(seen.size(), 64u);
  EXPECT_FLOAT_EQ(seen[31], 15.0f);
  EXPECT_EQ(seen.back(), 20.0f);
  ASSERT_EQ(receiver.values.size(), 32u);
  EXPECT_EQ(receiver.values.back(), 1.0f);
}

TEST(PropertyTweens, DelayHoldsTheStartAndTheStartingValueIsReadWhenItEnds) {
  TweenFixture f;
  SceneObject& box = f.Make("Box");
  int starts = 0;
  const TweenHandle move = f.Tweens().MoveTo(
      box, {0, 0, 10},
      {.duration_s = 1, .delay_s = 0.5f, .ease = EaseType::kLinear, .on_start = [&] { ++starts; }});
  f.RunSeconds(0.25f);
  EXPECT_TRUE(move.IsActive());
  EXPECT_EQ(starts, 0);
  box.SetPosition({4, 0, 0});  // moved meanwhile: the tween starts from here

  // The first quarter second uses up the delay, and the rest is half of the play: from (4, 0, 0)
  // towards (0, 0, 10) that is (2, 0, 5).
  f.RunSeconds(0.25f + 0.5f);
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(Near(box.Position(), {2, 0, 5}));
  f.RunSeconds(0.5f);
  EXPECT_EQ(box.Position(), Vec3(0, 0, 10));
}

TEST(PropertyTweens, LoopsRestartOrPingPongForTheirCount) {
  // One loop setting with the x values expected along the way. A play lasts 1 s and runs between x
  // 0 and 1, so the whole seconds of a sample time tell which play it is in and the fraction how
  // far that has got.
  struct Case {
    const char* name;
    LoopType loop;
    int count;
    float end_s;
    float end_x;
    bool completes;
    std::vector<std::pair<float, float>> x_at_s;  // samples in time order
  };
  using enum LoopType;
  // Ping-pong 3 at 1.25 s is a quarter into the way back, hence 0.75. The endless restart is
  // expected at 0 after exactly 10 s: on the boundary it shows the start of the next play, whereas
  // a finite one stops at the end of its last.
  const Case cases[] = {
      {"restart 3", kRestart, 3, 3, 1, true, {{0.5f, 0.5f}, {1.25f, 0.25f}, {2.75f, 0.75f}}},
      {"ping-pong 3", kPingPong, 3, 3, 1, true, {{1.25f, 0.75f}, {2.25f, 0.25f}}},
      {"ping-pong 2 ends home", kPingPong, 2, 2, 0, true, {{1.75f, 0.25f}}},
      {"restart forever", kRestart, kLoopForever, 10, 0, false, {{2.25f, 0.25f}, {7.5f, 0.5f}}},
      {"ping-pong forever", kPingPong, kLoopForever, 10, 0, false, {{3.25f, 0.75f}, {8.5f, 0.5f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TweenFixture f;
    SceneObject& box = f.Make("Box");
    int completions = 0;
    TweenOptions options = Linear();
    options.loop = c.loop;
    options.loop_count = c.count;
    options.on_complete = [&] { ++completions; };
    const TweenHandle tween = f.Tweens().MoveTo(box, {1, 0, 0}, std::move(options));
    float now_s = 0.0f;
    for (const auto& [at_s, x] : c.x_at_s) {
      // RunSeconds takes a length of time and not a moment, so the time already run is taken off;
      // this is why the samples have to be in time order.
      f.RunSeconds(at_s - now_s);
      now_s = at_s;
      EXPECT_NEAR(box.Position().x, x, 1e-5f) << "at " << at_s << " s";
    }
    f.RunSeconds(c.end_s - now_s);
    EXPECT_EQ(tween.IsActive(), !c.completes);
    EXPECT_EQ(completions, c.completes ? 1 : 0);
    EXPECT_NEAR(box.Position().x, c.end_x, 1e-5f);
  }
}

TEST(PropertyTweens, TimeScaleZeroFreezesGameTimeTweensButNotIgnoringOnes) {
  TweenFixture f;
  SceneObject& game = f.Make("Game");
  SceneObject& unscaled = f.Make("Unscaled");
  SceneObject& delayed = f.Make("Delayed");
  SceneObject& fast = f.Make("Fast");
  TweenSystem& tweens = f.Tweens();
  tweens.MoveTo(game, {1, 0, 0}, Linear());
  tweens.MoveTo(unscaled, {1, 0, 0},
                {.duration_s = 1, .ease = EaseType::kLinear, .ignore_time_scale = true});
  tweens.MoveTo(delayed, {1, 0, 0}, {.duration_s = 1, .delay_s = 0.25f, .ease = EaseType::kLinear});
  const TweenHandle quick =
      tweens.MoveTo(fast, {1, 0, 0}, {.duration_s = 1, .ease = EaseType::kLinear, .time_scale = 2});

  f.engine.Time().SetTimeScale(0);
  f.RunSeconds(0.5f);
  EXPECT_EQ(game.Position().x, 0.0f);
  EXPECT_EQ(delayed.Position().x, 0.0f);
  EXPECT_EQ(fast.Position().x, 0.0f);
  EXPECT_FLOAT_EQ(unscaled.Position().x, 0.5f);

  f.engine.Time().SetTimeScale(0.5f);
  quick.SetTimeScale(1);  // its own rate, still on top of the clock's
  f.RunSeconds(0.5f);
  // Half a second of frames at half rate is 0.25 s of game time. The fast one would be at 0.5 had
  // its own rate stayed 2, and the unscaled one adds 0.5 to the 0.5 it had.
  EXPECT_FLOAT_EQ(game.Position().x, 0.25f);
  EXPECT_FLOAT_EQ(delayed.Position().x, 0.0f);  // its delay has just run out
  EXPECT_FLOAT_EQ(fast.Position().x, 0.25f);
  EXPECT_FLOAT_EQ(unscaled.Position().x, 1.0f);
}

TEST(PropertyTweens, AStartingTweenReplacesTheRunningOneOfTheSameProperty) {
  TweenFixture f;
  SceneObject& box = f.Make("Box");
  int first_done = 0;
  TweenOptions options = Linear();
  options.on_complete = [&] { ++first_done; };
  const TweenHandle first = f.Tweens().MoveTo(box, {10, 0, 0}, std::move(options));
  const TweenHandle grow = f.Tweens().ScaleTo(box, {2, 2, 2}, Linear(1.5f));
  f.RunSeconds(0.25f);

  // Local and world position are one property; the newer one takes over when its delay ends.
  const TweenHandle second = f.Tweens().MoveToLocal(
      box, {0, 5, 0}, {.duration_s = 1, .delay_s = 0.25f, .ease = EaseType::kLinear});
  f.RunSeconds(0.125f);
  EXPECT_TRUE(first.IsActive());
  f.RunSeconds(0.125f);
  EXPECT_FALSE(first.IsActive());
  EXPECT_TRUE(second.IsActive());
  // The second starts where the first had got to, and the first moves no more.
  EXPECT_EQ(box.Position(), Vec3(31.0f / 64.0f * 10.0f, 0, 0));
  f.RunSeconds(1.0f);
  EXPECT_EQ(box.Position(), Vec3(0, 5, 0));
  EXPECT_EQ(first_done, 0);
  // 0.25 + 0.125 + 0.125 + 1 s is just the 1.5 s the scale tween lasts.
  EXPECT_FALSE(grow.IsActive());
  EXPECT_EQ(box.LocalScale(), Vec3(2));  // another property: untouched

  // Made in the same frame: the later one wins, and the earlier one never moves.
  const TweenHandle a = f.Tweens().RotateTo(box, Vec3{0, 90, 0}, Linear());
  const TweenHandle b = f.Tweens().RotateBy(box, {0, -90, 0}, Linear());
  f.RunSeconds(kFrame_s);
  EXPECT_FALSE(a.IsActive());
  EXPECT_TRUE(b.IsActive());
  f.RunSeconds(1.0f);
  // The turn of -90 is added to the heading found when play starts. Had the earlier tween moved
  // for even one frame, 90 / 64 degrees, this would end at about 271.4.
  EXPECT_NEAR(Yaw(box), 270.0f, 1e-2f);
}

TEST(PropertyTweens, KillPauseAndPlayPerObjectOrPerHandle) {
  TweenFixture f;
  SceneObject& box = f.Make("Box");
  SceneObject& other = f.Make("Other");
  Journal journal;
  // Makes a callback that writes its text to the journal. The text is copied into the callback,
  // since the parameter is gone by the time a tween calls it; the journal is held by reference.
  auto note = [&](std::string text) { return [&journal, text] { journal.push_back(text); }; };
  TweenSystem& tweens = f.Tweens();
  const TweenHandle move =
      tweens.MoveTo(box, {10, 0, 0},
                    {.duration_s = 1, .ease = EaseType::kLinear, .on_complete = note("box.move")});
  tweens.ScaleTo(box, {3, 3, 3}, {.duration_s = 1, .on_complete = note("box.scale")});
  const TweenHandle away = tweens.MoveTo(
      other, {0, 10, 0},
      {.duration_s = 1, .ease = EaseType::kLinear, .on_complete = note("other.move")});
  f.RunSeconds(0.25f);

  tweens.KillTweens(box);
  EXPECT_EQ(tweens.Count(box), 0u);
  EXPECT_FALSE(move.IsActive());
  tweens.PauseTweens(other);
  EXPECT_TRUE(away.IsPaused());
  f.RunSeconds(0.25f);
  EXPECT_EQ(box.Position(), Vec3(2.5f, 0, 0));
  EXPECT_EQ(other.Position(), Vec3(0, 2.5f, 0));

  tweens.PlayTweens(other);
  f.RunSeconds(0.25f);
  EXPECT_EQ(other.Position(), Vec3(0, 5, 0));
  // Killing with complete set puts the target on its end value and calls on_complete at once,
  // before another frame runs.
  tweens.KillTweens(other, /*complete=*/true);
  EXPECT_EQ(other.Position(), Vec3(0, 10, 0));
  EXPECT_EQ(journal, Journal{"other.move"});

  // Completing a delayed tween starts it first; an endless one stops at the end of its play.
  int starts = 0;
  const TweenHandle later =
      tweens.ScaleTo(box, {5, 5, 5}, {.delay_s = 9, .on_start = [&] { ++starts; }});
  later.Kill(true);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(box.LocalScale(), Vec3(5));
  TweenOptions swing = Linear();
  swing.loop = LoopType::kPingPong;
  const TweenHandle swinging = tweens.MoveTo(box, {0, 0, 0}, std::move(swing));
  f.RunSeconds(1.5f);  // on its way back
  swinging.Kill(true);
  // The move went from 2.5 to 0 and was returning, so the end of the play it was in is 2.5 again.
  EXPECT_EQ(box.Position(), Vec3(2.5f, 0, 0));
  // A finite ping-pong completed on its way out ends where its last play ends: back home.
  TweenOptions there_and_back = Linear();
  there_and_back.loop = LoopType::kPingPong;
  there_and_back.loop_count = 2;
  const TweenHandle trip = tweens.MoveTo(box, {9, 9, 9}, std::move(there_and_back));
  f.RunSeconds(0.25f);
  trip.Kill(true);
  EXPECT_EQ(box.Position(), Vec3(2.5f, 0, 0));
  EXPECT_EQ(journal, Journal{"other.move"});  // the box's killed tweens never completed
}

TEST(PropertyTweens, ADestroyedTargetEndsItsTweensSilently) {
  TweenFixture f;
  SceneObject& box = f.Make("Box");
  SceneObject& panel = f.Make("Panel");
  auto& graphic = panel.AddComponent<FakeGraphic>();
  SceneObject& flash = f.Make("Flash");
  int updates = 0;
  int completions = 0;
  const TweenHandle move = f.Tweens().MoveTo(
      box, {1, 0, 0}, {.on_update = [&] { ++updates; }, .on_complete = [&] { ++completions; }});
  const TweenHandle fade = f.Tweens().FadeTo(graphic, 0.0f);
  // Destroyed from its own last update: its completion is not called either.
  f.Tweens().MoveTo(flash, {1, 0, 0},
                    {.duration_s = 0,
                     .on_update = [&] { flash.Destroy(); },
                     .on_complete = [&] { ++completions; }});
  f.RunSeconds(0.25f);
  box.Destroy();
  graphic.Destroy();
  // Taken after 0.25 s of a tween that lasts 1 s, so without the destroy there would be more
  // updates to count.
  const int updates_then = updates;
  f.RunSeconds(1.0f);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(fade.IsActive());
  EXPECT_EQ(updates, updates_then);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(f.Tweens().Count(), 0u);
}

TEST(PropertyTweens, CallbacksByMethodNameReachTheTargetAnotherObjectOrOneComponent) {
  TweenFixture f;
  Journal journal;
  SceneObject& target = f.Make("Target");
  target.AddComponent<Receiver>(&journal, "target");
  SceneObject& other = f.Make("Other");
  other.AddComponent<Receiver>(&journal, "other");
  SceneObject& third = f.Make("Third");
  auto& lone = third.AddComponent<Receiver>(&journal, "lone");
  // A second component that binds the same methods. No callback names it, so a Named call sent to
  // the whole object would add "unasked.door" to the journal.
  third.AddComponent<Receiver>(&journal, "unasked");
  TweenSystem& tweens = f.Tweens();
  // The tweens on the target change position, scale and rotation, so none replaces another. A bare
  // name is looked up on the tween's own target.
  tweens.MoveTo(target, {1, 0, 0}, {.duration_s = 0.25f, .on_complete = "Arrived"});
  tweens.ScaleTo(target, {2, 2, 2},
                 {.duration_s = 0.5f, .on_start = TweenCallback("Arrived", other)});
  tweens.RotateTo(
      target, Vec3{0, 90, 0},
      {.duration_s = 0.5f, .on_complete = TweenCallback("Named", lone, std::string("door"))});
  // Progress by name, one call per frame, ending on exactly 1.
  tweens.RotateBy(third, {0, 90, 0},
                  {.duration_s = 0.125f, .on_update = TweenCallback("OnValue", lone)});
  f.RunSeconds(0.5f);
  // In order of time: the start in the first frame, the completion at 0.25 s, then the one at 0.5
  // s with its argument as the text.
  EXPECT_EQ(journal, (Journal{"other.Arrived", "target.Arrived", "lone.door"}));
  ASSERT_EQ(lone.values.size(), 8u);
  EXPECT_EQ(lone.values.back(), 1.0f);

  // A wrong name is caught when the tween is made, without a frame being run. Given one component
  // it throws; given only the name it logs that name and the target instead.
  EXPECT_THROW(tweens.MoveTo(target, {}, {.on_complete = TweenCallback("Arived", lone)}),
               ProgrammingError);
  LogSink log;
  tweens.MoveTo(target, {}, {.on_complete = "Arived"});
  EXPECT_TRUE(log.Contains("\"Arived\": no component of \"Target\" binds it"));
}

TEST(PropertyTweens, CallbacksMayMakeAndKillTweensWhileTheyRun) {
  TweenFixture f;
  SceneObject& box = f.Make("Box");
  SceneObject& chain = f.Make("Chain");
  SceneObject& victim = f.Make("Victim");
  SceneObject& crowd = f.Make("Crowd");
  TweenSystem& tweens = f.Tweens();

  int own_updates = 0;
  bool own_completed = false;
  // Declared ahead of the tween because the callback captures it by reference; the assignment has
  // filled it in before the first frame calls back.
  TweenHandle own;
  own = tweens.MoveTo(box, {1, 0, 0},
                      {.ease = EaseType::kLinear,
                       .on_update =
                           [&] {
                             if (++own_updates == 4) own.Kill();
                           },
                       .on_complete = [&] { own_completed = true; }});
  // The next leg of a chain starts from the completion of the one before.
  tweens.MoveTo(chain, {1, 0, 0},
                {.duration_s = 0.25f, .ease = EaseType::kLinear, .on_complete = [&] {
                   // Starts from (1, 0, 0), where the completed leg has put the object, and ends
                   // at 0.5 s exactly: 16 frames for each leg.
                   tweens.MoveTo(chain, {1, 1, 0}, Linear(0.25f));
                 }});
  // A tween killed by an earlier one's callback in the same frame does not move.
  TweenHandle doomed;
  // Made before its victim, so it runs first in a frame. Its later calls reach a handle that is
  // already dead, which has to be harmless.
  tweens.ValueTo(
      victim, 0, 1, [&](float) { doomed.Kill(); }, Linear());
  doomed = tweens.MoveTo(victim, {9, 9, 9});
  // Making many tweens from inside a callback grows the storage under the running one.
  std::vector<TweenHandle> made;
  tweens.ScaleTo(crowd, {2, 2, 2},
                 {.duration_s = 0.25f, .ease = EaseType::kLinear, .on_start = [&] {
                    for (int i = 0; i < 200; ++i)
                      made.push_back(tweens.ValueTo(crowd, 0, 1, TweenCallback(), Linear(0.25f)));
                  }});
  f.RunSeconds(0.5f);
  EXPECT_EQ(own_updates, 4);
  EXPECT_FALSE(own_completed);
  EXPECT_EQ(box.Position(), Vec3(4.0f / 64.0f, 0, 0));
  EXPECT_EQ(chain.Position(), Vec3(1, 1, 0));
  EXPECT_EQ(victim.Position(), Vec3(0));
  EXPECT_EQ(crowd.LocalScale(), Vec3(2));
  EXPECT_TRUE(std::none_of(made.begin(), made.end(), [](auto& h) { return h.IsActive(); }));
}

TEST(PropertyTweens, StaleHandlesReadInactiveAndTouchNothing) {
  TweenFixture f;
  SceneObject& box = f.Make("Box");
  const TweenHandle done = f.Tweens().MoveTo(box, {1, 0, 0}, {.duration_s = 0});
  f.RunSeconds(kFrame_s);
  EXPECT_FALSE(done.IsActive());
  EXPECT_EQ(box.Position(), Vec3(1, 0, 0));
  // Its slot is taken again; the old handle must not reach the new tween.
  const TweenHandle fresh = f.Tweens().MoveTo(box, {2, 0, 0});
  done.Pause();
  done.Kill();
  EXPECT_TRUE(fresh.IsActive());
  EXPECT_FALSE(fresh.IsPaused());
  EXPECT_FALSE(TweenHandle().IsActive());

  TweenHandle outlived;
  {
    TweenFixture g;
    // The handle is kept past the end of the block, where its engine is destroyed with the
    // fixture. Asking or killing through it afterwards must not reach into what is gone.
    outlived = g.Tweens().MoveTo(g.Make("Box"), {1, 0, 0});
    EXPECT_TRUE(outlived.IsActive());
  }
  EXPECT_FALSE(outlived.IsActive());
  outlived.Kill(true);
}

// Suspends a routine on a tween and notes when it gets past the wait. The handle is taken by
// value, so the coroutine keeps its own copy while it is suspended.
class Waiter : public Behaviour<Waiter> {
 public:
  Routine Await(TweenHandle tween) {
    co_await WaitTween(tween);
    resumed = true;
  }
  bool resumed = false;
};

TEST(PropertyTweens, RoutinesWaitForATweenToCompleteOrDie) {
  TweenFixture f;
  SceneObject& box = f.Make("Box");
  auto& finisher = box.AddComponent<Waiter>();
  auto& mourner = box.AddComponent<Waiter>();
  finisher.StartRoutine(finisher.Await(f.Tweens().MoveTo(box, {1, 0, 0}, {.duration_s = 0.5f})));
  // Endless, so that only the kill below ends the wait on it. It turns the box while the other
  // tween moves it, so neither replaces the other.
  const TweenHandle spin = f.Tweens().RotateBy(box, {0, 360, 0}, {.loop = LoopType::kRestart});
  mourner.StartRoutine(mourner.Await(spin));
  f.RunSeconds(0.5f);
  EXPECT_FALSE(finisher.resumed);  // it ended in this frame's tween pass, after the routines
  f.RunSeconds(kFrame_s);
  EXPECT_TRUE(finisher.resumed);
  EXPECT_FALSE(mourner.resumed);
  spin.Kill();
  // One frame is enough for the waiting routine to find the tween gone; a kill wakes it just as a
  // completion does.
  f.RunSeconds(kFrame_s);
  EXPECT_TRUE(mourner.resumed);
}

}  // namespace
}  // namespace sw::test
