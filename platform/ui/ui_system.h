#pragma once
// The UI event system. Each frame, right after input is gathered, ProcessInput carries layout
// changes along and sends this frame's touches to UI elements: a touch that begins presses the
// top-most visible raycast-target element under it (canvases by sort order, then later siblings
// and deeper children on top) and the press goes to the first handler object at or above it;
// moves drag it; the end releases it, and is a click when it ends over the same handler object
// (a cancelled touch never clicks). See pointer_handler.h for who receives what.
//
// Canvases register themselves when created. Elements() lists every laid-out element for the
// renderer, automation and reports; FindTopmost finds one by name the way a tap would. What the
// canvas trees hold is kept between calls and read again only when an object or component was
// made, destroyed or moved in a hierarchy, or a canvas's order changed; rects and visibility
// are worked out afresh on every call.

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/ui/rect.h"

namespace sw {

class Input;
class Canvas;
class Component;
class Graphic;
class RectTransform;
class SceneObject;
struct Touch;

struct UiElement {
  SceneObject* object = nullptr;  // valid until objects are next removed
  Rect screen_rect;               // pixels
  bool visible = false;           // active, its graphics enabled, its canvas enabled
  bool raycast_target = false;    // a visible graphic on it takes touches
  int sort_order = 0;             // its canvas's
};

class UiSystem {
 public:
  explicit UiSystem(const Input& input);
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;
  ~UiSystem();

  void ProcessInput();

  // The top-most visible raycast-target element at a pixel, or nullptr.
  SceneObject* ElementAt(Vec2 pixel);
  // Every element (objects with a RectTransform, and canvas objects) in draw order: canvases
  // from the lowest sort order up (ties in creation order), each tree parents before children.
  // Good until the next call.
  const std::vector<UiElement>& Elements();
  // The top-most visible element with this exact name; its rect's centre is where to tap it.
  std::optional<UiElement> FindTopmost(std::string_view name);
  // Canvases in draw order.
  std::vector<Canvas*> Canvases();

  // Called by the UI components.
  void AddCanvas(Canvas& canvas);
  void MarkLayoutDirty() { layout_dirty_ = true; }

 private:
  struct Press {
    int touch_id;
    Ref<SceneObject> target;
    std::vector<Ref<Component>> handlers;  // the ones that got the press
    Vec2 press_position;
  };

  // An object of a canvas tree as last read: what it is laid out by and drawn with.
  struct Node {
    SceneObject* object;
    Canvas* canvas;
    RectTransform* rect;     // nullptr: the canvas object itself, or a plain object
    int parent = -1;         // the node it is laid out in, or -1 at a canvas object
    int graphics_begin = 0;  // its graphics in graphics_
    int graphics_end = 0;
  };

  // Reads the canvas trees again when they may have changed.
  void RefreshNodes(const std::vector<Canvas*>& canvases);
  void CollectNodes(SceneObject& object, Canvas& canvas, int parent);
  void Dispatch(const Touch& touch);
  void Begin(const Touch& touch);
  void Release(const Touch& touch);

  const Input* input_;
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Press> presses_;
  std::vector<Node> nodes_;
  std::vector<Graphic*> graphics_;
  uint64_t nodes_version_ = 0;
  std::vector<std::pair<Canvas*, int>> nodes_canvases_;  // canvases and sort orders read
  bool nodes_read_ = false;
  std::vector<UiElement> elements_;
  bool layout_dirty_ = true;
  Vec2 laid_out_for_{0.0f};
};

}  // namespace sw
