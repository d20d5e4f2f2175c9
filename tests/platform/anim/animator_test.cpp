#include "platform/anim/animator.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "tests/platform/core/fixture.h"

namespace sw {
namespace {

// 1/60 s frames: a 0.5 s fade takes 30 frames.
constexpr float kFrame_s = 1.0f / 60.0f;

struct AnimatorTest : ::testing::Test, test::EngineFixture {
  Animator& MakeAnimator() { return Make("Figure").AddComponent<Animator>(); }
};

TEST_F(AnimatorTest, ParametersAreDeclaredAndUndeclaredOnesWarnOnce) {
  Animator& anim = MakeAnimator();
  anim.SetParameters({"Walk", "Run", "Walk"});
  EXPECT_EQ(anim.ParameterNames(), (std::vector<std::string>{"Walk", "Run"}));
  anim.SetBool("Walk", true);
  EXPECT_TRUE(anim.GetBool("Walk"));
  EXPECT_FALSE(anim.GetBool("Run"));

  LogSink log;
  anim.SetBool("Fly", true);
  anim.SetBool("Fly", false);
  anim.SetBool("Swim", true);
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_NE(log.Lines()[0].text.find("\"Fly\""), std::string::npos);
  EXPECT_NE(log.Lines()[1].text.find("\"Swim\""), std::string::npos);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::kWarning);
  EXPECT_FALSE(anim.HasParameter("Fly"));
  EXPECT_FALSE(anim.GetBool("Fly"));

  // Re-declaring clears the values.
  anim.SetParameters({"Walk"});
  EXPECT_FALSE(anim.GetBool("Walk"));
}

TEST_F(AnimatorTest, StateIsTheFirstTrueParameterInPriorityOrder) {
  Animator& anim = MakeAnimator();
  anim.SetStateRules({{"Walk", "walking"}, {"Run", "running"}, {"Sit", "sitting"}}, "idle", 0.0f);
  EXPECT_EQ(anim.CurrentState(), "idle");
  EXPECT_EQ(anim.CurrentClip(), "idle");
  EXPECT_EQ(anim.ParameterNames(), (std::vector<std::string>{"Walk", "Run", "Sit"}));

  struct Case {
    bool walk, run, sit;
    const char* state;
  };
  for (const Case& c : {Case{false, false, false, "idle"}, Case{false, false, true, "sitting"},
                        Case{false, true, true, "running"}, Case{true, true, true, "walking"},
                        Case{true, false, true, "walking"}}) {
    anim.SetBool("Walk", c.walk);
    anim.SetBool("Run", c.run);
    anim.SetBool("Sit", c.sit);
    backend.RunFrames(1);
    EXPECT_EQ(anim.CurrentState(), c.state) << c.walk << c.run << c.sit;
    EXPECT_EQ(anim.CurrentClip(), c.state);
  }
}

TEST_F(AnimatorTest, RulesFollowTheirParametersWhenTheyAreDeclaredAgain) {
  Animator& anim = MakeAnimator();
  anim.SetStateRules({{"Walk", "walking"}, {"Run", "running"}}, "idle", 0.0f);
  anim.SetParameters({"Run", "Sit", "Walk"});
  anim.SetBool("Walk", true);
  backend.RunFrames(1);
  EXPECT_EQ(anim.CurrentState(), "walking");
  // A rule whose parameter is no longer declared never holds.
  anim.SetParameters({"Run"});
  backend.RunFrames(1);
  EXPECT_EQ(anim.CurrentState(), "idle");
  anim.SetBool("Run", true);
  backend.RunFrames(1);
  EXPECT_EQ(anim.CurrentState(), "running");
}

TEST_F(AnimatorTest, SeveralChangesInOneFrameMakeOneTransition) {
  Animator& anim = MakeAnimator();
  anim.SetStateRules({{"Walk", "walk"}, {"Run", "run"}}, "idle", 0.5f);
  anim.SetBool("Run", true);
  backend.RunFrames(1);
  backend.RunFor(0.6);
  ASSERT_FALSE(anim.IsFading());

  // Run off then walk on in one frame: run fades straight to walk, never through idle.
  anim.SetBool("Run", false);
  anim.SetBool("Walk", true);
  backend.RunFrames(1);
  EXPECT_EQ(anim.CurrentClip(), "walk");
  EXPECT_EQ(anim.PreviousClip(), "run");
}

TEST_F(AnimatorTest, CrossFadeWeightsRiseOverTheFade) {
  Animator& anim = MakeAnimator();
  anim.Play("idle");
  EXPECT_FLOAT_EQ(anim.Weight(), 1.0f);
  EXPECT_FALSE(anim.IsFading());
  backend.RunFrames(6);
  EXPECT_NEAR(anim.ClipTime(), 6 * kFrame_s, 1e-5f);

  anim.Play("walk", 0.5f);
  EXPECT_EQ(anim.CurrentClip(), "walk");
  EXPECT_EQ(anim.PreviousClip(), "idle");
  EXPECT_FLOAT_EQ(anim.Weight(), 0.0f);
  EXPECT_FLOAT_EQ(anim.ClipTime(), 0.0f);
  backend.RunFrames(15);
  EXPECT_NEAR(anim.Weight(), 0.5f, 1e-4f);
  EXPECT_NEAR(anim.PreviousClipTime(), 21 * kFrame_s, 1e-5f);
  // Playing the current clip again neither restarts it nor the fade.
  anim.Play("walk", 0.5f);
  EXPECT_NEAR(anim.Weight(), 0.5f, 1e-4f);
  backend.RunFrames(16);
  EXPECT_FLOAT_EQ(anim.Weight(), 1.0f);
  EXPECT_FALSE(anim.IsFading());
  EXPECT_EQ(anim.PreviousClip(), "");

  // No fade: a cut.
  anim.Play("run");
  EXPECT_EQ(anim.CurrentClip(), "run");
  EXPECT_FALSE(anim.IsFading());
  EXPECT_FLOAT_EQ(anim.Weight(), 1.0f);
}

TEST_F(AnimatorTest, PlayingTheFadingClipTurnsTheFadeRound) {
  Animator& anim = MakeAnimator();
  anim.Play("idle");
  anim.Play("walk", 0.6f);
  backend.RunFrames(9);  // walk at 0.25
  anim.Play("idle", 0.6f);
  EXPECT_EQ(anim.CurrentClip(), "idle");
  EXPECT_EQ(anim.PreviousClip(), "walk");
  EXPECT_NEAR(anim.Weight(), 0.75f, 1e-4f);
  EXPECT_NEAR(anim.ClipTime(), 9 * kFrame_s, 1e-5f);  // idle kept its time
  backend.RunFrames(10);
  EXPECT_FLOAT_EQ(anim.Weight(), 1.0f);
  EXPECT_FALSE(anim.IsFading());

  // A third clip during a fade takes over from the clip faded in; the oldest one drops out.
  anim.Play("walk", 0.6f);
  backend.RunFrames(9);
  anim.Play("run", 0.6f);
  EXPECT_EQ(anim.PreviousClip(), "walk");
  EXPECT_FLOAT_EQ(anim.Weight(), 0.0f);
}

TEST_F(AnimatorTest, FadesStandStillWhileTimeIsStopped) {
  Animator& anim = MakeAnimator();
  anim.Play("idle");
  anim.Play("walk", 0.5f);
  engine.Time().SetTimeScale(0.0f);
  backend.RunFrames(30);
  EXPECT_FLOAT_EQ(anim.Weight(), 0.0f);
  EXPECT_FLOAT_EQ(anim.ClipTime(), 0.0f);
}

}  // namespace
}  // namespace sw
