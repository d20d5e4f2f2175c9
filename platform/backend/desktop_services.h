#pragma once
// Platform services on the desktop (and phones): web pages open in the system's browser through
// SDL_OpenURL; Quit asks the backend's frame loop to stop after the current frame (never
// exit()). Both are also recorded, as the base class does.

#include "platform/services/services.h"

namespace sw {

class DesktopServices : public Services {
 public:
  void OpenUrl(std::string_view url) override;
};

}  // namespace sw
