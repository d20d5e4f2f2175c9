/*
 * Passes the address to the base class first, then to SDL as a NUL-terminated copy; a failure only
 * logs a warning.
 */
#include "platform/backend/desktop_services.h"

#include <SDL.h>

#include <string>

#include "platform/core/log.h"

namespace sw {

void DesktopServices::OpenUrl(std::string_view url) {
  Services::OpenUrl(url);
  const std::string text(url);
  if (SDL_OpenURL(text.c_str()) != 0)
    LogWarning("DesktopServices: cannot open " + text + ": " + SDL_GetError());
}

}  // namespace sw
