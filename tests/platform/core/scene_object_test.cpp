#include <gtest/gtest.h>

#include "platform/core/ref.h"
#include "tests/platform/core/fixture.h"

namespace sw::test {
namespace {

TEST(SceneObject, Builds) {
  EngineFixture f;
  std::vector<std::string> journal;
  SceneObject& a = f.Make("A");
  a.AddComponent<Recorder>(&journal, "a");
  f.backend.RunFrames(1);
  EXPECT_EQ(journal.front(), "a.create");
}

}  // namespace
}  // namespace sw::test
