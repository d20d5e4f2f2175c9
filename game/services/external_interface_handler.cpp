/*
 * Routes service requests from the game to the few that have an effect here.
 * OnExternalCallFromGame records the request, reports it through the static hook, then switches on
 * its kind; MoreGames goes on to the live GameConfigs and Exit to the platform. The recorded
 * callback, kind and text stay in the component until the next request replaces them, and OnReturn
 * hands them back to that callback.
 */
#include "game/services/external_interface_handler.h"

#include <charconv>
#include <cstdint>
#include <optional>

#include "game/core/global_variables.h"
#include "game/gameplay/game_play_manager.h"
#include "game/services/game_configs.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/services/services.h"

namespace game {

namespace {
constexpr char kGatewayObject[] = "ExternalInterfaceHandler";

void Log(const std::string& text) {
  sw::LogInfo("ExternalInterfaceHandler: " + text);
}

// The whole text as a decimal integer (an optional minus sign, then digits); nothing else is a
// score.
std::optional<int64_t> ParseScore(const std::string& text) {
  int64_t score = 0;
  const char* end = text.data() + text.size();
  // from_chars skips no leading space and takes no plus sign, so " 12" and "+5" fail with an
  // error, as does a number too large for int64_t. "12a" parses as 12 but stops before the end,
  // which the stop check rejects.
  const auto [stop, error] = std::from_chars(text.data(), end, score);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return score;
}

}  // namespace

ExternalInterfaceHandler& ExternalInterfaceHandler::Instance(sw::Engine& engine) {
  // The handle is tested on each call, so the object is made again if the earlier gateway is gone.
  if (!mInstance) {
    sw::SceneObject& object = engine.PersistentScene().CreateObject(kGatewayObject);
    mInstance = &object.AddComponent<ExternalInterfaceHandler>();
  }
  return *mInstance;
}

void ExternalInterfaceHandler::OnExternalCallFromGame(eBUTTON_CALL_STATE kind, std::string data,
                                                      ExternalInterfaceCallBack callback,
                                                      eACHIEVEMENTS_STATE slot, eADS_STATE ads) {
  // The request is recorded before the hook runs, so a hook that calls OnReturn gets this request
  // and not the previous one.
  OnInterfaceCallback = std::move(callback);
  mButtonState = kind;
  _status = data;
  Log("request " + std::string(EnumName(kind)));
  // Runs ahead of the switch, so the hook also hears of kinds that are then refused or ignored.
  if (OnServiceRequest) OnServiceRequest(kind, ads, slot, data);
  switch (kind) {
    case eBUTTON_CALL_STATE::MoreGames:
      if (GameConfigs* configs = GameConfigs::mee.Get()) {
        configs->ShowMoreGames();
      } else {
        Log("no GameConfigs live to open the more-games page");
      }
      return;
    case eBUTTON_CALL_STATE::SubmitScore:
      if (const auto score = ParseScore(data)) {
        Log("score " + std::to_string(*score) + " read; no games service, nothing submitted");
      } else {
        Log("score text \"" + data + "\" is not a whole number; nothing submitted");
      }
      return;
    case eBUTTON_CALL_STATE::ShowFullScreenAds:
      if (ads == eADS_STATE::LevelComplete || ads == eADS_STATE::None)
        Log("full-screen ads by request are not served");
      return;
    case eBUTTON_CALL_STATE::Exit:
      Exit();
      return;
    default:
      return;
  }
}

void ExternalInterfaceHandler::Exit() {
  if (GamePlayManager::InPlayArea) {
    Log("exit refused: the play area is up");
  } else if (GlobalVariables::mMenuState == eMENU_STATE::LevelSelection) {
    Log("exit refused: the front end is busy");
  } else {
    GetEngine().Platform().Quit();
  }
}

void ExternalInterfaceHandler::OnReturn() {
  // The callback is not cleared, so a second call repeats the same kind and text; an empty
  // callback is skipped.
  if (OnInterfaceCallback) OnInterfaceCallback(mButtonState, _status);
}

void ExternalInterfaceHandler::OnAuthenticationSuccess() {}

}  // namespace game
