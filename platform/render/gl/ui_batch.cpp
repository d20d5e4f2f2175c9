/*
 * Turns the laid-out UI elements into vertices, indices and runs that can be drawn in list order
 * without further sorting. Build clears the batch, finds which buttons are held, then walks the
 * elements back to front: each gets one tint from its nearest control, and its images and then its
 * texts go through AddQuad, which appends to the batch and extends or opens a run. One table ties
 * sprite names, GLSL constant names and enum values together, so lookup and shader use the same
 * numbers. Between builds only the set of already reported sprite names is kept.
 */
#include "platform/render/gl/ui_batch.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/scene_context.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/render/glyph_atlas.h"
#include "platform/render/text_layout.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace sw {
namespace {

struct SpriteEntry {
  std::string_view sprite;  // empty: no sprite of its own
  std::string_view glsl;
  UiShape shape;
};

// The number given to the shader is the enum value, not the row's position, so rows may stand in
// any order. A new shape needs a row here even without a sprite name, or the shader gets no
// constant for it.
constexpr std::array kShapes{
    SpriteEntry{"", "RECT", UiShape::kRect},
    SpriteEntry{"rounded_panel", "ROUNDED", UiShape::kRounded},
    SpriteEntry{"rounded_button", "BUTTON", UiShape::kButton},
    SpriteEntry{"rounded_outline", "OUTLINE", UiShape::kOutline},
    SpriteEntry{"circle", "CIRCLE", UiShape::kCircle},
    SpriteEntry{"slider_track", "CAPSULE", UiShape::kCapsule},
    SpriteEntry{"slider_handle", "HANDLE", UiShape::kHandle},
    SpriteEntry{"", "GLYPH", UiShape::kGlyph},
    SpriteEntry{"icon_camera", "ICON_CAMERA", UiShape::kIconCamera},
    SpriteEntry{"icon_horn", "ICON_HORN", UiShape::kIconHorn},
    SpriteEntry{"icon_light", "ICON_LIGHT", UiShape::kIconLight},
    SpriteEntry{"icon_pause", "ICON_PAUSE", UiShape::kIconPause},
    SpriteEntry{"icon_play", "ICON_PLAY", UiShape::kIconPlay},
    SpriteEntry{"icon_sound_on", "ICON_SOUND_ON", UiShape::kIconSoundOn},
    SpriteEntry{"icon_sound_off", "ICON_SOUND_OFF", UiShape::kIconSoundOff},
    SpriteEntry{"icon_brake", "ICON_BRAKE", UiShape::kIconBrake},
    SpriteEntry{"icon_reverse", "ICON_REVERSE", UiShape::kIconReverse},
    SpriteEntry{"icon_star", "ICON_STAR", UiShape::kIconStar},
    SpriteEntry{"icon_coin", "ICON_COIN", UiShape::kIconCoin},
    SpriteEntry{"icon_lock", "ICON_LOCK", UiShape::kIconLock},
    SpriteEntry{"icon_arrow_left", "ICON_ARROW_LEFT", UiShape::kIconArrowLeft},
    SpriteEntry{"icon_arrow_right", "ICON_ARROW_RIGHT", UiShape::kIconArrowRight},
    SpriteEntry{"icon_close", "ICON_CLOSE", UiShape::kIconClose},
    SpriteEntry{"icon_check", "ICON_CHECK", UiShape::kIconCheck},
    SpriteEntry{"icon_home", "ICON_HOME", UiShape::kIconHome},
    SpriteEntry{"icon_retry", "ICON_RETRY", UiShape::kIconRetry},
    SpriteEntry{"icon_more_games", "ICON_MORE_GAMES", UiShape::kIconMoreGames},
    SpriteEntry{"icon_hand_tap", "ICON_HAND_TAP", UiShape::kIconHandTap},
    SpriteEntry{"icon_hand_hold", "ICON_HAND_HOLD", UiShape::kIconHandHold},
    SpriteEntry{"icon_level_failed", "ICON_LEVEL_FAILED", UiShape::kIconLevelFailed},
};

// The top-most element under a pixel that takes touches, as a tap finds it.
const SceneObject* TopmostAt(const std::vector<UiElement>& elements, Vec2 pixel) {
  // Elements come in draw order, so the search runs backwards: the last one drawn lies on top.
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    if (it->raycast_target && it->screen_rect.Contains(pixel)) return it->object;
  }
  return nullptr;
}

// The nearest active control at or above `object`. A disabled one is passed over and the search
// goes on to the parents. Null in gives null out, so a TopmostAt that hit nothing can be passed
// straight in.
template <class Control>
Control* ControlAbove(const SceneObject* object) {
  for (const SceneObject* o = object; o; o = o->Parent()) {
    if (auto* control = o->GetComponent<Control>(); control && control->IsActiveAndEnabled())
      return control;
  }
  return nullptr;
}

// Buttons held by a touch that began on them and is still over them.
std::vector<const Button*> HeldButtons(const std::vector<UiElement>& elements, const Input& input) {
  std::vector<const Button*> held;
  for (const Touch& touch : input.Touches()) {
    if (touch.phase == TouchPhase::kEnded || touch.phase == TouchPhase::kCancelled) continue;
    // Both positions are looked up in this frame's elements and compared as buttons, not as
    // objects: sliding from a button's label to its icon keeps it held, while moving onto
    // something that covers it does not.
    const Button* pressed = ControlAbove<Button>(TopmostAt(elements, touch.start_position));
    // Without the null check, a touch that began and stays on empty space would compare equal and
    // add a null.
    if (pressed && pressed == ControlAbove<Button>(TopmostAt(elements, touch.position)))
      held.push_back(pressed);
  }
  return held;
}

// The nearest control at or above the graphic's object decides its tint.
Vec4 ControlTint(const SceneObject& object, const std::vector<const Button*>& held) {
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    for (const auto& component : o->Components()) {
      // A disabled control does not tint; one further up may still decide.
      if (!component->IsActiveAndEnabled()) continue;
      if (const auto* button = dynamic_cast<const Button*>(component.get())) {
        if (!button->Interactable()) return UiBatchBuilder::kDisabledTint;
        const bool pressed = std::find(held.begin(), held.end(), button) != held.end();
        return pressed ? UiBatchBuilder::kPressedTint : Vec4(1.0f);
      }
      if (const auto* slider = dynamic_cast<const Slider*>(component.get())) {
        if (!slider->Interactable()) return UiBatchBuilder::kDisabledTint;
        // `o != &object` leaves graphics on the slider's own object, such as its track, at full
        // brightness while it is held; only those on objects below it darken. The disabled tint
        // above covers both.
        return slider->IsPressed() && o != &object ? UiBatchBuilder::kPressedTint : Vec4(1.0f);
      }
    }
  }
  return Vec4(1.0f);
}

// Clamps first, since converting a float outside the byte's range is undefined, then rounds to
// nearest: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5, cut to 255.
uint8_t ToByte(float value) {
  return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

std::optional<UiShape> ShapeForSprite(std::string_view sprite) {
  // Rows with an empty name are therefore never matched by the loop, which keeps the glyph shape
  // out of reach of images.
  if (sprite.empty()) return UiShape::kRect;
  for (const SpriteEntry& entry : kShapes) {
    if (entry.sprite == sprite) return entry.shape;
  }
  return std::nullopt;
}

std::string UiShapeGlslConstants() {
  std::string out;
  for (const SpriteEntry& entry : kShapes)
    out += "const int SHAPE_" + std::string(entry.glsl) + " = " +
           std::to_string(static_cast<int>(entry.shape)) + ";\n";
  return out;
}

void UiBatchBuilder::Build(const SceneContext& context, UiBatch& out) {
  // Clearing keeps the vectors' capacity, so a batch reused each frame seldom allocates.
  out.vertices.clear();
  out.indices.clear();
  out.runs.clear();
  const std::vector<UiElement> elements = context.Ui().Elements();
  const std::vector<const Button*> held = HeldButtons(elements, context.GetInput());
  for (const UiElement& element : elements) {
    if (!element.visible) continue;
    const SceneObject& object = *element.object;
    const Rect& rect = element.screen_rect;
    const Vec2 half = rect.Size() * 0.5f;
    const Vec4 tint = ControlTint(object, held);
    // Images first, so an object's text sits on its own panel.
    for (const Image* image : object.GetComponents<Image>()) {
      const Vec4 color = image->Color() * tint;
      // Tested after tinting, so the alpha is the one that would be drawn.
      if (!image->IsActiveAndEnabled() || color.a <= 0.0f) continue;
      std::optional<UiShape> shape = ShapeForSprite(image->Sprite());
      if (!shape) {
        // insert() reports true only for a name not seen before, which limits the warning to one
        // per name for this builder's lifetime.
        if (unknown_sprites_.insert(image->Sprite()).second) {
          LogWarning("UI: no sprite named \"" + image->Sprite() + "\" (on \"" + object.Name() +
                     "\"); drawing a rectangle");
        }
        shape = UiShape::kRect;
      }
      const Canvas* canvas = image->GetCanvas();
      // Reference units to pixels: at a canvas scale of 1.5 the radius is 14 * 1.5 = 21 pixels.
      const float radius_px = kCornerRadius * (canvas ? canvas->ScaleFactor() : 1.0f);
      AddQuad(out, rect, -half, half, color,
              Vec4(half, radius_px, static_cast<float>(static_cast<int>(*shape))), *shape);
    }
    if (!atlas_) continue;
    for (const Text* text : object.GetComponents<Text>()) {
      const Vec4 color = text->Color() * tint;
      if (!text->IsActiveAndEnabled() || color.a <= 0.0f || text->String().empty()) continue;
      const Canvas* canvas = text->GetCanvas();
      const float size_px = text->FontSize() * (canvas ? canvas->ScaleFactor() : 1.0f);
      const TextLayout layout =
          LayOutText(*atlas_, text->String(), size_px, rect, text->Alignment());
      // Turns field steps into screen pixels at this text size. At 80 pixels a glyph is drawn at
      // twice its 40 pixel raster size, with 128 / 6 = 21.3 steps per raster pixel, so one step is
      // about 0.094 pixels.
      const float px_per_step = size_px / GlyphAtlas::kEm_px / GlyphAtlas::StepsPerPixel();
      const auto add_glyphs = [&](Vec4 glyph_color, float grow_px) {
        for (const GlyphQuad& glyph : layout.quads) {
          // Atlas rows run top down, screen rows bottom up.
          const Vec2 texel_min(glyph.atlas_px.x, glyph.atlas_px.y + glyph.atlas_size_px.y);
          // AddQuad ties texel_min to the rect's lower left corner, so a glyph 20 texels high at
          // row 10 runs from row 30 at the bottom to row 10 at the top.
          const Vec2 texel_max(glyph.atlas_px.x + glyph.atlas_size_px.x, glyph.atlas_px.y);
          AddQuad(out, glyph.rect, texel_min, texel_max, glyph_color,
                  Vec4(px_per_step, grow_px, 0.0f, static_cast<float>(UiShape::kGlyph)),
                  UiShape::kGlyph);
        }
      };
      // The outline is the same glyphs grown, drawn first; the field reaches only so far past
      // the glyph's edge.
      Vec4 outline = text->OutlineColor();
      // The outline fades with its text, including a disabled control's half alpha, but keeps its
      // own rgb.
      outline.a *= color.a;
      if (outline.a > 0.0f) {
        // The limit matters for small text: at 10 pixels the field reaches 6 * 10 / 40 = 1.5, so
        // the outline grows 0.5 pixels instead of 0.7. At 80 pixels the share, 5.6, is well under
        // 11.
        const float reach_px = GlyphAtlas::kPadding_px * size_px / GlyphAtlas::kEm_px;
        add_glyphs(outline, std::min(kOutlineShare * size_px, reach_px - 1.0f));
      }
      add_glyphs(color, 0.0f);
    }
  }
}

void UiBatchBuilder::AddQuad(UiBatch& out, const Rect& rect, Vec2 local_min, Vec2 local_max,
                             Vec4 color, Vec4 params, UiShape shape) const {
  const auto first = static_cast<uint32_t>(out.vertices.size());
  const uint8_t bytes[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
  const auto vertex = [&](Vec2 position, Vec2 local) {
    out.vertices.push_back({position, local, {bytes[0], bytes[1], bytes[2], bytes[3]}, params});
  };
  // Corners go round from the lower left: lower right, upper right, upper left. The indices below
  // rely on this order.
  vertex(rect.min, local_min);
  vertex({rect.max.x, rect.min.y}, {local_max.x, local_min.y});
  vertex(rect.max, local_max);
  vertex({rect.min.x, rect.max.y}, {local_min.x, local_max.y});
  // Only the last run can grow. Joining an earlier run of the same shape would change what
  // overlaps what, so panel, text, panel makes three runs. A new run must be opened before the
  // indices are added, as it starts at their current count.
  if (out.runs.empty() || out.runs.back().shape != shape) {
    out.runs.push_back({shape, static_cast<uint32_t>(out.indices.size()), 0});
  }
  out.runs.back().index_count += 6;
  // Two triangles sharing the diagonal from the first corner to the third; the second quad of a
  // batch gets 4, 5, 6, 4, 6, 7.
  out.indices.insert(out.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

}  // namespace sw
