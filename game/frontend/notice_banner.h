#pragma once
// A small banner for messages to the player that the platform collected before the menu (a
// damaged save store moved aside, say): at start it takes them all, shows them one a line in
// its text, and hides until there is something to say. Dismiss hides it.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sw {
class Text;
}

namespace game {

class NoticeBanner : public sw::Behaviour<NoticeBanner> {
 public:
  sw::Ref<sw::Text> _text;

  void OnStart() override;
  void Dismiss();
};

}  // namespace game
