/*
 * Runs the engine inside an SDL window: events are translated and fed to the engine's input, the
 * engine advances a frame, the renderer draws it through a callback, and the buffers are swapped.
 * Start-up has a fixed order: SDL first, then the engine's services, then the window and GL
 * context on this thread while the sound device and the caller's set-up run on a second one; the
 * draw callback is hooked in after they join. Each frame starts by draining the event queue, so a
 * frame sees the input that arrived before it. Mouse and finger positions are converted to
 * drawable pixels counted from the bottom left, the unit the engine's screen size is given in.
 * Teardown unhooks the callback and frees the renderer before the context, the window and SDL.
 */
#include "platform/backend/desktop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <map>
#include <optional>
#include <thread>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/audio/openal_backend.h"
#include "platform/backend/desktop_services.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/render/font.h"
#include "platform/render/gl/gl_renderer.h"

namespace sw {
namespace {

// Letters, digits and F1 to F12 are mapped by offset, so those runs must stay contiguous and in
// order in Key: SDLK_c is SDLK_a + 2 and becomes kA + 2. The codes are layout-dependent keycodes,
// not physical key positions. A key outside the table gives kUnknown, which HandleEvent does not
// feed.
Key TranslateKey(SDL_Keycode code) {
  if (code >= SDLK_a && code <= SDLK_z)
    return static_cast<Key>(static_cast<int>(Key::kA) + (code - SDLK_a));
  if (code >= SDLK_0 && code <= SDLK_9)
    return static_cast<Key>(static_cast<int>(Key::k0) + (code - SDLK_0));
  if (code >= SDLK_F1 && code <= SDLK_F12)
    return static_cast<Key>(static_cast<int>(Key::kF1) + (code - SDLK_F1));
  switch (code) {
    case SDLK_LEFT:
      return Key::kLeft;
    case SDLK_RIGHT:
      return Key::kRight;
    case SDLK_UP:
      return Key::kUp;
    case SDLK_DOWN:
      return Key::kDown;
    case SDLK_SPACE:
      return Key::kSpace;
    // Both Enter keys become one Key, so the game cannot tell them apart.
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::kEnter;
    case SDLK_ESCAPE:
      return Key::kEscape;
    case SDLK_BACKSPACE:
      return Key::kBackspace;
    case SDLK_TAB:
      return Key::kTab;
    case SDLK_LSHIFT:
      return Key::kLeftShift;
    case SDLK_RSHIFT:
      return Key::kRightShift;
    case SDLK_LCTRL:
      return Key::kLeftControl;
    case SDLK_RCTRL:
      return Key::kRightControl;
    case SDLK_LALT:
      return Key::kLeftAlt;
    case SDLK_RALT:
      return Key::kRightAlt;
    default:
      return Key::kUnknown;
  }
}

// Also called with every button number in turn when a pad is removed, so it must accept numbers it
// has no entry for; those give kUnknown.
Key TranslatePadButton(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return Key::kPadA;
    case SDL_CONTROLLER_BUTTON_B:
      return Key::kPadB;
    case SDL_CONTROLLER_BUTTON_X:
      return Key::kPadX;
    case SDL_CONTROLLER_BUTTON_Y:
      return Key::kPadY;
    case SDL_CONTROLLER_BUTTON_BACK:
      return Key::kPadBack;
    case SDL_CONTROLLER_BUTTON_START:
      return Key::kPadStart;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return Key::kPadLeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return Key::kPadRightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return Key::kPadLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return Key::kPadRightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return Key::kPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return Key::kPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return Key::kPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return Key::kPadRight;
    default:
      return Key::kUnknown;
  }
}

// SDL's axes are -32768..32767, y down; ours are -1..1 (triggers 0..1), y up.
std::optional<std::pair<PadAxis, float>> TranslatePadAxis(Uint8 axis, Sint16 raw) {
  // Half deflection, raw 16384, gives about 0.5. The left stick's y is negated below: raw -32767,
  // the stick pushed up, becomes +1.
  const float value = static_cast<float>(raw) / 32767.0f;
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      return std::pair(PadAxis::kLeftX, value);
    case SDL_CONTROLLER_AXIS_LEFTY:
      return std::pair(PadAxis::kLeftY, -value);
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      return std::pair(PadAxis::kLeftTrigger, value);
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      return std::pair(PadAxis::kRightTrigger, value);
    // Axes with no entry, such as the right stick's, yield nothing, and the callers skip them.
    default:
      return std::nullopt;
  }
}

// The whole file through SDL's reader, which also reads a phone app's packaged assets.
std::vector<uint8_t> ReadFile(const std::string& path) {
  // A file that cannot be opened gives an empty vector, the same result as an empty file; callers
  // cannot tell the two apart.
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (!file) return {};
  const Sint64 size = SDL_RWsize(file);
  // SDL_RWsize is negative when the size is unknown, which must not be cast to size_t: it would
  // ask for an enormous buffer.
  std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
  const size_t read = bytes.empty() ? 0 : SDL_RWread(file, bytes.data(), 1, bytes.size());
  SDL_RWclose(file);
  // A short read leaves the tail of the buffer unfilled, so it is cut to the bytes that really
  // arrived.
  bytes.resize(read);
  return bytes;
}

}  // namespace

// SDL's handles and the input state, kept out of the header so that its users need no SDL. The
// handles stay null, and initialised false, until each step of the start succeeds; the destructor
// relies on that to undo a start that stopped half way.
struct DesktopBackend::Sdl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool initialised = false;
  // True while touch 0 is held; mouse motion is fed to the input only then.
  bool mouse_down = false;
  // In drawable pixels from the bottom left. Kept so that a cancelled touch can be reported where
  // it last was.
  Vec2 mouse_px{0.0f};
  std::map<SDL_FingerID, std::pair<int, Vec2>> fingers;  // our touch id, last position
  std::map<SDL_JoystickID, SDL_GameController*> pads;    // open, by instance id
};

DesktopBackend::DesktopBackend(Engine& engine, const WindowOptions& options)
    : engine_(&engine), options_(options), sdl_(std::make_unique<Sdl>()) {
  // A renderer built against the GLES headers cannot use a desktop core context, so the caller's
  // choice is overridden in the copied options.
  if (GlRenderer::BuiltForGles()) options_.gles = true;
}

// On failure, or when Init throws, the unique_ptr destroys the half-built backend, and its
// destructor frees whatever had been made by then. The plain new is needed because the constructor
// is private.
std::unique_ptr<DesktopBackend> DesktopBackend::Open(Engine& engine, const WindowOptions& options,
                                                     const std::function<void()>& meanwhile) {
  std::unique_ptr<DesktopBackend> backend(new DesktopBackend(engine, options));
  if (!backend->Init(meanwhile)) return nullptr;
  return backend;
}

bool DesktopBackend::Init(const std::function<void()>& meanwhile) {
  // SDL's start sets the C locale for a moment (its keyboard's input method), which a thread
  // reading numbers beside it must not see: it comes first.
  if (!StartSdl()) return false;
  // What the game's set-up may use: the sound device must be there before any scene makes
  // sound sources. Opening it is no SDL call, so it runs with the set-up.
  engine_->SetServices(std::make_unique<DesktopServices>());
  engine_->Platform().SetFullScreen(options_.fullscreen);
  // Set to the same value as the platform's wish, so the first Frame sees no change and leaves
  // alone the window that OpenWindow already created in the right mode.
  full_screen_asked_ = options_.fullscreen;
  // The asked-for size stands in while the window does not exist, so the set-up can lay out
  // against it; UpdateScreenSize below replaces it with the real one.
  engine_->GetInput().SetScreenSize(Vec2(options_.size_px));
  std::exception_ptr failure;
  bool opened = false;
  {
    // Joined when this block ends, also when opening the window throws.
    const std::jthread set_up([&] {
      // An exception leaving a thread's function would end the program, so it is carried over to
      // the opening thread. Reading failure after the block needs no lock, because the join comes
      // first.
      try {
        // The device is opened before meanwhile on the same thread, so sound sources made there
        // find it in place.
        if (options_.audio) engine_->Audio().SetBackend(OpenAlBackend::Open());
        if (meanwhile) meanwhile();
      } catch (...) {
        failure = std::current_exception();
      }
    });
    opened = OpenWindow();
  }
  // Tested before opened: if both the set-up and the window failed, the caller gets the exception
  // rather than false.
  if (failure) std::rethrow_exception(failure);
  if (!opened) return false;
  // Hooked in after the join, as it changes engine state that the set-up thread might be using.
  // The lambda holds this, so the destructor has to clear it.
  engine_->SetDrawCallback(
      [this](Engine& engine) { renderer_->Draw(engine.Context(), DrawableSize()); });
  UpdateScreenSize();
  return true;
}

bool DesktopBackend::StartSdl() {
  // Touches arrive as finger events; SDL must not turn them into mouse events too (nor the
  // other way round), and the phone's back key must reach us instead of closing the app.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    LogError(std::string("Desktop: SDL cannot start: ") + SDL_GetError());
    return false;
  }
  // Set before gamepads are tried, because SDL_Quit is owed from here on. A failed gamepad start
  // is only logged: the game runs without pads.
  sdl_->initialised = true;
  // Gamepads through SDL's mapping database; pads plugged in now arrive as added events too.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    LogInfo(std::string("Desktop: no gamepads: ") + SDL_GetError());
  return true;
}

// The window, the GL context and the renderer: nothing of the engine.
bool DesktopBackend::OpenWindow() {
  // SDL picks the window's pixel format from these attributes, so they must be set before
  // SDL_CreateWindow; changing them afterwards does not affect an existing window.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      options_.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  // Together with the major version this asks for ES 3.0 or core 3.3.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, options_.gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // Zero or negative sample counts both turn multisampling off; 4 asks for one multisample buffer
  // with 4 samples.
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, options_.msaa_samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, std::max(options_.msaa_samples, 0));

  // With high-DPI allowed, the drawable may have more pixels than the window has units, which is
  // why mouse positions are scaled in HandleEvent.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  sdl_->window =
      SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       options_.size_px.x, options_.size_px.y, flags);
  if (!sdl_->window) {
    LogError(std::string("Desktop: cannot open a window: ") + SDL_GetError());
    return false;
  }
  // Also makes the first context: with none to drop yet, it goes straight to creating one.
  if (!RecreateContext()) return false;

  std::unique_ptr<Font> font;
  if (!options_.font_path.empty()) {
    // A missing file arrives here as empty bytes. Having no font is not fatal; the renderer is
    // then built with a null one.
    font = Font::FromBytes(ReadFile(options_.font_path), options_.font_path);
    if (!font) LogError("Desktop: no font from " + options_.font_path + "; texts are not drawn");
  }
  // Made last, once the context is current. A set renderer_ therefore tells the destructor and
  // RecreateContext that the window was fully opened.
  renderer_ = std::make_unique<GlRenderer>(std::move(font));
  return true;
}

// Uses engine_, so the engine must still be alive. The order is the reverse of the start: objects
// living in the context, then the context, the window, and SDL itself.
DesktopBackend::~DesktopBackend() {
  if (renderer_) engine_->SetDrawCallback(nullptr);
  renderer_.reset();  // its GL objects go while the context is current
  for (const auto& [id, pad] : sdl_->pads)
    SDL_GameControllerClose(pad);
  if (sdl_->context) SDL_GL_DeleteContext(sdl_->context);
  if (sdl_->window) SDL_DestroyWindow(sdl_->window);
  if (sdl_->initialised) SDL_Quit();
}

// If creation fails, context stays null after the old one is gone, so the destructor does not
// delete it twice; there is then nothing to draw with.
bool DesktopBackend::RecreateContext() {
  if (sdl_->context) {
    // The renderer is told before the context goes, since its object names mean nothing in the new
    // one.
    if (renderer_) renderer_->ContextLost();
    SDL_GL_DeleteContext(sdl_->context);
  }
  sdl_->context = SDL_GL_CreateContext(sdl_->window);
  if (!sdl_->context) {
    LogError(std::string("Desktop: no ") + (options_.gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core") +
             " context: " + SDL_GetError());
    return false;
  }
  SDL_GL_MakeCurrent(sdl_->window, sdl_->context);
  // The swap interval belongs to the current context, so it is set again for each new one, after
  // it is made current. A refusal is logged and the start goes on; Run's frame cap still limits
  // the rate.
  if (SDL_GL_SetSwapInterval(options_.vsync ? 1 : 0) != 0 && options_.vsync) {
    LogInfo(std::string("Desktop: no vsync: ") + SDL_GetError());
  }
  return true;
}

// Builds the path without creating the directory. A variable that is set but empty counts as
// unset; with neither variable the result is .local/share/steelway under the working directory.
std::filesystem::path DesktopBackend::UserDataDirectory() {
#ifdef __ANDROID__
  if (const char* files = SDL_AndroidGetInternalStoragePath()) return files;
#endif
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return std::filesystem::path(xdg) / "steelway";
  }
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "steelway";
}

// Tries the option, then the current display's refresh rate, then the default. SDL reports a rate
// of 0 when it does not know it, which must not get through: Run divides by this value.
int DesktopBackend::FrameCap() const {
  if (options_.max_fps > 0) return options_.max_fps;
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(sdl_->window);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
    return mode.refresh_rate;
  return kDefaultFrameCap;
}

void DesktopBackend::Run(const std::function<bool(Engine&)>& until) {
  using Clock = std::chrono::steady_clock;
  // In fixed mode the clock is still read, but its reading is not used for the frame length, and
  // the sleep is skipped.
  const bool fixed = options_.fixed_frame_s > 0.0f;
  Clock::time_point last = Clock::now();
  Clock::time_point next = last;
  while (PumpEvents() && !engine_->Platform().QuitRequested()) {
    const Clock::time_point now = Clock::now();
    const float real_s = std::chrono::duration<float>(now - last).count();
    last = now;
    // After a stall of 2 s the engine is told 0.25 s passed, so the game falls behind the clock
    // instead of taking one huge step.
    Frame(fixed ? options_.fixed_frame_s : std::min(real_s, kMaxFrame_s));
    if (until && until(*engine_)) break;
    if (fixed) continue;
    // Sleep out the rest of the frame's share of the second; a frame that ran late starts the
    // count anew rather than letting the next ones rush to catch up.
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / FrameCap()));
    // With a 16.7 ms period and next at 100 ms: a frame done at 110 sleeps until 116.7. One done
    // at 200 sets next to 183.3, already past, so there is no sleep, and at most one period of
    // lateness is carried on. FrameCap is asked every frame, so moving to a display with another
    // refresh rate takes effect at once.
    next = std::max(next + period, Clock::now() - period);
    std::this_thread::sleep_until(next);
  }
}

// Does not sleep between frames; only vsync in the swap can slow it down. A count of 0 or less
// runs nothing.
void DesktopBackend::RunFixedFrames(int count, float frame_s) {
  // Zero and negative lengths both mean unspecified: the option's fixed length is used if there is
  // one, otherwise 1/60 s.
  if (frame_s <= 0.0f)
    frame_s = options_.fixed_frame_s > 0.0f ? options_.fixed_frame_s : kDefaultFixedFrame_s;
  for (int i = 0; i < count && PumpEvents(); ++i)
    Frame(frame_s);
}

void DesktopBackend::Frame(float frame_s) {
  ++frames_;
  // The game's wish (the settings page, F11) changes the window; a failed change is not retried.
  if (const bool wanted = engine_->Platform().FullScreenWanted(); wanted != full_screen_asked_) {
    // Compares wishes, not the window's real state, and is recorded before the attempt. Comparing
    // with the real state would repeat a refused change, and its warning, on every frame.
    full_screen_asked_ = wanted;
    SetFullscreen(wanted);
  }
  // Must come before RunFrame, which draws from inside itself; set later, the options would apply
  // one frame late.
  renderer_->SetOptions(engine_->Platform().RenderWanted());
  engine_->RunFrame(frame_s);  // draws through the callback
  SDL_GL_SwapWindow(sdl_->window);
}

// Drains the whole queue even after a close request. That request is never cleared, so once this
// has returned false it keeps doing so.
bool DesktopBackend::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event))
    HandleEvent(event);
  return !close_requested_;
}

void DesktopBackend::HandleEvent(const SDL_Event& event) {
  Input& input = engine_->GetInput();
  const glm::ivec2 drawable = DrawableSize();
  switch (event.type) {
    case SDL_QUIT:
      close_requested_ = true;
      break;
    case SDL_WINDOWEVENT:
      // SDL sends this event for changes made by the user and by the program alike, so one handler
      // covers both.
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreenSize();
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        CancelTouches();
        input.FeedFocusLost();
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat is dropped, so a held key reaches the input as a single press; otherwise
      // holding Escape would also send a stream of back presses.
      if (event.key.repeat) break;
      const bool down = event.type == SDL_KEYDOWN;
      const SDL_Keycode code = event.key.keysym.sym;
      if (const Key key = TranslateKey(code); key != Key::kUnknown) input.FeedKey(key, down);
      // Escape arrives twice, as a Key and as back; the phone's back key has no entry in
      // TranslateKey and arrives as back alone.
      if (down && (code == SDLK_ESCAPE || code == SDLK_AC_BACK)) input.FeedBack();
      // Only changes the platform's wish, which the next Frame carries out. The toggle starts from
      // the window's real state, so it works after a refused change too.
      if (down && code == SDLK_F11) engine_->Platform().SetFullScreen(!Fullscreen());
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: {
      const bool motion = event.type == SDL_MOUSEMOTION;
      // The event is a union, so which must be read from the member that matches the type.
      if ((motion ? event.motion.which : event.button.which) == SDL_TOUCH_MOUSEID) break;
      if (!motion && event.button.button != SDL_BUTTON_LEFT) break;
      int window_w = 0, window_h = 0;
      SDL_GetWindowSize(sdl_->window, &window_w, &window_h);
      // Mouse positions come in window units. For a 1280x720 window with a 2560x1440 drawable the
      // scale is 2, and the point (10, 0) in the top row becomes (10.5, 719.5) * 2 = (21, 1439).
      // The max keeps a window of zero size from dividing by zero.
      const Vec2 scale = Vec2(drawable) / Vec2(std::max(window_w, 1), std::max(window_h, 1));
      const Vec2 point =
          motion ? Vec2(event.motion.x, event.motion.y) : Vec2(event.button.x, event.button.y);
      // Pixel centres, rows counted from the bottom.
      sdl_->mouse_px = Vec2(point.x + 0.5f, static_cast<float>(window_h) - point.y - 0.5f) * scale;
      if (motion) {
        // Hovering moves no touch, but mouse_px has been updated all the same.
        if (sdl_->mouse_down) input.FeedTouch(0, TouchPhase::kMoved, sdl_->mouse_px);
      } else {
        sdl_->mouse_down = event.type == SDL_MOUSEBUTTONDOWN;
        input.FeedTouch(0, sdl_->mouse_down ? TouchPhase::kBegan : TouchPhase::kEnded,
                        sdl_->mouse_px);
      }
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // In an added event, which is a device index; in a removed event it is an instance id. The
      // pad is therefore stored under the instance id asked from its joystick, or the removal
      // could not find it.
      if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
        sdl_->pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
        const char* name = SDL_GameControllerName(pad);
        LogInfo(std::string("Desktop: gamepad ") + (name ? name : "with no name"));
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (const auto it = sdl_->pads.find(event.cdevice.which); it != sdl_->pads.end()) {
        SDL_GameControllerClose(it->second);
        sdl_->pads.erase(it);
        // A pad pulled out lets go of everything it held.
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
          input.FeedKey(TranslatePadButton(static_cast<Uint8>(b)), false);
        // The raw 0 serves only to learn which axis this is. The fed value is a plain 0.0f, since
        // the translated one for the left stick's y would be a negated zero.
        for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
          if (const auto axis = TranslatePadAxis(static_cast<Uint8>(a), 0))
            input.FeedPadAxis(axis->first, 0.0f);
        }
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
      input.FeedKey(TranslatePadButton(event.cbutton.button), down);
      if (down && event.cbutton.button == SDL_CONTROLLER_BUTTON_B) input.FeedBack();
      break;
    }
    case SDL_CONTROLLERAXISMOTION:
      if (const auto axis = TranslatePadAxis(event.caxis.axis, event.caxis.value))
        input.FeedPadAxis(axis->first, axis->second);
      break;
    case SDL_MOUSEWHEEL:
      if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
      // With flipped scrolling SDL reports the opposite sign; negating it gives the input one
      // direction on every system.
      input.FeedWheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED
                          ? -static_cast<float>(event.wheel.y)
                          : static_cast<float>(event.wheel.y));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      // Finger positions are fractions of the window with y down: y = 0.25 on a drawable 720 high
      // becomes row 540 from the bottom.
      const Vec2 pixel(event.tfinger.x * static_cast<float>(drawable.x),
                       (1.0f - event.tfinger.y) * static_cast<float>(drawable.y));
      const bool began = event.type == SDL_FINGERDOWN;
      // A move or lift of a finger not in the map is dropped. This happens after CancelTouches: a
      // finger still on the glass stays ignored until it is put down again.
      if (!began && !sdl_->fingers.contains(event.tfinger.fingerId)) break;
      const int id = FingerTouchId(event.tfinger.fingerId);
      // The last position is kept for CancelTouches. FingerTouchId above has already made the
      // entry that is updated here.
      sdl_->fingers[event.tfinger.fingerId].second = pixel;
      const TouchPhase phase = began                        ? TouchPhase::kBegan
                               : event.type == SDL_FINGERUP ? TouchPhase::kEnded
                                                            : TouchPhase::kMoved;
      input.FeedTouch(id, phase, pixel);
      // Erased after the end is fed, which frees the id for the next finger.
      if (phase == TouchPhase::kEnded) sdl_->fingers.erase(event.tfinger.fingerId);
      break;
    }
    default:
      break;
  }
}

// SDL's finger ids are arbitrary 64-bit numbers, while the input gets small ones that are reused:
// if fingers hold 1 and 2 and the first lifts, the next to land gets 1 again. A new finger is
// entered in the map at once, so a later call for it returns the same id.
int DesktopBackend::FingerTouchId(int64_t finger) {
  if (const auto it = sdl_->fingers.find(finger); it != sdl_->fingers.end())
    return it->second.first;
  // The lowest id no finger holds; 0 is the mouse's.
  int id = 1;
  while (std::any_of(sdl_->fingers.begin(), sdl_->fingers.end(),
                     [id](const auto& f) { return f.second.first == id; }))
    ++id;
  // The zero position is a placeholder; HandleEvent overwrites it straight after the call.
  sdl_->fingers[finger] = {id, Vec2(0.0f)};
  return id;
}

// Ends held touches on a focus loss, as their release may go to another window and leave them held
// for good. Each is cancelled at its last known place, so this must run before the stored state is
// cleared.
void DesktopBackend::CancelTouches() {
  Input& input = engine_->GetInput();
  if (sdl_->mouse_down) input.FeedTouch(0, TouchPhase::kCancelled, sdl_->mouse_px);
  sdl_->mouse_down = false;
  for (const auto& [finger, touch] : sdl_->fingers)
    input.FeedTouch(touch.first, TouchPhase::kCancelled, touch.second);
  sdl_->fingers.clear();
}

void DesktopBackend::UpdateScreenSize() {
  const glm::ivec2 size = DrawableSize();
  // A window without area, as when minimised, keeps the last usable size, so that nothing divides
  // by zero on account of it.
  if (size.x > 0 && size.y > 0) engine_->GetInput().SetScreenSize(Vec2(size));
}

glm::ivec4 DesktopBackend::WindowRect() const {
  glm::ivec4 rect(0);
  SDL_GetWindowPosition(sdl_->window, &rect.x, &rect.y);
  SDL_GetWindowSize(sdl_->window, &rect.z, &rect.w);
  return rect;
}

// A window rectangle from WindowRect can be handed back here, even if the displays have changed
// since.
void DesktopBackend::SetWindowRect(glm::ivec4 rect) {
  constexpr int kMaxSide = 16384;
  // A bad size rejects the whole rectangle, position included.
  if (rect.z < 1 || rect.w < 1 || rect.z > kMaxSide || rect.w > kMaxSide) return;
  SDL_SetWindowSize(sdl_->window, rect.z, rect.w);
  // Only where its top left corner lies on a display that is there now.
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    // Filled in only when SDL_GetDisplayBounds returns 0, hence the order of the tests. The right
    // and bottom edges lie outside: a display 1920 wide at x = 0 accepts corners from 0 to 1919.
    // With no match the window is resized but stays where it is.
    SDL_Rect bounds;
    const SDL_Point corner{rect.x, rect.y};
    if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&corner, &bounds)) {
      SDL_SetWindowPosition(sdl_->window, rect.x, rect.y);
      break;
    }
  }
  UpdateScreenSize();
}

glm::ivec2 DesktopBackend::DrawableSize() const {
  glm::ivec2 size(0);
  SDL_GL_GetDrawableSize(sdl_->window, &size.x, &size.y);
  return size;
}

// The mask contains the bit of SDL's exclusive full-screen mode too, so either mode counts as full
// screen.
bool DesktopBackend::Fullscreen() const {
  return (SDL_GetWindowFlags(sdl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

// Changes the window but not the platform's wish, so Frame does not see a call made directly. A
// refusal is logged and the window keeps its mode; the size is read again in both cases.
void DesktopBackend::SetFullscreen(bool fullscreen) {
  if (SDL_SetWindowFullscreen(sdl_->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    LogWarning(std::string("Desktop: cannot change to ") +
               (fullscreen ? "full screen" : "a window") + ": " + SDL_GetError());
  }
  UpdateScreenSize();
}

// Draws anew because a back buffer's contents are undefined after a swap. Without a swap here the
// player sees nothing of it, and the engine does not advance.
RgbaImage DesktopBackend::Screenshot() {
  const glm::ivec2 size = DrawableSize();
  renderer_->Draw(engine_->Context(), size);
  return renderer_->ReadPixels(size);
}

bool DesktopBackend::SaveScreenshot(const std::string& path) {
  return WritePng(path, Screenshot());
}

}  // namespace sw
