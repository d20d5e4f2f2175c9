/*
 * Lays out the level map's canvases in code and hands the handler references to the parts it must
 * change later, such as texts, pictures and canvas roots. Each builder makes a canvas, puts
 * ButtonAnims on its root and a motion on the pieces that move. Labelled buttons report to
 * LevelSelectionHandler::Instance, while the paging arrows call Levelbtns directly. Most value
 * texts start empty and the two totals start at "0", so what the player reads depends on the
 * handler filling them. Sort orders rise from 10 for the page through 20 and 21 for the pop-ups to
 * 40 for the curtain.
 */
#include "content/frontend/level_map_panels.h"
#include "content/hud/click_binding.h"

#include <array>
#include <string>

#include "content/hud/hud_style.h"
#include "content/hud/panel_motion.h"
#include "content/hud/ui_elements.h"
#include "game/core/global_variables.h"
#include "game/effects/button_animation_for_ads.h"
#include "game/effects/button_anims.h"
#include "game/effects/move_ui_base.h"
#include "game/frontend/level_selection_handler.h"
#include "game/frontend/levelbtns.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace sw::level_map {
namespace {

using namespace hud_style;

// Anchors are fractions of the parent, with x to the right and y upwards. Offsets from a top
// anchor are therefore negative to move down, and offsets from a right anchor are negative to move
// inwards.
constexpr Vec2 kTopLeft{0.0f, 1.0f};
constexpr Vec2 kTopRight{1.0f, 1.0f};
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kCardTop{0.5f, 1.0f};
constexpr Vec2 kCardBottom{0.5f, 0.0f};
constexpr Vec2 kWideButton{220.0f, 90.0f};
constexpr float kSlide_s = 0.4f;
constexpr float kMoreGamesPulse_s = 0.6f;

// Slides in from one screen below (or above) and back out there.
void SlideIn(SceneObject& element, bool from_above) {
  // The bar passes true and enters from the top; the pop-up cards and the paging arrows pass
  // false. All share kSlide_s, so pieces started together also arrive together.
  auto& motion = element.AddComponent<game::MoveUIBase>();
  motion.yDir = true;
  motion.up = from_above;
  motion.time = kSlide_s;
  motion.effectType = EaseType::kOutCubic;
}

// The object's name is what the handler receives on a click, so changing it breaks the button's
// action, while the label can be reworded freely. The label is a child filling the button and
// moves with it.
Button& AddLabelledButton(Scene& scene, const char* name, SceneObject& parent, const UiPlace& place,
                          const char* label, Vec4 color) {
  Button& button = AddButton(scene, name, parent, place, "rounded_button", color);
  AddText(scene, std::string(name) + "Label", button.Object(), Filling(), label,
          {kLabelSize, kWhite, TextAlignment::kMiddleCenter});
  BindClicksTo(button, game::LevelSelectionHandler::Instance, "level map");
  return button;
}

// The box is fixed at 320 by 44, which suits short values. Longer lines, such as the level's title
// at 720 wide, call AddText with their own place instead.
Text& AddLine(Scene& scene, const char* name, SceneObject& parent, Vec2 anchor, Vec2 at,
              const char* text, Vec4 color = kWhite, float size = kLabelSize) {
  return AddText(scene, name, parent, PinnedAt(anchor, at, {320.0f, 44.0f}), text,
                 {size, color, TextAlignment::kMiddleCenter});
}

// A hidden pop-up: its canvas, a dimmer and a card that slides up from below. Returns the card.
SceneObject& AddPopUp(Scene& scene, const char* name, int sort_order, Vec2 card_size) {
  // The caller gets the card to fill, and reaches the canvas object again through card.Root() when
  // the handler needs the whole pop-up.
  Canvas& canvas = AddCanvas(scene, name, sort_order);
  SceneObject& root = canvas.Object();
  root.AddComponent<game::ButtonAnims>();
  // The dimmer starts at alpha 0 and is given kDimmer's own alpha as the level to fade to, so that
  // one colour constant sets how dark the map gets.
  Image& dimmer = AddImage(scene, std::string(name) + "Dimmer", root, Filling(), "", kDimmer);
  dimmer.SetAlpha(0.0f);
  FadeInAndOut(dimmer.Object(), kDimmer.a);
  SceneObject& card =
      AddImage(scene, std::string(name) + "Card", root, PinnedAt(kCentre, Vec2(0.0f), card_size),
               "rounded_panel", kPopUpPanel)
          .Object();
  SlideIn(card, false);
  return card;
}

void AddPagingArrow(Scene& scene, const char* name, SceneObject& parent, Vec2 corner, float x,
                    const char* sprite, game::Levelbtns& pages, void (game::Levelbtns::*page)()) {
  // The sign of x must match the corner: 14 moves the left arrow in from the left edge and -14
  // moves the right arrow in from the right edge. The height above the bottom is 14 for both.
  Button& button = AddButton(scene, name, parent, PinnedAt(corner, {x, 14.0f}, {72.0f, 72.0f}),
                             "circle", kPanel);
  AddImage(scene, std::string(name) + "Icon", button.Object(), Filling(12.0f), sprite, kWhite,
           false);
  // The click keeps a Ref and looks it up each time, so a click after the Levelbtns has gone does
  // nothing. The member pointer chosen by the caller decides which way to page; the button's name
  // is ignored.
  button.OnClick().Add([arrows = Ref<game::Levelbtns>(&pages), page](const std::string&) {
    if (game::Levelbtns* live = arrows.Get()) (live->*page)();
  });
}

}  // namespace

void BuildLevelPage(Scene& scene, game::LevelSelectionHandler& handler, game::Levelbtns& pages) {
  Canvas& canvas = AddCanvas(scene, "LevelPage", 10);
  SceneObject& root = canvas.Object();
  root.AddComponent<game::ButtonAnims>();
  handler._LevelPageUI = &root;

  // The anchors run from the left to the right end of the top edge, so the zero width adds nothing
  // to the full stretch, and the bar hangs 76 down from the top on any screen width.
  SceneObject& bar =
      AddImage(scene, "LevelPageBar", root,
               {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, 76.0f}}, "", kPanel,
               false)
          .Object();
  SlideIn(bar, true);
  AddLabelledButton(scene, "Back", bar, PinnedAt(kTopLeft, {14.0f, -8.0f}, {150.0f, 60.0f}), "BACK",
                    kStop);
  AddText(scene, "LevelPageTitle", bar, PinnedAt(kCardTop, {0.0f, -8.0f}, {400.0f, 60.0f}),
          "SELECT LEVEL", {kLabelSize + 6.0f, kGold, TextAlignment::kMiddleCenter});
  // The items from here on are placed by their distance from the right edge. MoreGames covers 12
  // to 72 and the coin text begins at 86, which leaves a gap of 14; widening one item means moving
  // those to its left.
  AddImage(scene, "StarsIcon", bar, PinnedAt(kTopRight, {-380.0f, -12.0f}, {52.0f, 52.0f}),
           "icon_star", kGold, false);
  handler._StarsCount =
      &AddText(scene, "StarsCount", bar, PinnedAt(kTopRight, {-260.0f, -8.0f}, {110.0f, 60.0f}),
               "0", {kLabelSize, kWhite, TextAlignment::kMiddleLeft});
  AddImage(scene, "CoinsIcon", bar, PinnedAt(kTopRight, {-210.0f, -12.0f}, {52.0f, 52.0f}),
           "icon_coin", kGold, false);
  handler._CoinsText =
      &AddText(scene, "CoinsText", bar, PinnedAt(kTopRight, {-86.0f, -8.0f}, {120.0f, 60.0f}), "0",
               {kLabelSize, kWhite, TextAlignment::kMiddleLeft});
  // This button shows an icon and no label, so it does not use AddLabelledButton and has to bind
  // its clicks itself.
  Button& more = AddButton(scene, "MoreGames", bar,
                           PinnedAt(kTopRight, {-12.0f, -8.0f}, {60.0f, 60.0f}), "icon_more_games");
  BindClicksTo(more, game::LevelSelectionHandler::Instance, "level map");
  // The maker's other games pulse gently, for the eye.
  more.Object().AddComponent<game::ButtonAnimationForAds>().timeForAnim = kMoreGamesPulse_s;
  // An empty element over the whole canvas carries both arrows, so a single motion brings them up
  // from below while the bar comes down from above.
  SceneObject& arrows = AddElement(scene, "PagingArrows", root, Filling()).Object();
  SlideIn(arrows, false);
  AddPagingArrow(scene, "LeftArrow", arrows, {0.0f, 0.0f}, 14.0f, "icon_arrow_left", pages,
                 &game::Levelbtns::LeftArrow);
  AddPagingArrow(scene, "RightArrow", arrows, {1.0f, 0.0f}, -14.0f, "icon_arrow_right", pages,
                 &game::Levelbtns::RightArrow);
}

void BuildDetailsPopUp(Scene& scene, game::LevelSelectionHandler& handler,
                       std::span<const TrainModel> trains) {
  SceneObject& card = AddPopUp(scene, "LevelDetailsPopUp", 20, {760.0f, 600.0f});
  // The handler gets the canvas root, not the card, so that the dimmer comes and goes together
  // with the card.
  handler._LevelDetailsPopUp = &card.Root();
  handler._LevelNo =
      &AddLine(scene, "LevelNo", card, kCardTop, {0.0f, -36.0f}, "", kGold, kTitleSize);
  handler._TitleText =
      &AddText(scene, "LevelTitle", card, PinnedAt(kCardTop, {0.0f, -84.0f}, {720.0f, 40.0f}), "",
               {kLabelSize, kGold, TextAlignment::kMiddleCenter});
  handler._ObjectiveText =
      &AddText(scene, "LevelObjective", card, PinnedAt(kCardTop, {0.0f, -122.0f}, {720.0f, 32.0f}),
               "", {kSmallSize, kWhite, TextAlignment::kMiddleCenter});
  // Ties a fixed label to its value text and to the handler field that must point at that text. A
  // further line in the pop-up needs only another entry and a matching field.
  struct Row {
    const char* label_name;
    const char* label;
    const char* value_name;
    sw::Ref<Text>* field;
  };
  const std::array<Row, 2> rows{{{"StopsLabel", "STOPS", "StopsText", &handler._StopsText},
                                 {"TimerLabel", "TIME", "TimerText", &handler._TimerText}}};
  for (size_t r = 0; r < rows.size(); ++r) {
    // The rows step down by 52: STOPS sits at -170 and TIME at -222.
    const float y = -170.0f - 52.0f * static_cast<float>(r);
    AddLine(scene, rows[r].label_name, card, kCardTop, {-200.0f, y}, rows[r].label);
    *rows[r].field = &AddLine(scene, rows[r].value_name, card, kCardTop, {-40.0f, y}, "");
  }
  const std::array<const char*, 3> xp_names{"XP1", "XP2", "XP3"};
  const std::array<sw::Ref<Text>*, 3> xp_fields{&handler._XP1, &handler._XP2, &handler._XP3};
  // One column for each star result, at x = -180, -60 and 60. The XP text's object name and its
  // handler field come from the same index, so the two arrays must keep the same order.
  for (size_t i = 0; i < 3; ++i) {
    const float x = -180.0f + 120.0f * static_cast<float>(i);
    // Column i shows i + 1 stars, 28 apart and centred on x. For i = 2, x is 60 and the stars
    // stand at 32, 60 and 88.
    for (size_t s = 0; s <= i; ++s) {
      AddImage(scene, std::string(xp_names[i]) + "Star" + std::to_string(s + 1), card,
               PinnedAt(kCentre,
                        {x - 14.0f * static_cast<float>(i) + 28.0f * static_cast<float>(s), -24.0f},
                        {28.0f, 28.0f}),
               "icon_star", kGold, false);
    }
    *xp_fields[i] =
        &AddText(scene, xp_names[i], card, PinnedAt(kCentre, {x, -62.0f}, {110.0f, 36.0f}), "",
                 {kSmallSize + 4.0f, kWhite, TextAlignment::kMiddleCenter});
  }
  AddLine(scene, "XPLabel", card, kCentre, {-60.0f, 16.0f}, "XP FOR STARS", kWhite, kSmallSize);

  // The chosen train in its colours, and the theme.
  const auto train = static_cast<size_t>(game::GlobalVariables::i_CurrentTrainSelected);
  // A negative selection becomes a huge value in the cast to size_t, so this one comparison covers
  // both ends of the range. Outside it the picture is white and the name is empty.
  const Vec4 body = train < trains.size() ? trains[train].colors.body : kWhite;
  handler._TrainSelected =
      &AddImage(scene, "TrainSelected", card, PinnedAt(kCentre, {230.0f, 70.0f}, {190.0f, 90.0f}),
                "rounded_panel", body, false);
  AddText(scene, "TrainName", card, PinnedAt(kCentre, {230.0f, 10.0f}, {240.0f, 30.0f}),
          train < trains.size() ? trains[train].name : "",
          {kSmallSize, kWhite, TextAlignment::kMiddleCenter});
  // There is one entry for each train, so an index valid in trains is valid here too. The entries
  // are the same sprite, and only the colour tells the trains apart.
  handler._TrainTextures.assign(trains.size(), "rounded_panel");
  handler._ThemeSelected =
      &AddImage(scene, "ThemeSelected", card, PinnedAt(kCentre, {230.0f, -70.0f}, {90.0f, 90.0f}),
                "circle", kGold, false);
  handler._ThemeTextures = {"circle", "icon_star"};

  // At 220 wide and 130 to either side of the middle, Close and Play leave a gap of 40 between
  // them.
  AddLabelledButton(scene, "Close", card, PinnedAt(kCardBottom, {-130.0f, 30.0f}, kWideButton),
                    "CLOSE", kStop);
  AddLabelledButton(scene, "Play", card, PinnedAt(kCardBottom, {130.0f, 30.0f}, kWideButton),
                    "PLAY", kGo);
}

// The left column offers the way through by stars and the right one by coins. The sort order is
// one above the details pop-up, so this one lies on top if both are open.
void BuildGatePopUp(Scene& scene, game::LevelSelectionHandler& handler) {
  SceneObject& card = AddPopUp(scene, "UnlockUsingStarsPopUp", 21, {720.0f, 480.0f});
  handler._UnlockUsingStarsPopUp = &card.Root();
  AddText(scene, "UnlockTitle", card, PinnedAt(kCardTop, {0.0f, -30.0f}, {600.0f, 60.0f}),
          "UNLOCK LEVELS", {kTitleSize, kGold, TextAlignment::kMiddleCenter});
  AddImage(scene, "UnlockLock", card, PinnedAt(kCardTop, {0.0f, -100.0f}, {64.0f, 64.0f}),
           "icon_lock", kGold, false);
  // Half the distance between the columns. Icon, requirement and button share it and stay in line;
  // at 340 apart, the 300-wide texts keep 40 between them.
  const float columns = 170.0f;
  AddImage(scene, "UnlockStarIcon", card, PinnedAt(kCentre, {-columns, 60.0f}, {48.0f, 48.0f}),
           "icon_star", kGold, false);
  AddImage(scene, "UnlockCoinIcon", card, PinnedAt(kCentre, {columns, 60.0f}, {48.0f, 48.0f}),
           "icon_coin", kGold, false);
  handler._StarReqText =
      &AddText(scene, "StarReqText", card, PinnedAt(kCentre, {-columns, -6.0f}, {300.0f, 80.0f}),
               "", {kSmallSize + 4.0f, kWhite, TextAlignment::kMiddleCenter});
  handler._CoinReqText =
      &AddText(scene, "CoinReqText", card, PinnedAt(kCentre, {columns, -6.0f}, {300.0f, 80.0f}), "",
               {kSmallSize + 4.0f, kWhite, TextAlignment::kMiddleCenter});
  AddLabelledButton(scene, "UnlockUsingStars", card,
                    PinnedAt(kCardBottom, {-columns, 100.0f}, kWideButton), "STARS", kGo);
  AddLabelledButton(scene, "UnlockUsingCoins", card,
                    PinnedAt(kCardBottom, {columns, 100.0f}, kWideButton), "COINS", kGo);
  // Its top edge is at 18 + 70 = 88, just below the two unlock buttons, which start at 100.
  AddLabelledButton(scene, "Cancel_star", card,
                    PinnedAt(kCardBottom, {0.0f, 18.0f}, {200.0f, 70.0f}), "CANCEL", kStop);
}

SceneObject& BuildFadePanel(Scene& scene) {
  Canvas& canvas = AddCanvas(scene, "FadePanel", 40);
  SceneObject& root = canvas.Object();
  root.AddComponent<game::ButtonAnims>();
  // Stretched over the screen's width beyond its right edge, whatever the screen's shape.
  const UiPlace place{{1.0f, 0.0f}, {2.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}};
  SceneObject& curtain =
      AddImage(scene, "FadeCurtain", root, place, "", {0.0f, 0.0f, 0.0f, 1.0f}, false).Object();
  // The curtain's own place is beyond the right edge, and the motion's displaced end is one screen
  // to the left of that, exactly over the view. Moving the anchors without the motion would leave
  // part of the screen uncovered.
  auto& motion = curtain.AddComponent<game::MoveUIBase>();
  motion.xDir = true;
  motion.left = true;
  motion.time = 0.45f;
  motion.effectType = EaseType::kInOutQuad;
  // The root is returned because it carries the ButtonAnims; the curtain itself has only the
  // motion.
  return root;
}

}  // namespace sw::level_map
