/*
 * Joins the platform's collected messages into one newline-separated text and leaves its object
 * active only if there was at least one.
 */
#include "game/frontend/notice_banner.h"

#include <string>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/services/services.h"
#include "platform/ui/text.h"

namespace game {

void NoticeBanner::OnStart() {
  const std::vector<std::string> notices = GetEngine().Platform().TakeNotices();
  std::string lines;
  for (const std::string& notice : notices) {
    if (!lines.empty()) lines += '\n';
    lines += notice;
  }
  if (sw::Text* text = _text.Get()) text->SetString(lines);
  // Judged by the list, not the text.
  Object().SetActive(!notices.empty());
}

void NoticeBanner::Dismiss() {
  Object().SetActive(false);
}

}  // namespace game
