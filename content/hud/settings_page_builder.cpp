/*
 * Builds the settings page as a canvas with a dimmer, a card and a column of buttons, and leaves
 * it switched off. The SettingsPage component holds the canvas root and the button labels, and
 * gets each click by the button's name. Buttons that open the page reach it through
 * SettingsPage::Instance.
 */
#include "content/hud/settings_page_builder.h"

#include "content/hud/hud_style.h"
#include "game/settings/settings_page.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace sw {
namespace {

using namespace hud_style;
using game::SettingsPage;

constexpr char kSettingsCanvas[] = "SettingsPage";
constexpr char kOpenButton[] = "SettingsButton";
// Above the HUD and its pop-ups, below the frame-rate overlay.
constexpr int kPageSortOrder = 900;
constexpr Vec2 kCardSize{600.0f, 660.0f};
constexpr Vec2 kRowSize{460.0f, 64.0f};
// Seven rows put the last at -120 - 6 * 78 = -588, inside the card's height of 660. An eighth
// would start at -666, so it needs a taller card or a smaller step.
constexpr float kFirstRowY = -120.0f;
constexpr float kRowStep = 78.0f;

}  // namespace

void AddSettingsPage(Engine& engine) {
  Scene& scene = engine.PersistentScene();
  Canvas& canvas = AddCanvas(scene, kSettingsCanvas, kPageSortOrder);
  SceneObject& root = canvas.Object();
  // Kept on an object apart from the canvas root, which is made inactive at the end, so the
  // component's own object stays active while the page is closed.
  auto& page = scene.CreateObject("SettingsPageController").AddComponent<SettingsPage>();
  page._Page = &root;
  // The dimmer takes the touches meant for what lies behind the page.
  AddImage(scene, "SettingsDimmer", root, Filling(), "", kDimmer);
  SceneObject& card =
      AddImage(scene, "SettingsCard", root, PinnedAt(Vec2(0.5f), Vec2(0.0f), kCardSize),
               "rounded_panel", kPopUpPanel)
          .Object();
  AddText(scene, "SettingsTitle", card, PinnedAt({0.5f, 1.0f}, {0.0f, -24.0f}, {500.0f, 60.0f}),
          "SETTINGS", {kTitleSize, kWhite, TextAlignment::kMiddleCenter});
  float y = kFirstRowY;
  for (const char* name :
       {SettingsPage::kSound, SettingsPage::kMusic, SettingsPage::kEffects, SettingsPage::kQuality,
        SettingsPage::kFullScreen, SettingsPage::kFrameRate, SettingsPage::kClose}) {
    // Compared as text, since == on two character pointers would compare addresses.
    const bool close = std::string_view(name) == SettingsPage::kClose;
    Button& button = AddButton(scene, name, card, PinnedAt({0.5f, 1.0f}, {0.0f, y}, kRowSize),
                               "rounded_button", close ? kGo : kPanel);
    // Labels start empty, the close button's too, and are kept under the row's name for the page
    // to write.
    page._Labels[name] = &AddText(scene, std::string(name) + "Label", button.Object(), Filling(),
                                  "", {kLabelSize, kWhite, TextAlignment::kMiddleCenter});
    button.OnClick().Add([page = Ref<SettingsPage>(&page)](const std::string& clicked) {
      if (page) page->OnButtonClick(clicked);
    });
    y -= kRowStep;
  }
  root.SetActive(false);
}

Button& AddSettingsButton(Scene& scene, SceneObject& parent, const UiPlace& place) {
  Button& button = AddButton(scene, kOpenButton, parent, place, "rounded_button", kPanel);
  AddText(scene, std::string(kOpenButton) + "Label", button.Object(), Filling(), "SETTINGS",
          {kSmallSize, kWhite, TextAlignment::kMiddleCenter});
  // The page is looked up at the press, not when the button is built, so the two can be built in
  // either order; with no page the press does nothing.
  button.OnClick().Add([](const std::string&) {
    if (SettingsPage* page = SettingsPage::Instance.Get()) page->Open();
  });
  return button;
}

}  // namespace sw
