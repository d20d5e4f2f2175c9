#pragma once
// The desktop backend: an SDL2 window with a GL context drawn by the GlRenderer, SDL input fed
// to the engine's Input, OpenAL audio, and the desktop's platform services (open a web page,
// quit). The same code runs on phones inside SDL's Android project.
//
// - Frames follow the real clock (each frame's delta is capped at kMaxFrame_s; the engine's
//   clock caps the physics steps), at most `max_fps` a second (default the display's refresh,
//   kDefaultFrameCap when it is unknown), so a game without vsync does not burn a core; or they
//   advance a fixed length, as fast as they draw, for repeatable runs in a window.
// - Input: the left mouse button is touch 0 (mouse events SDL makes up from touches are
//   ignored); fingers are touches 1, 2, ... in pixels with the origin at the bottom left; keys
//   are fed as Keys; Escape and the phone's back key are also the platform back key; F11
//   toggles full screen. Gamepads (SDL's game-controller API, plugged in at any time): buttons
//   are fed as the Pad keys, B also as the back key, the left stick and the triggers as axes.
//   Losing the focus cancels held touches and is fed to the input (the game pauses).
// - The context is OpenGL 3.3 core, or OpenGL ES 3.0 when asked for or when the renderer is
//   built against the GLES headers.
// - Audio: OpenAL Soft; when no device opens, the engine keeps the null backend (logged once).
// Limits: one window per process; the backend must be destroyed before its engine.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/render/rgba_image.h"

union SDL_Event;

namespace sw {

class Engine;
class GlRenderer;

struct WindowOptions {
  std::string title = "Steelway";
  glm::ivec2 size_px{1280, 720};
  bool fullscreen = false;
  bool resizable = true;
  bool vsync = true;
  int max_fps = 0;       // frames a second at most on the real clock; 0: the display's refresh
  bool gles = false;     // ask for OpenGL ES 3.0 (always so in the GLES build)
  int msaa_samples = 0;  // 0: no multisampling (cheapest on software renderers)
  // A TrueType font for UI texts, read through SDL_RWFromFile; empty or unreadable: no texts.
  std::string font_path;
  // Above 0: every frame advances exactly this long, whatever the real clock says.
  float fixed_frame_s = 0.0f;
  bool audio = true;  // open an OpenAL device (else the engine's null backend stays)
};

class DesktopBackend {
 public:
  static constexpr float kMaxFrame_s = 0.25f;
  static constexpr float kDefaultFixedFrame_s = 1.0f / 60.0f;
  static constexpr int kDefaultFrameCap = 60;

  // nullptr, with a log line, when SDL, the window or the GL context cannot be made. Hooks
  // itself into the engine: its draw callback, its input and (with audio) its sound device.
  // `meanwhile` (setting the game up: loading its data, building its first scene) runs on a
  // thread of its own while this one opens the window and the GL context, which take a tenth of
  // a second: the engine already has its services, the sound device and the asked-for screen size,
  // and this thread touches no engine state until `meanwhile` has returned. It runs whether or
  // not the window opens; what it throws is thrown here once the window is open (and closed
  // again).
  static std::unique_ptr<DesktopBackend> Open(Engine& engine, const WindowOptions& options,
                                              const std::function<void()>& meanwhile = {});
  DesktopBackend(const DesktopBackend&) = delete;
  DesktopBackend& operator=(const DesktopBackend&) = delete;
  ~DesktopBackend();

  // Where the player's saves live: $XDG_DATA_HOME/steelway, or ~/.local/share/steelway; on a
  // phone, the app's files directory.
  static std::filesystem::path UserDataDirectory();

  // Frames until the window is closed, the game quits (Services::Quit) or `until` returns true
  // after a frame.
  void Run(const std::function<bool(Engine&)>& until = {});
  // `count` frames of `frame_s` each (0: the fixed frame length, or 1/60 s): events read, frame
  // run, drawn and shown. Stops early when the window is closed.
  void RunFixedFrames(int count, float frame_s = 0.0f);
  // Reads the window's pending events into the engine's input. False once closing is asked for.
  bool PumpEvents();
  bool CloseRequested() const { return close_requested_; }
  // The frames a second Run keeps to on the real clock.
  int FrameCap() const;
  // Frames run since the window opened.
  int64_t FrameCount() const { return frames_; }

  // The current state drawn again and read back, top row first (the window is not updated).
  RgbaImage Screenshot();
  bool SaveScreenshot(const std::string& path);

  bool Fullscreen() const;
  void SetFullscreen(bool fullscreen);
  // The window's place on the desktop and its size, in window units: x, y, width, height.
  glm::ivec4 WindowRect() const;
  // Moved and sized so; a size outside 1..16384 or a place on no display is left alone.
  void SetWindowRect(glm::ivec4 rect);
  // The framebuffer's size in pixels (larger than the window's on high-density screens).
  glm::ivec2 DrawableSize() const;
  GlRenderer& Renderer() { return *renderer_; }
  // Drops the GL context and makes a new one, as a phone does when the app comes back from the
  // background; the renderer remakes its GL objects on the next frame. False if it fails.
  bool RecreateContext();

 private:
  struct Sdl;
  DesktopBackend(Engine& engine, const WindowOptions& options);
  bool Init(const std::function<void()>& meanwhile);
  bool StartSdl();
  bool OpenWindow();
  void Frame(float frame_s);
  void HandleEvent(const SDL_Event& event);
  void UpdateScreenSize();
  void CancelTouches();
  int FingerTouchId(int64_t finger);

  Engine* engine_;
  WindowOptions options_;
  std::unique_ptr<Sdl> sdl_;
  std::unique_ptr<GlRenderer> renderer_;
  bool close_requested_ = false;
  int64_t frames_ = 0;
  bool full_screen_asked_ = false;
};

}  // namespace sw
