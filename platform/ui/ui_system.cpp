/*
 * Lays out the canvas trees into a flat list in draw order and routes touches through it.
 * RefreshNodes caches the tree structure, and Elements walks those nodes to sync positions and
 * work out rects and visibility. Hit tests and name lookups scan the list backwards, so what is
 * drawn last wins. A touch that begins on a handler object creates a Press, which ties its later
 * moves and its end to the handlers that received it.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/core/scene_object.h"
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

// Tests each component just before its call, so a handler disabled by an earlier one in the same
// pass is skipped.
template <class Fn>
void ForEachHandler(SceneObject& object, Fn fn) {
  // A handler may add components; index, don't iterate.
  for (size_t i = 0; i < object.Components().size(); ++i) {
    Component& c = *object.Components()[i];
    if (IsHandler(c)) fn(c, dynamic_cast<PointerHandler&>(c));
  }
}

}  // namespace

UiSystem::UiSystem(const Input& input) : input_(&input) {}

UiSystem::~UiSystem() = default;

void UiSystem::ProcessInput() {
  const Input& input = *input_;
  // Listing the elements lays them out, which carries children along with their parents.
  if (layout_dirty_ || input.ScreenSize() != laid_out_for_) Elements();
  for (const Touch& touch : input.Touches())
    Dispatch(touch);
}

// Rebuilds the element list before testing, so the answer reflects changes made by handlers
// earlier in the frame. It also overwrites the list that earlier callers of Elements hold by
// reference.
SceneObject* UiSystem::ElementAt(Vec2 pixel) {
  const std::vector<UiElement>& elements = Elements();
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    if (it->raycast_target && it->screen_rect.Contains(pixel)) return it->object;
  }
  return nullptr;
}

// Appends the object and then its children, depth first, so a parent's index is always lower than
// its children's. Elements relies on this to find the parent's frame already computed.
void UiSystem::CollectNodes(SceneObject& object, Canvas& canvas, int parent) {
  if (object.IsDestroyed()) return;
  const bool is_root = &object == &canvas.Object();
  Node node{&object, &canvas, nullptr, parent, static_cast<int>(graphics_.size()), 0};
  for (const auto& c : object.Components()) {
    if (!is_root && dynamic_cast<const Canvas*>(c.get())) {  // a canvas of its own
      // Drops graphics already gathered from components listed before the nested Canvas. The whole
      // subtree is left out here, because that canvas is collected as a root of its own.
      graphics_.resize(static_cast<size_t>(node.graphics_begin));
      return;
    }
    if (auto* r = dynamic_cast<RectTransform*>(c.get())) node.rect = r;
    if (auto* graphic = dynamic_cast<Graphic*>(c.get())) graphics_.push_back(graphic);
  }
  // Closed before descending into the children, so each node's graphics stay one contiguous
  // half-open range.
  node.graphics_end = static_cast<int>(graphics_.size());
  // The canvas supplies the frame of its own object, so a RectTransform there must not take part.
  if (is_root) node.rect = nullptr;
  const int index = static_cast<int>(nodes_.size());
  nodes_.push_back(node);
  for (size_t i = 0; i < object.ChildCount(); ++i)
    CollectNodes(*object.Child(i), canvas, index);
}

void UiSystem::RefreshNodes(const std::vector<Canvas*>& canvases) {
  std::vector<std::pair<Canvas*, int>> read;
  for (Canvas* canvas : canvases)
    read.emplace_back(canvas, canvas->SortOrder());
  const uint64_t version = SceneObject::TreeVersion();
  // The nodes hold raw pointers, so they are reused only while the tree version is unchanged.
  // Comparing the canvas list with its sort orders catches a new draw order as well, and
  // nodes_read_ forces the first read.
  if (nodes_read_ && version == nodes_version_ && read == nodes_canvases_) return;
  nodes_.clear();
  graphics_.clear();
  for (Canvas* canvas : canvases)
    CollectNodes(canvas->Object(), *canvas, -1);
  nodes_version_ = version;
  nodes_canvases_ = std::move(read);
  nodes_read_ = true;
}

const std::vector<UiElement>& UiSystem::Elements() {
  const std::vector<Canvas*> canvases = Canvases();
  // Canvases are brought up to date first, since every frame below is derived from theirs.
  for (Canvas* canvas : canvases)
    canvas->Sync();
  RefreshNodes(canvases);
  // Each node's frame, nullopt for a plain object; parents come before their children.
  std::vector<std::optional<LayoutFrame>> frames(nodes_.size());
  elements_.clear();
  for (size_t i = 0; i < nodes_.size(); ++i) {
    const Node& node = nodes_[i];
    const std::optional<LayoutFrame> parent =
        node.parent >= 0 ? frames[static_cast<size_t>(node.parent)] : std::nullopt;
    if (node.parent < 0) {
      frames[i] = node.canvas->Frame();
    } else if (node.rect) {
      node.rect->Sync(parent);
      frames[i] = node.rect->FrameIn(parent);
    }
    // A plain object is not listed, but its empty entry stays in frames, so its children are laid
    // out as in an empty rect at its origin.
    if (!frames[i]) continue;
    bool shown = false;
    bool raycast = false;
    for (int g = node.graphics_begin; g < node.graphics_end; ++g) {
      const Graphic& graphic = *graphics_[static_cast<size_t>(g)];
      if (!graphic.IsActiveAndEnabled()) continue;
      shown = true;
      raycast = raycast || graphic.RaycastTarget();
    }
    // An element without graphics counts as visible while it is active, whereas one that has
    // graphics needs at least one enabled. Only the latter can take touches, as raycast is set by
    // an enabled graphic.
    const bool visible = node.canvas->IsActiveAndEnabled() && node.object->IsActiveInHierarchy() &&
                         (shown || node.graphics_begin == node.graphics_end);
    elements_.push_back({node.object, RectTransform::ScreenRectOf(*node.object, *frames[i]),
                         visible, visible && raycast, node.canvas->SortOrder()});
  }
  layout_dirty_ = false;
  laid_out_for_ = input_->ScreenSize();
  return elements_;
}

// Returns a copy, so the result outlives the next rebuild of the list, though its object pointer
// is still only valid until objects are removed.
std::optional<UiElement> UiSystem::FindTopmost(std::string_view name) {
  const std::vector<UiElement>& elements = Elements();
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
  // The stable sort keeps canvases of equal order in the sequence they were added, so ties do not
  // change between calls.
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
      // A touch that began where no handler was found has no press, so its moves are ignored.
      if (press == presses_.end()) break;
      const PointerEvent event{touch.id, touch.position, press->press_position, touch.delta};
      for (const Ref<Component>& ref : press->handlers) {
        // Checked on every move: a handler disabled during the press misses drags, and gets them
        // again once enabled.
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
    // Recorded before the call, so a handler that disables itself in OnPointerDown is still owed
    // its release.
    press.handlers.emplace_back(&c);
    handler.OnPointerDown(event);
  });
  presses_.push_back(std::move(press));
}

void UiSystem::Release(const Touch& touch) {
  const auto it = std::find_if(presses_.begin(), presses_.end(),
                               [&](const Press& p) { return p.touch_id == touch.id; });
  if (it == presses_.end()) return;
  // The press leaves the list before any handler runs, so the loop below works on a local copy
  // that changes to presses_ cannot disturb.
  const Press press = std::move(*it);
  presses_.erase(it);

  // What is under the pointer decides the click before any release handler changes it.
  SceneObject* over = ElementAt(touch.position);
  SceneObject* target = press.target.Get();
  // Compares handler objects, not the elements hit: pressing a button's label and lifting over its
  // icon is still a click, as both lead up to the same button.
  const bool click = touch.phase == TouchPhase::kEnded && target && HandlerObject(over) == target;
  const PointerEvent event{touch.id, touch.position, press.press_position, touch.delta, over};
  // Every handler that got the press gets its release, even if hidden or disabled since.
  for (const Ref<Component>& ref : press.handlers) {
    // Casting a null pointer gives null, so an empty ref is passed over.
    if (auto* handler = dynamic_cast<PointerHandler*>(ref.Get())) handler->OnPointerUp(event);
  }
  if (click) {
    // Unlike the release, the click goes to the handlers enabled on the target now, whether or not
    // they received the press.
    ForEachHandler(*target, [&](Component&, PointerHandler& h) { h.OnPointerClick(event); });
  }
}

}  // namespace sw
