// The screen a game shows when it cannot start: a long message is broken into lines that fit,
// and every line is on the screen, inside it, one under the other.

#include "content/hud/message_scene.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "tests/platform/core/fixture.h"

namespace sw::test {
namespace {

TEST(MessageScene, LongMessagesAreBrokenIntoLinesThatFitTheScreen) {
  const std::string file = "/home/player/levels/" + std::string(90, 'x') + ".json";
  const std::string message = "level file refused: " + file +
                              ":5: /theme: level 2 plays in the theme scene \"snow_theme_new\", "
                              "not \"Daytheme\"; other.json: cannot open the file";
  const std::vector<std::string> lines = MessageLines(message);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "level file refused:");  // the long path takes a line of its own
  EXPECT_EQ(lines[1], file + ":5:");
  EXPECT_EQ(lines[3], "other.json: cannot open the file");  // each "; " starts a line
  for (size_t i = 2; i < lines.size(); ++i)
    EXPECT_LE(lines[i].size(), kMessageLineLength) << lines[i];

  EngineFixture f;
  RegisterMessageScene(f.engine, "Steelway cannot start", message);
  f.engine.LoadSceneNow(kMessageSceneName);
  f.backend.RunFrames(1);
  float above = 1e9f;
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto element = f.engine.Ui().FindTopmost("MessageLine" + std::to_string(i));
    ASSERT_TRUE(element && element->visible) << i;
    EXPECT_EQ(element->object->GetComponent<Text>()->String(), lines[i]);
    const float y = element->screen_rect.Center().y;
    EXPECT_LT(y, above) << "line " << i << " is below the one before";
    EXPECT_GT(y, 0.0f);
    above = y;
  }
  EXPECT_TRUE(f.engine.Ui().FindTopmost("MessageTitle")->visible);
  EXPECT_GT(f.engine.Ui().FindTopmost("MessageHint")->screen_rect.Center().y, 0.0f);
}

}  // namespace
}  // namespace sw::test
