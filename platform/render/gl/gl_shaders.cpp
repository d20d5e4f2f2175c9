/*
 * Builds the GLSL text of the renderer's programs as strings, without calling GL. SourceOf turns a
 * slot into vertex text, fragment text, attribute names and a sampler name; UiSource does the same
 * for a set of UI program bits. Variants come from #define and constant lines put ahead of shared
 * bodies, so a program does not carry the blocks it leaves out. The two stages meet by name: an
 * output of a vertex body must keep its name, type and flat qualifier in each fragment text that
 * reads it.
 */
#include "platform/render/gl/gl_shaders.h"

#include <bit>
#include <cstdio>
#include <iterator>

#include "platform/render/gl/ui_batch.h"

namespace sw::shaders {

namespace {

// Lighting and fog per vertex: a software renderer pays per pixel, and our models are low-poly.
// Every output the fragment shader reads costs Mesa's software renderer work for each triangle
// and each pixel, so untextured meshes hand on one colour. The point lights' loop costs it a
// good part of the shader even when it runs no turn, so meshes no light reaches go without.
const char* const kMeshVertexBody = R"(
in vec3 a_position;
in vec3 a_normal;
in vec4 a_color;
in vec2 a_uv;
in vec4 a_model0;
in vec4 a_model1;
in vec4 a_model2;
in vec4 a_tint;
in vec4 a_emissive;
in vec2 a_uv_offset;
uniform mat4 u_view_projection;
uniform vec3 u_eye;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_color;
uniform vec3 u_ambient;
uniform vec2 u_fog;  // start in metres, 1 / (end - start); 0 without fog
uniform vec3 u_fog_color;
#ifdef POINT_LIGHTS
uniform int u_point_count;
uniform vec4 u_point_lights[8];  // position, range
uniform vec3 u_point_colors[8];
#endif
#ifdef TEXTURED
// What the fragment shader needs is texel * v_scale + v_offset: the lit, fogged colour folded
// into two terms per vertex.
out vec4 v_scale;   // lit colour times what the fog leaves; alpha
out vec3 v_offset;  // emission times what the fog leaves, plus the fog
out vec2 v_uv;
#endif
#ifdef PLAIN
out vec4 v_color;
#endif
void main() {
  vec4 p = vec4(a_position, 1.0);
  vec3 world = vec3(dot(a_model0, p), dot(a_model1, p), dot(a_model2, p));
  // The inverse transpose of rotation times scale is the matrix over the squared scales.
  vec3 c0 = vec3(a_model0.x, a_model1.x, a_model2.x);
  vec3 c1 = vec3(a_model0.y, a_model1.y, a_model2.y);
  vec3 c2 = vec3(a_model0.z, a_model1.z, a_model2.z);
  vec3 n = a_normal / max(vec3(dot(c0, c0), dot(c1, c1), dot(c2, c2)), vec3(1e-12));
  n = normalize(vec3(dot(a_model0.xyz, n), dot(a_model1.xyz, n), dot(a_model2.xyz, n)));
  // Ambient a little brighter on faces turned to the sky.
  vec3 light = u_ambient * (0.8 + 0.2 * n.y) + u_sun_color * max(dot(n, u_sun_direction), 0.0);
#ifdef POINT_LIGHTS
  for (int i = 0; i < u_point_count; ++i) {
    vec3 to_light = u_point_lights[i].xyz - world;
    float d = length(to_light);
    float falloff = clamp(1.0 - d / u_point_lights[i].w, 0.0, 1.0);
    light += u_point_colors[i] * (falloff * falloff) * max(dot(n, to_light / max(d, 1e-4)), 0.0);
  }
#endif
  float fog = clamp((length(world - u_eye) - u_fog.x) * u_fog.y, 0.0, 1.0);
  vec4 color = a_color * a_tint;
#ifdef TEXTURED
  v_scale = vec4(color.rgb * light * (1.0 - fog), color.a);
  v_offset = a_emissive.rgb * (1.0 - fog) + u_fog_color * fog;
  v_uv = a_uv + a_uv_offset;
#endif
#ifdef PLAIN
  v_color = vec4((color.rgb * light + a_emissive.rgb) * (1.0 - fog) + u_fog_color * fog, color.a);
#endif
  gl_Position = u_view_projection * vec4(world, 1.0);
}
)";

// The fog is already folded into the two inputs. With fog 0.25, lit colour 0.8, emission 0.1 and
// fog colour 0.6, v_scale is 0.6 and v_offset is 0.075 + 0.15 = 0.225. A texel of 0.5 then gives
// 0.525, the same as mixing the unfogged 0.5 with the fog: 0.75 * 0.5 + 0.25 * 0.6.
const char* const kMeshTexturedFragment = R"(
in vec4 v_scale;
in vec3 v_offset;
in vec2 v_uv;
uniform sampler2D u_texture;
out vec4 o_color;
void main() {
  vec4 texel = texture(u_texture, v_uv);
  o_color = vec4(texel.rgb * v_scale.rgb + v_offset, texel.a * v_scale.a);
}
)";

// Either surface, chosen by u_textured: the first frames draw every mesh with it while the
// programs of their own are not built.
const char* const kMeshAnyFragment = R"(
in vec4 v_scale;
in vec3 v_offset;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform int u_textured;
out vec4 o_color;
void main() {
  vec4 texel = texture(u_texture, v_uv);
  vec4 textured = vec4(texel.rgb * v_scale.rgb + v_offset, texel.a * v_scale.a);
  o_color = u_textured != 0 ? textured : v_color;
}
)";

// The vertex shader has already applied light, emission and fog. It declares v_color under PLAIN,
// so this text links with a vertex text that defines PLAIN.
const char* const kMeshPlainFragment = R"(
in vec4 v_color;
out vec4 o_color;
void main() {
  o_color = v_color;
}
)";

// A dome of directions around the camera, coloured per vertex, drawn at the far plane.
const char* const kSkyVertexBody = R"(
in vec3 a_position;  // a unit direction
uniform mat4 u_sky_view_projection;  // the camera's rotation only
uniform vec3 u_sky_top;
uniform vec3 u_sky_horizon;
uniform vec3 u_fog_color;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_color;
out vec3 v_color;
void main() {
  float up = a_position.y;
  vec3 sky = up >= 0.0 ? mix(u_sky_horizon, u_sky_top, sqrt(up))
                       : mix(u_sky_horizon, u_fog_color, clamp(-up / SKY_FADE, 0.0, 1.0));
  float sun = max(dot(a_position, u_sun_direction), 0.0);
  v_color = sky + u_sun_color * (0.25 * pow(sun, 24.0));
  vec4 clip = u_sky_view_projection * vec4(a_position, 1.0);
  gl_Position = vec4(clip.xy, clip.w * 0.99999, clip.w);
}
)";

}  // namespace

// The defines must precede the body, whose #ifdef lines read them. Exactly one of TEXTURED and
// PLAIN is set here, which matches the inputs of the text MeshFragment returns for the same flag.
std::string MeshVertex(MeshVariant variant) {
  return std::string(variant.textured ? "#define TEXTURED 1\n" : "#define PLAIN 1\n") +
         (variant.point_lights ? "#define POINT_LIGHTS 1\n" : "") + kMeshVertexBody;
}

// Point lights are summed in the vertex stage, so they make no difference to the fragment text and
// both lit and unlit variants share it.
const char* MeshFragment(bool textured) {
  return textured ? kMeshTexturedFragment : kMeshPlainFragment;
}

// std::to_string writes the fade as 0.100000, which GLSL reads as a float. The body divides by it,
// so it must not be 0: a direction with y = -0.05 is halfway from horizon to fog colour, and from
// -0.1 down it is all fog. The body also replaces clip z by 0.99999 of w, which keeps the dome
// just inside the far plane whatever the projection's depth range.
std::string SkyVertex() {
  return "const float SKY_FADE = " + std::to_string(kSkyFadeBelowHorizon) + ";\n" + kSkyVertexBody;
}

// A const at namespace scope is local to its source file unless declared extern first; the
// header's declaration gives this one its external linkage.
const char* const kSkyFragment = R"(
in vec3 v_color;
out vec4 o_color;
void main() {
  o_color = vec4(v_color, 1.0);
}
)";

// A quad's colour and parameters are the same at its four corners: flat, they cost the software
// rasteriser nothing per pixel.
const char* const kUiVertex = R"(
in vec2 a_position;
in vec2 a_local;
in vec4 a_color;
in vec4 a_params;
uniform vec2 u_screen;
out vec2 v_local;
flat out vec4 v_color;
flat out vec4 v_params;
void main() {
  v_local = a_local;
  v_color = a_color;
  v_params = a_params;
  gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

namespace {

// Distances are negative inside. Icons are drawn in a box from -1 to 1, y up. In a program of
// its own kShape is a constant: one program for glyphs, one per icon, and one for every panel
// shape (which reads its shape from v_params.w). Mesa's software renderer runs both sides of a
// branch on a uniform for every pixel, so one program for all made a pixel of a plain panel pay
// for sixteen icons. A program for several reads kShape from v_params.w too, and holds only the
// glyphs (GLYPHS) and icons (ICONS, Icon()) it draws.
const char* const kUiFragmentBody = R"(
in vec2 v_local;
flat in vec4 v_color;
flat in vec4 v_params;
uniform sampler2D u_atlas;
uniform vec2 u_atlas_size;
out vec4 o_color;

float Box(vec2 p, vec2 half_size) {
  vec2 d = abs(p) - half_size;
  return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0);
}
float RoundBox(vec2 p, vec2 half_size, float r) {
  return Box(p, half_size - vec2(r)) - r;
}
float Circle(vec2 p, float r) {
  return length(p) - r;
}
float Segment(vec2 p, vec2 a, vec2 b, float thickness) {
  vec2 pa = p - a;
  vec2 ba = b - a;
  float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
  return length(pa - ba * h) - thickness;
}
float Triangle(vec2 p, vec2 p0, vec2 p1, vec2 p2) {
  vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
  vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
  vec2 q0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
  vec2 q1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
  vec2 q2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
  float s = sign(e0.x * e2.y - e0.y * e2.x);
  vec2 d = min(min(vec2(dot(q0, q0), s * (v0.x * e0.y - v0.y * e0.x)),
                   vec2(dot(q1, q1), s * (v1.x * e1.y - v1.y * e1.x))),
               vec2(dot(q2, q2), s * (v2.x * e2.y - v2.y * e2.x)));
  return -sqrt(d.x) * sign(d.y);
}
// A polygon of four corners in order, either way round (winding number for the sign).
float Quad(vec2 p, vec2 a, vec2 b, vec2 c, vec2 d) {
  vec2 v[4] = vec2[4](a, b, c, d);
  float distance2 = dot(p - a, p - a);
  float s = 1.0;
  for (int i = 0, j = 3; i < 4; j = i, i++) {
    vec2 e = v[j] - v[i];
    vec2 w = p - v[i];
    vec2 q = w - e * clamp(dot(w, e) / dot(e, e), 0.0, 1.0);
    distance2 = min(distance2, dot(q, q));
    bvec3 crossing = bvec3(p.y >= v[i].y, p.y < v[j].y, e.x * w.y > e.y * w.x);
    if (all(crossing) || all(not(crossing))) s = -s;
  }
  return s * sqrt(distance2);
}
// An arc of a ring around +y: `aperture` is the sine and cosine of its half angle.
float Arc(vec2 p, vec2 aperture, float radius, float thickness) {
  p.x = abs(p.x);
  return (aperture.y * p.x > aperture.x * p.y ? length(p - aperture * radius) : abs(length(p) - radius)) - thickness;
}
float Star(vec2 p, float r, float inner) {
  vec2 k1 = vec2(0.809016994, -0.587785252);
  vec2 k2 = vec2(-0.809016994, -0.587785252);
  p.x = abs(p.x);
  p -= 2.0 * max(dot(k1, p), 0.0) * k1;
  p -= 2.0 * max(dot(k2, p), 0.0) * k2;
  p.x = abs(p.x);
  p.y -= r;
  vec2 ba = inner * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
  float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
  return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
float Arrow(vec2 p) {  // pointing right
  return min(Segment(p, vec2(-0.75, 0.0), vec2(0.2, 0.0), 0.12),
             Triangle(p, vec2(0.1, 0.55), vec2(0.85, 0.0), vec2(0.1, -0.55)));
}
float Speaker(vec2 p) {
  return min(Box(p - vec2(-0.62, 0.0), vec2(0.18, 0.24)),
             Quad(p, vec2(-0.5, -0.24), vec2(-0.05, -0.62), vec2(-0.05, 0.62), vec2(-0.5, 0.24)));
}

)";

// One icon's GLSL body. It is pasted between braces, so it may use shape, p and the helpers of
// kUiFragmentBody, and has to return a distance on every path. min joins two shapes, max keeps
// their overlap, and max(d, -hole) cuts a hole. A body that scales p must divide the result by the
// same factor, as the reverse icon does with 1.25, or its edge would be softened over the wrong
// width.
struct IconSource {
  UiShape shape;
  const char* body;
};

// Each icon's distance, in a box from -1 to 1, y up: the body of Icon(shape, p) for that shape.
const IconSource kIcons[] = {
    {UiShape::kIconCamera, R"(
  float d = min(RoundBox(p - vec2(0.0, -0.1), vec2(0.9, 0.58), 0.16),
                RoundBox(p - vec2(-0.3, 0.52), vec2(0.3, 0.16), 0.06));
  d = max(d, -Circle(p - vec2(0.0, -0.1), 0.4));
  return min(d, Circle(p - vec2(0.0, -0.1), 0.24));)"},
    {UiShape::kIconHorn, R"(
  float d = min(RoundBox(p - vec2(-0.5, 0.0), vec2(0.3, 0.13), 0.05),
                Quad(p, vec2(-0.3, -0.14), vec2(0.7, -0.6), vec2(0.7, 0.6), vec2(-0.3, 0.14)));
  return min(d, min(RoundBox(p - vec2(0.76, 0.0), vec2(0.08, 0.66), 0.04), Circle(p - vec2(-0.82, 0.0), 0.2)));)"},
    {UiShape::kIconLight, R"(
  float d = max(Circle(p - vec2(-0.25, 0.0), 0.6), p.x + 0.1);
  for (int i = -1; i <= 1; ++i) {
    float y = 0.4 * float(i);
    d = min(d, Segment(p, vec2(0.12, y), vec2(0.85, y * 1.3), 0.08));
  }
  return d;)"},
    {UiShape::kIconPause, R"(
  return min(RoundBox(p - vec2(-0.33, 0.0), vec2(0.17, 0.72), 0.07),
             RoundBox(p - vec2(0.33, 0.0), vec2(0.17, 0.72), 0.07));)"},
    {UiShape::kIconPlay, R"(
  return Triangle(p, vec2(-0.5, -0.72), vec2(0.75, 0.0), vec2(-0.5, 0.72)) - 0.04;)"},
    {UiShape::kIconSoundOn, R"(
  vec2 q = (p - vec2(-0.05, 0.0)).yx;
  vec2 aperture = vec2(0.766, 0.643);
  return min(Speaker(p), min(Arc(q, aperture, 0.4, 0.07), Arc(q, aperture, 0.72, 0.07)));)"},
    {UiShape::kIconSoundOff, R"(
  return min(Speaker(p), min(Segment(p, vec2(0.25, -0.25), vec2(0.75, 0.25), 0.08),
                             Segment(p, vec2(0.25, 0.25), vec2(0.75, -0.25), 0.08)));)"},
    {UiShape::kIconBrake, R"(
  float d = abs(length(p) - 0.45) - 0.09;
  d = min(d, Arc(vec2(p.y, abs(p.x)), vec2(0.643, 0.766), 0.8, 0.08));
  d = min(d, RoundBox(p - vec2(0.0, 0.08), vec2(0.07, 0.2), 0.03));
  return min(d, Circle(p - vec2(0.0, -0.24), 0.075));)"},
    {UiShape::kIconReverse, R"(
  vec2 offset = vec2(0.0, 0.34);
  return min(Arrow((p - offset) * 1.25), Arrow(-(p + offset) * 1.25)) / 1.25;)"},
    {UiShape::kIconStar, R"(
  return Star(p + vec2(0.0, 0.09), 0.95, 0.45);)"},
    {UiShape::kIconCoin, R"(
  float d = max(Circle(p, 0.92), -(abs(length(p) - 0.72) - 0.05));
  return max(d, -Star(p + vec2(0.0, 0.04), 0.42, 0.45));)"},
    {UiShape::kIconLock, R"(
  float shackle = min(Arc(p - vec2(0.0, 0.2), vec2(1.0, 0.0), 0.36, 0.11),
                      min(Segment(p, vec2(-0.36, 0.2), vec2(-0.36, -0.1), 0.11),
                          Segment(p, vec2(0.36, 0.2), vec2(0.36, -0.1), 0.11)));
  float d = min(shackle, RoundBox(p - vec2(0.0, -0.4), vec2(0.62, 0.46), 0.1));
  float keyhole = min(Circle(p - vec2(0.0, -0.3), 0.13), Box(p - vec2(0.0, -0.5), vec2(0.05, 0.16)));
  return max(d, -keyhole);)"},
    {UiShape::kIconArrowLeft, R"(
  return Arrow(vec2(-p.x, p.y));)"},
    {UiShape::kIconArrowRight, R"(
  return Arrow(p);)"},
    {UiShape::kIconClose, R"(
  return min(Segment(p, vec2(-0.6, -0.6), vec2(0.6, 0.6), 0.13), Segment(p, vec2(-0.6, 0.6), vec2(0.6, -0.6), 0.13));)"},
    {UiShape::kIconCheck, R"(
  return min(Segment(p, vec2(-0.65, 0.0), vec2(-0.2, -0.45), 0.13), Segment(p, vec2(-0.2, -0.45), vec2(0.7, 0.5), 0.13));)"},
    {UiShape::kIconHome, R"(
  float roof = Triangle(p, vec2(-0.85, 0.05), vec2(0.0, 0.8), vec2(0.85, 0.05));
  float house = min(roof, Box(p - vec2(0.0, -0.35), vec2(0.58, 0.42)));
  return max(house, -Box(p - vec2(0.0, -0.5), vec2(0.16, 0.28)));)"},
    {UiShape::kIconRetry, R"(
  // Three quarters of a ring, open at the top right, with its arrowhead there.
  float ring = abs(length(p) - 0.58) - 0.11;
  ring = max(ring, min(p.x, p.y));
  return min(ring, Triangle(p, vec2(-0.05, 0.9), vec2(0.3, 0.58), vec2(-0.05, 0.26)));)"},
    {UiShape::kIconMoreGames, R"(
  vec2 q = abs(p) - vec2(0.42);
  return RoundBox(q, vec2(0.3), 0.1);)"},
    {UiShape::kIconHandTap, R"(
  // The index finger points up from a fist, the thumb tucked along its left.
  float d = min(RoundBox(p - vec2(0.05, -0.45), vec2(0.5, 0.42), 0.2),
                RoundBox(p - vec2(-0.08, 0.35), vec2(0.17, 0.6), 0.17));
  return min(d, RoundBox(p - vec2(-0.5, -0.2), vec2(0.14, 0.3), 0.14));)"},
    {UiShape::kIconHandHold, R"(
  // An open hand pressing flat: four fingers up from the palm, the thumb out to the left.
  float d = RoundBox(p - vec2(0.05, -0.45), vec2(0.5, 0.4), 0.2);
  for (int i = 0; i < 4; ++i) {
    float x = -0.33 + 0.25 * float(i);
    d = min(d, RoundBox(p - vec2(x, 0.22), vec2(0.1, 0.5 - 0.06 * abs(float(i) - 1.5)), 0.1));
  }
  return min(d, Segment(p, vec2(-0.45, -0.35), vec2(-0.8, 0.1), 0.13));)"},
    {UiShape::kIconLevelFailed, R"(
  float cross = min(Segment(p, vec2(-0.4, -0.4), vec2(0.4, 0.4), 0.12), Segment(p, vec2(-0.4, 0.4), vec2(0.4, -0.4), 0.12));
  return min(abs(length(p) - 0.82) - 0.1, cross);)"},
};

// GLYPHS and ICONS blocks each end in an else, so the panel block stands alone when both are left
// out. Icon distances are in units of the smaller half size: in a quad with half size 20 by 12, a
// distance of -0.02 becomes -0.24 and the coverage 0.74. An outline is inset by half its width so
// that its outer edge stays on the box: radius 50 gives a width of 4 and an inset of 2, radius 10
// the minimum width of 2 and an inset of 1.
const char* const kUiFragmentMain = R"(
void main() {
  vec4 color = v_color;
  float coverage;
  vec2 half_size = v_params.xy;
  float unit = min(half_size.x, half_size.y);
#ifdef GLYPHS
  if (kShape == SHAPE_GLYPH) {
    float field = textureLod(u_atlas, v_local / u_atlas_size, 0.0).r * 255.0 - 128.0;
    coverage = clamp(field * v_params.x + v_params.y + 0.5, 0.0, 1.0);
  } else
#endif
#ifdef ICONS
  if (kShape >= SHAPE_ICON_CAMERA) {
    coverage = clamp(0.5 - Icon(kShape, v_local / unit) * unit, 0.0, 1.0);
  } else
#endif
  {
    // Every panel is one rounded box, its shape in v_params.w: selects, not branches.
    int shape = int(v_params.w + 0.5);
    bool round_ends = shape == SHAPE_CIRCLE || shape == SHAPE_CAPSULE || shape == SHAPE_HANDLE;
    float radius = round_ends ? unit : min(v_params.z, unit);
    vec2 box = shape == SHAPE_CIRCLE ? vec2(unit) : half_size;
    float inset = shape == SHAPE_OUTLINE ? 0.5 * max(2.0, 0.08 * radius) : 0.0;
    float d = RoundBox(v_local, box - vec2(inset), max(radius - inset, 0.0));
    d = shape == SHAPE_OUTLINE ? abs(d) - inset : d;
    coverage = shape == SHAPE_RECT ? 1.0 : clamp(0.5 - d, 0.0, 1.0);
    float shade = shape == SHAPE_BUTTON ? 0.9 + 0.16 * clamp(v_local.y / half_size.y, -1.0, 1.0) : 1.0;
    shade *= shape == SHAPE_HANDLE && d > -0.18 * unit ? 0.72 : 1.0;
    color.rgb *= shade;
  }
  // Mesa's software renderer skips the blend of a block whose pixels are all discarded: most of
  // an icon's quad.
  if (coverage <= 0.0) discard;
  o_color = vec4(color.rgb, color.a * coverage);
}
)";

// This counts on the icons being the last shapes of UiShape, from kIconCamera on. A new icon needs
// an entry in kIcons before this compiles.
static_assert(std::size(kIcons) == kUiShapeCount - static_cast<int>(UiShape::kIconCamera),
              "every icon has its source");

// Icon(shape, p) for the icons of `programs`: each one's body behind a test of its shape, the
// last one's without.
std::string IconFunction(uint32_t programs) {
  // At least one icon must be among the programs, since the end of the function takes
  // icons.back(). UiFragment calls this after finding a bit at or above kUiFirstIconProgram.
  std::vector<const IconSource*> icons;
  for (const IconSource& icon : kIcons) {
    if (programs & UiProgramBit(UiProgramOf(icon.shape))) icons.push_back(&icon);
  }
  std::string out = "float Icon(int shape, vec2 p) {\n";
  // Stopping one short leaves the last body for the unconditional end, so a program with a single
  // icon has no test at all. Writing i + 1 on the left also avoids subtracting from an unsigned
  // size.
  for (size_t i = 0; i + 1 < icons.size(); ++i) {
    // The braces give each body its own scope; several of them declare a local d.
    out += "  if (shape == " + std::to_string(static_cast<int>(icons[i]->shape)) + ") {" +
           icons[i]->body + "\n  }\n";
  }
  // Without a test, the function returns a value for any shape, including one that matched none of
  // the tests above.
  return out + icons.back()->body + "\n}\n";
}

}  // namespace

// The shapes before kGlyph share program 0; kGlyph is 1 and each later shape takes the next
// number. The order of UiShape therefore decides the program numbers, and UiFragment inverts this
// mapping.
int UiProgramOf(UiShape shape) {
  if (shape < UiShape::kGlyph) return 0;
  return static_cast<int>(shape) - static_cast<int>(UiShape::kGlyph) + 1;
}

// The order of the pieces matters, since GLSL needs a name declared before its use: shape
// constants, kShape and the defines, then the helpers, Icon() and main.
std::string UiFragment(uint32_t programs) {
  std::string out = UiShapeGlslConstants();
  if (std::has_single_bit(programs)) {
    const int program = std::countr_zero(programs);
    // The inverse of UiProgramOf: programs 0x8 is program 3, whose shape is kGlyph + 2. Program 0
    // stands for several shapes, so its 0 is a filler: with neither GLYPHS nor ICONS defined, main
    // takes the shape from v_params.w itself.
    const int shape = program == 0 ? 0 : program - 1 + static_cast<int>(UiShape::kGlyph);
    out += "const int kShape = " + std::to_string(shape) + ";\n";
  } else {
    // A macro, because a global const cannot be set from a shader input; it expands inside main,
    // after v_params is declared. Adding 0.5 rounds to the nearest shape, as int() alone would cut
    // 6.999 down to 6.
    out += "#define kShape int(v_params.w + 0.5)\n";
  }
  if (programs & UiProgramBit(kUiGlyphProgram)) out += "#define GLYPHS 1\n";
  // Shifting out the panel and glyph bits leaves the icons: 0x6 gives 1, so there are icons, and
  // 0x3 gives 0.
  const bool icons = (programs >> kUiFirstIconProgram) != 0;
  if (icons) out += "#define ICONS 1\n";
  out += kUiFragmentBody;
  if (icons) out += IconFunction(programs);
  return out + kUiFragmentMain;
}

namespace {

// The index in this list is the attribute's location, from a_position at 0 to a_uv_offset at 9.
// All mesh programs share the list, so one vertex layout fits each of them. The names must match
// the inputs of kMeshVertexBody.
const std::vector<const char*> kMeshAttributes = {"a_position", "a_normal",   "a_color",  "a_uv",
                                                  "a_model0",   "a_model1",   "a_model2", "a_tint",
                                                  "a_emissive", "a_uv_offset"};

}  // namespace

// slot must be from 0 to kProgramCount - 1. Slots 0 to 3 are the mesh variants, 4 the sky, and the
// UI programs start at 5, so slot 6 is the glyph program. The program for any mesh comes after the
// UI slots and has to be tested before the fall through to them.
ProgramSource SourceOf(int slot) {
  if (slot < kSkySlot) {
    // The slot's bits are the variant: slot 2 is textured without point lights, slot 3 textured
    // with them.
    const MeshVariant variant = MeshVariant::Of(static_cast<size_t>(slot));
    return {"mesh " + std::to_string(slot), MeshVertex(variant), MeshFragment(variant.textured),
            kMeshAttributes, variant.textured ? "u_texture" : nullptr};
  }
  if (slot == kSkySlot) return {"sky", SkyVertex(), kSkyFragment, {"a_position"}};
  if (slot == kMeshAnySlot) {
    // MeshVertex sets one surface define, while kMeshAnyFragment reads the outputs of both, so the
    // defines are written out here. For meshes without point lights, a u_point_count of 0 makes
    // the loop add nothing.
    return {"mesh any",
            std::string("#define TEXTURED 1\n#define PLAIN 1\n#define POINT_LIGHTS 1\n") +
                kMeshVertexBody,
            kMeshAnyFragment, kMeshAttributes, "u_texture"};
  }
  // A single bit makes UiFragment fix kShape as a constant.
  return UiSource(UiProgramBit(slot - kUiSlot));
}

ProgramSource UiSource(uint32_t programs) {
  // The longest name is 13 characters, "ui 0x" and eight hex digits, so it fits. The returned
  // source holds its own copy in a std::string.
  char name[32];
  std::snprintf(name, sizeof name, "ui 0x%x", programs);
  return {name,
          kUiVertex,
          UiFragment(programs),
          {"a_position", "a_local", "a_color", "a_params"},
          "u_atlas"};
}

}  // namespace sw::shaders
