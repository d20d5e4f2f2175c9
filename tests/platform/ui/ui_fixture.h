/*
 * Lets a test build a scene from the canvas down and then play fingers on it. The Make helpers
 * create an object under a given parent, add its components and return a reference for further
 * setup. The touch helpers feed one touch and run one frame, so its events have been delivered by
 * the time they return and the journal can be checked on the next line.
 */
#pragma once
// Small UI scenes for tests: canvases, laid-out elements, and taps fed through the input.

#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "tests/platform/core/fixture.h"

namespace sw::test {

struct UiFixture : EngineFixture {
  Input& input() { return engine.GetInput(); }
  UiSystem& ui() { return engine.Ui(); }

  Canvas& MakeCanvas(std::string name, int sort_order = 0) {
    auto& canvas = Make(std::move(name)).AddComponent<Canvas>();
    canvas.SetSortOrder(sort_order);
    return canvas;
  }
  // An element anchored at its parent's centre with its pivot at its own centre.
  RectTransform& MakeRect(std::string name, SceneObject& parent, Vec2 position, Vec2 size) {
    // Anchors and pivot keep their defaults, which are what centre the element.
    auto& rect = Make(std::move(name), &parent).AddComponent<RectTransform>();
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
  }
  SceneObject& MakeImage(std::string name, SceneObject& parent, Vec2 position, Vec2 size) {
    SceneObject& o = MakeRect(std::move(name), parent, position, size).Object();
    o.AddComponent<Image>();
    return o;
  }

  // The id ties a finger's steps together: MoveTo and Lift need the one given to Press.
  void Press(Vec2 pixel, int id = 0) {
    input().FeedTouch(id, TouchPhase::kBegan, pixel);
    backend.RunFrames(1);
  }
  void MoveTo(Vec2 pixel, int id = 0) {
    input().FeedTouch(id, TouchPhase::kMoved, pixel);
    backend.RunFrames(1);
  }
  // Passing kCancelled ends the touch without a click.
  void Lift(Vec2 pixel, int id = 0, TouchPhase phase = TouchPhase::kEnded) {
    input().FeedTouch(id, phase, pixel);
    backend.RunFrames(1);
  }
  // Takes two frames, the down in the first and the up in the second, and uses id 0, so no other
  // touch may be held under that id.
  void Tap(Vec2 pixel) {
    Press(pixel);
    Lift(pixel);
  }
};

// Writes "<label>.down", ".up", ".click" and ".drag" for the pointer events it gets.
class PointerLog : public Behaviour<PointerLog>, public PointerHandler {
 public:
  PointerLog(std::vector<std::string>* journal, std::string label)
      : journal_(journal), label_(std::move(label)) {}
  void OnPointerDown(const PointerEvent&) override { Note("down"); }
  void OnPointerUp(const PointerEvent&) override { Note("up"); }
  void OnPointerClick(const PointerEvent&) override { Note("click"); }
  void OnDrag(const PointerEvent&) override { Note("drag"); }

 private:
  void Note(const std::string& what) { journal_->push_back(label_ + "." + what); }
  // Not owned: the journal has to stay alive for as long as events can arrive.
  std::vector<std::string>* journal_;
  std::string label_;
};

}  // namespace sw::test
