#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/rect_transform.h"

namespace sw {
namespace {

bool IsHandler(const Component& c) {
  return c.IsActiveAndEnabled() && dynamic_cast<const PointerHandler*>(&c) != nullptr;
}

// The first object at or above `over` with an active and enabled pointer handler.
SceneObject* HandlerObject(SceneObject* over) {
  for (SceneObject* o = over; o; o = o->Parent()) {
    for (const auto& c : o->Components()) {
      if (IsHandler(*c)) return o;
    }
  }
  return nullptr;
}

template <class Fn>
void ForEachHandler(SceneObject& object, Fn fn) {
  // A handler may add components; index, don't iterate.
  for (size_t i = 0; i < object.Components().size(); ++i) {
    Component& c = *object.Components()[i];
    if (IsHandler(c)) fn(c, dynamic_cast<PointerHandler&>(c));
  }
}

void Collect(SceneObject& object, const Canvas& canvas, const std::optional<LayoutFrame>& parent,
             std::vector<UiElement>& out) {
  if (object.IsDestroyed()) return;
  const bool is_root = &object == &canvas.Object();
  RectTransform* rect = nullptr;
  bool has_graphic = false;
  bool shown = false;
  bool raycast = false;
  for (const auto& c : object.Components()) {
    if (!is_root && dynamic_cast<const Canvas*>(c.get())) return;  // a canvas of its own
    if (auto* r = dynamic_cast<RectTransform*>(c.get())) rect = r;
    if (const auto* graphic = dynamic_cast<const Graphic*>(c.get())) {
      has_graphic = true;
      if (!graphic->IsActiveAndEnabled()) continue;
      shown = true;
      raycast = raycast || graphic->RaycastTarget();
    }
  }
  std::optional<LayoutFrame> frame;
  if (is_root) {
    frame = canvas.Frame();
  } else if (rect) {
    rect->Sync(parent);
    frame = rect->FrameIn(parent);
  }
  if (frame) {
    const bool visible =
        canvas.IsActiveAndEnabled() && object.IsActiveInHierarchy() && (shown || !has_graphic);
    out.push_back({&object, RectTransform::ScreenRectOf(object, *frame), visible,
                   visible && raycast, canvas.SortOrder()});
  }
  for (size_t i = 0; i < object.ChildCount(); ++i)
    Collect(*object.Child(i), canvas, frame, out);
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(&engine) {}

UiSystem::~UiSystem() = default;

void UiSystem::ProcessInput() {
  const Input& input = engine_->GetInput();
  // Listing the elements lays them out, which carries children along with their parents.
  if (layout_dirty_ || input.ScreenSize() != laid_out_for_) Elements();
  for (const Touch& touch : input.Touches())
    Dispatch(touch);
}

SceneObject* UiSystem::ElementAt(Vec2 pixel) {
  const std::vector<UiElement> elements = Elements();
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    if (it->raycast_target && it->screen_rect.Contains(pixel)) return it->object;
  }
  return nullptr;
}

std::vector<UiElement> UiSystem::Elements() {
  std::vector<UiElement> out;
  for (Canvas* canvas : Canvases()) {
    canvas->Sync();
    Collect(canvas->Object(), *canvas, std::nullopt, out);
  }
  layout_dirty_ = false;
  laid_out_for_ = engine_->GetInput().ScreenSize();
  return out;
}

std::optional<UiElement> UiSystem::FindTopmost(std::string_view name) {
  const std::vector<UiElement> elements = Elements();
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    if (it->visible && it->object->Name() == name) return *it;
  }
  return std::nullopt;
}

std::vector<Canvas*> UiSystem::Canvases() {
  std::erase_if(canvases_, [](const Ref<Canvas>& ref) { return !ref; });
  std::vector<Canvas*> out;
  for (const Ref<Canvas>& ref : canvases_) {
    if (!ref->Object().IsDestroyed()) out.push_back(ref.Get());
  }
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    return a->SortOrder() < b->SortOrder();
  });
  return out;
}

void UiSystem::AddCanvas(Canvas& canvas) {
  canvases_.emplace_back(&canvas);
  layout_dirty_ = true;
}

void UiSystem::Dispatch(const Touch& touch) {
  switch (touch.phase) {
    case TouchPhase::kBegan:
      Begin(touch);
      break;
    case TouchPhase::kMoved: {
      const auto press = std::find_if(presses_.begin(), presses_.end(),
                                      [&](const Press& p) { return p.touch_id == touch.id; });
      if (press == presses_.end()) break;
      const PointerEvent event{touch.id, touch.position, press->press_position, touch.delta};
      for (const Ref<Component>& ref : press->handlers) {
        if (Component* c = ref.Get(); c && IsHandler(*c)) {
          dynamic_cast<PointerHandler&>(*c).OnDrag(event);
        }
      }
      break;
    }
    case TouchPhase::kStationary:
      break;
    case TouchPhase::kEnded:
    case TouchPhase::kCancelled:
      Release(touch);
      break;
  }
}

void UiSystem::Begin(const Touch& touch) {
  SceneObject* over = ElementAt(touch.position);
  SceneObject* target = HandlerObject(over);
  if (!target) return;
  Press press{touch.id, target, {}, touch.position};
  const PointerEvent event{touch.id, touch.position, touch.position, touch.delta, over};
  ForEachHandler(*target, [&](Component& c, PointerHandler& handler) {
    press.handlers.emplace_back(&c);
    handler.OnPointerDown(event);
  });
  presses_.push_back(std::move(press));
}

void UiSystem::Release(const Touch& touch) {
  const auto it = std::find_if(presses_.begin(), presses_.end(),
                               [&](const Press& p) { return p.touch_id == touch.id; });
  if (it == presses_.end()) return;
  const Press press = std::move(*it);
  presses_.erase(it);

  // What is under the pointer decides the click before any release handler changes it.
  SceneObject* over = ElementAt(touch.position);
  SceneObject* target = press.target.Get();
  const bool click = touch.phase == TouchPhase::kEnded && target && HandlerObject(over) == target;
  const PointerEvent event{touch.id, touch.position, press.press_position, touch.delta, over};
  // Every handler that got the press gets its release, even if hidden or disabled since.
  for (const Ref<Component>& ref : press.handlers) {
    if (auto* handler = dynamic_cast<PointerHandler*>(ref.Get())) handler->OnPointerUp(event);
  }
  if (click) {
    ForEachHandler(*target, [&](Component&, PointerHandler& h) { h.OnPointerClick(event); });
  }
}

}  // namespace sw
