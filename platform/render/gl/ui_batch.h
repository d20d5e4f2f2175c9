#pragma once
// The UI pass's geometry, built on the CPU without GL: one quad per visible image and one per
// glyph of every visible text, in the UI system's draw order (canvases by sort order, parents
// before children, an object's image under its text), in runs of one shape each. The fragment
// shader draws each quad's shape from a signed distance (panels, buttons, icons, glyphs), so
// edges stay smooth at every size and no image files are needed.
//
// Sprites: "" is a plain rectangle; "rounded_panel", "rounded_button" (lit from above),
// "rounded_outline", "circle", "slider_track" (a capsule), "slider_handle" (a capsule with a
// rim), and the icons "icon_camera", "icon_horn", "icon_light", "icon_pause", "icon_play",
// "icon_sound_on", "icon_sound_off", "icon_brake", "icon_reverse", "icon_star", "icon_coin",
// "icon_lock", "icon_arrow_left", "icon_arrow_right", "icon_close", "icon_check", "icon_home",
// "icon_retry", "icon_more_games", "icon_level_failed". Icons keep
// their aspect, centred in the rect. An unknown sprite draws as a rectangle (logged once).
//
// Controls tint what they hold, as a pressed or greyed-out control looks: a button held by a
// touch that is still over it, and the fill and handle of a held slider, draw at kPressedTint;
// a button or slider that is not interactable draws at kDisabledTint.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/rect.h"

namespace sw {

class SceneContext;
class GlyphAtlas;

enum class UiShape : int {
  kRect,
  kRounded,
  kButton,
  kOutline,
  kCircle,
  kCapsule,
  kHandle,
  kGlyph,
  kIconCamera,
  kIconHorn,
  kIconLight,
  kIconPause,
  kIconPlay,
  kIconSoundOn,
  kIconSoundOff,
  kIconBrake,
  kIconReverse,
  kIconStar,
  kIconCoin,
  kIconLock,
  kIconArrowLeft,
  kIconArrowRight,
  kIconClose,
  kIconCheck,
  kIconHome,
  kIconRetry,
  kIconMoreGames,
  kIconHandTap,
  kIconHandHold,
  kIconLevelFailed,
};
inline constexpr int kUiShapeCount = static_cast<int>(UiShape::kIconLevelFailed) + 1;

// The shape a sprite name draws, or nullopt for an unknown name.
std::optional<UiShape> ShapeForSprite(std::string_view sprite);
// "const int SHAPE_ICON_HORN = 9;" and so on, for the UI fragment shader.
std::string UiShapeGlslConstants();

struct UiVertex {
  Vec2 position;  // pixels, origin bottom left
  Vec2 local;     // shapes: pixels from the rect's centre; glyphs: atlas texels
  uint8_t color[4];
  // Shapes: half size, corner radius (pixels), the shape; glyphs: pixels per field step, pixels
  // the glyph grows by (an outline), kGlyph.
  Vec4 params;
};

// Neighbouring quads of one shape, drawn together.
struct UiRun {
  UiShape shape;
  uint32_t first_index;
  uint32_t index_count;
};

struct UiBatch {
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<UiRun> runs;
  size_t QuadCount() const { return vertices.size() / 4; }
};

class UiBatchBuilder {
 public:
  static constexpr Vec4 kPressedTint{0.78f, 0.78f, 0.78f, 1.0f};
  static constexpr Vec4 kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};
  // Corner radius of the rounded sprites, in reference units.
  static constexpr float kCornerRadius = 14.0f;
  // A text's outline width, as a share of its font size.
  static constexpr float kOutlineShare = 0.07f;

  // Without an atlas (no font) texts are not drawn.
  explicit UiBatchBuilder(GlyphAtlas* atlas) : atlas_(atlas) {}

  void Build(const SceneContext& context, UiBatch& out);

 private:
  void AddQuad(UiBatch& out, const Rect& rect, Vec2 local_min, Vec2 local_max, Vec4 color,
               Vec4 params, UiShape shape) const;

  GlyphAtlas* atlas_;
  std::unordered_set<std::string> unknown_sprites_;
};

}  // namespace sw
