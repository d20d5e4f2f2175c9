#include "platform/core/ref.h"

#include <gtest/gtest.h>

#include "tests/platform/core/fixture.h"

namespace sw::test {
namespace {

// Claims a static instance the usual way: when it is empty or its holder is gone.
class Singleton : public Behaviour<Singleton> {
 public:
  static inline Ref<Singleton> Instance;
  void OnCreate() override {
    if (!Instance) Instance = this;
  }
};

TEST(Ref, ReadsEmptyOnceTheTargetIsGone) {
  EngineFixture f;
  SceneObject& a = f.Make("A");
  Ref<SceneObject> ref(&a);
  Ref<SceneObject> copy = ref;
  EXPECT_EQ(copy.Get(), &a);
  a.Destroy();
  f.backend.RunFrames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(copy.Get(), nullptr);
  // A new object may reuse the slot; the old handle must not see it.
  SceneObject& b = f.Make("B");
  EXPECT_FALSE(ref);
  EXPECT_EQ(Ref<SceneObject>(&b).Get(), &b);
}

TEST(Ref, StaticInstanceIsEmptyAfterItsSceneIsGoneAndIsClaimedAgain) {
  Engine engine;
  HeadlessBackend backend(engine);
  engine.RegisterScene("S",
                       [](Scene& scene) { scene.CreateObject("M").AddComponent<Singleton>(); });
  engine.LoadSceneNow("S");
  Singleton* first = Singleton::Instance.Get();
  ASSERT_NE(first, nullptr);

  engine.LoadScene("S");
  backend.RunFrames(1);
  ASSERT_TRUE(Singleton::Instance);
  EXPECT_EQ(&Singleton::Instance->Object(), engine.Find("M"));
  EXPECT_NE(Singleton::Instance.Get(), nullptr);

  engine.RegisterScene("Empty", [](Scene&) {});
  engine.LoadScene("Empty");
  backend.RunFrames(1);
  EXPECT_FALSE(Singleton::Instance);
}

TEST(Ref, OutlivesTheWholeEngine) {
  Ref<SceneObject> ref;
  {
    Engine engine;
    ref = &engine.CreateObject("A");
    EXPECT_TRUE(ref);
  }
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace sw::test
