/*
 * Splits a message into short lines and registers a scene that stacks them between a title and a
 * quit hint. Registering only stores the texts; the splitting and the building happen when the
 * registered function runs.
 */
#include "content/hud/message_scene.h"

#include <algorithm>
#include <sstream>

#include "content/hud/ui_elements.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"

namespace sw {
namespace {

constexpr char kCanvas[] = "MessageCanvas";
constexpr char kBackground[] = "MessageBackground";
constexpr char kTitle[] = "MessageTitle";
constexpr char kLinePrefix[] = "MessageLine";
constexpr char kHint[] = "MessageHint";
constexpr char kHintText[] = "Press Escape or close the window to quit.";
const Vec4 kBackgroundColor(0.12f, 0.12f, 0.14f, 1.0f);
const Vec4 kTitleColor(1.0f, 0.55f, 0.45f, 1.0f);
const Vec4 kTextColor(0.92f, 0.92f, 0.92f, 1.0f);
constexpr float kLineHeight = 30.0f;

}  // namespace

std::vector<std::string> MessageLines(const std::string& message) {
  std::vector<std::string> lines;
  size_t from = 0;
  while (from <= message.size()) {
    // With no "; " left, find returns its largest value and min brings it back to the end. For "a;
    // b" the cuts are 1 and 4, and `from` goes 0, 3, 6, which ends the loop.
    const size_t cut = std::min(message.find("; ", from), message.size());
    // Reading word by word folds runs of spaces and line breaks into one space, and an empty piece
    // gives no line.
    std::istringstream words(message.substr(from, cut - from));
    std::string line, word;
    while (words >> word) {
      // The 1 is the joining space: after 70 characters a word of 9 still fits, one of 10 starts a
      // new line. An overlong word stands alone without an empty line before it.
      if (!line.empty() && line.size() + 1 + word.size() > kMessageLineLength) {
        lines.push_back(line);
        line.clear();
      }
      line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) lines.push_back(line);
    from = cut + 2;
  }
  return lines;
}

void RegisterMessageScene(Engine& engine, std::string title, std::string message) {
  engine.RegisterScene(kMessageSceneName, [title = std::move(title),
                                           message = std::move(message)](Scene& scene) {
    SceneObject& canvas = AddCanvas(scene, kCanvas, 0).Object();
    AddImage(scene, kBackground, canvas, Filling(), "rounded_panel", kBackgroundColor, false);
    const std::vector<std::string> lines = MessageLines(message);
    // The title, the lines and the hint, centred as one block.
    float y = 0.5f * kLineHeight * static_cast<float>(lines.size() + 3);
    // Each call moves `y` down, so the order of the calls is the order on screen.
    const auto line_at = [&](std::string name, std::string text, float size, Vec4 color) {
      AddText(scene, std::move(name), canvas, PinnedAt(Vec2(0.5f), Vec2(0.0f, y), Vec2(1200, 40)),
              std::move(text), TextStyle{size, color, TextAlignment::kMiddleCenter});
      y -= kLineHeight;
    };
    line_at(kTitle, title, 30.0f, kTitleColor);
    y -= 0.5f * kLineHeight;
    for (size_t i = 0; i < lines.size(); ++i)
      line_at(kLinePrefix + std::to_string(i), lines[i], 20.0f, kTextColor);
    y -= 0.5f * kLineHeight;
    line_at(kHint, kHintText, 20.0f, kTextColor);
  });
}

}  // namespace sw
