#pragma once
// Platform calls the game makes: open a web page, quit the application. The desktop backend
// carries them out; the default records them, for headless runs and tests.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sw {

class Services {
 public:
  virtual ~Services() = default;
  virtual void OpenUrl(std::string_view url) { opened_urls_.emplace_back(url); }
  virtual void Quit() { quit_requested_ = true; }
  // Messages for the player that no scene has shown yet (a save store moved aside, say); the
  // menu shows them.
  void PostNotice(std::string text) { notices_.push_back(std::move(text)); }
  std::vector<std::string> TakeNotices() { return std::exchange(notices_, {}); }

  // Full screen or a window, as the player chose; a window backend follows the wish each frame.
  void SetFullScreen(bool on) { full_screen_ = on; }
  bool FullScreenWanted() const { return full_screen_; }
  bool QuitRequested() const { return quit_requested_; }
  const std::vector<std::string>& OpenedUrls() const { return opened_urls_; }

 private:
  bool quit_requested_ = false;
  bool full_screen_ = false;
  std::vector<std::string> opened_urls_;
  std::vector<std::string> notices_;
};

}  // namespace sw
