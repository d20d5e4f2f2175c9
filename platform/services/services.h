#pragma once
// Platform calls the game makes: open a web page, quit the application. The desktop backend
// carries them out; the default records them, for headless runs and tests.

#include <string>
#include <string_view>
#include <vector>

namespace sw {

class Services {
 public:
  virtual ~Services() = default;
  virtual void OpenUrl(std::string_view url) { opened_urls_.emplace_back(url); }
  virtual void Quit() { quit_requested_ = true; }

  bool QuitRequested() const { return quit_requested_; }
  const std::vector<std::string>& OpenedUrls() const { return opened_urls_; }

 private:
  bool quit_requested_ = false;
  std::vector<std::string> opened_urls_;
};

}  // namespace sw
