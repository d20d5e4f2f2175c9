#pragma once
// The scene the GL tests and the render benchmark draw, and the pixel checks of its picture: a
// green ground, three coloured boxes, a sun and a lamp, a camera, and a canvas with a magenta
// panel holding a white horn icon and a white text; a checker-textured sign and a glowing
// beacon.

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/engine.h"
#include "platform/render/rgba_image.h"
#include "platform/ui/rect.h"

namespace sw::test {

inline constexpr Vec4 kPanelColor{0.85f, 0.10f, 0.75f, 1.0f};
inline constexpr Vec4 kIconColor{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Vec3 kGroundColor{0.30f, 0.62f, 0.22f};
inline constexpr Vec3 kRedBoxColor{0.90f, 0.12f, 0.08f};
inline constexpr char kFixtureText[] = "Driver’s ★";
inline constexpr Vec3 kSignPosition{3.2f, 1.6f, -2.5f};
inline constexpr Vec3 kBeaconPosition{-3.0f, 2.2f, 1.0f};
inline constexpr Vec4 kBeaconGlow{0.0f, 1.0f, 1.0f, 1.0f};

// Registers the fixture's meshes and texture in the shared libraries and builds the scene in
// the active one.
void BuildRenderFixture(Engine& engine);
// The screen rect of a named UI element, laid out for the current screen size.
Rect ElementRect(Engine& engine, const std::string& name);
// Share of the pixels in `rect` (screen pixels, origin bottom left) within `tolerance` of
// `color` in each of red, green and blue.
float Coverage(const RgbaImage& image, const Rect& rect, Vec4 color, float tolerance = 0.06f);
// Checks the picture: not blank, not only sky, ground and red box visible, the sign textured,
// the beacon glowing, the panel's colour where the panel is, the icon and the text on it.
testing::AssertionResult LooksLikeFixture(Engine& engine, const RgbaImage& image);

}  // namespace sw::test
