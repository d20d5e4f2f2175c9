#pragma once
// The one gateway for platform service requests, created on first use as a persistent object.
// It keeps the last request, writes a line for each and tells OnServiceRequest about it. Two
// kinds do real work: MoreGames opens the more-games page (through GameConfigs), Exit quits the
// game unless a level's play area is up or the front end is busy. SubmitScore reads its text as
// a whole number and submits nothing; every other kind has no service behind it and is accepted
// and ignored. No result is ever delivered to the caller.

#include <functional>
#include <string>

#include "game/core/enums.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sw {
class Engine;
}

namespace game {

class ExternalInterfaceHandler : public sw::Behaviour<ExternalInterfaceHandler> {
 public:
  using ExternalInterfaceCallBack = std::function<void(eBUTTON_CALL_STATE, const std::string&)>;

  static inline sw::Ref<ExternalInterfaceHandler> mInstance;
  static inline std::function<void(eBUTTON_CALL_STATE kind, eADS_STATE ads,
                                   eACHIEVEMENTS_STATE slot, std::string data)>
      OnServiceRequest;

  ExternalInterfaceCallBack OnInterfaceCallback;
  eBUTTON_CALL_STATE mButtonState = eBUTTON_CALL_STATE::None;
  std::string _status;

  // The gateway; the first call makes the persistent object "ExternalInterfaceHandler".
  static ExternalInterfaceHandler& Instance(sw::Engine& engine);

  void OnExternalCallFromGame(eBUTTON_CALL_STATE kind, std::string data,
                              ExternalInterfaceCallBack callback, eACHIEVEMENTS_STATE slot,
                              eADS_STATE ads);
  void OnReturn();
  void OnAuthenticationSuccess();

 private:
  void Exit();
};

}  // namespace game
