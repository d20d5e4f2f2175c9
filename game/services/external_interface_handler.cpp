#include "game/services/external_interface_handler.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"

namespace game {

namespace {
constexpr char kGatewayObject[] = "ExternalInterfaceHandler";
}  // namespace

ExternalInterfaceHandler& ExternalInterfaceHandler::Instance(sw::Engine& engine) {
  if (!mInstance) {
    sw::SceneObject& object = engine.PersistentScene().CreateObject(kGatewayObject);
    mInstance = &object.AddComponent<ExternalInterfaceHandler>();
  }
  return *mInstance;
}

void ExternalInterfaceHandler::OnExternalCallFromGame(eBUTTON_CALL_STATE kind, std::string data,
                                                      ExternalInterfaceCallBack callback,
                                                      eACHIEVEMENTS_STATE slot, eADS_STATE ads) {
  OnInterfaceCallback = std::move(callback);
  mButtonState = kind;
  _status = data;
  sw::LogInfo("ExternalInterfaceHandler: request " + std::string(EnumName(kind)));
  if (OnServiceRequest) OnServiceRequest(kind, ads, slot, std::move(data));
}

void ExternalInterfaceHandler::OnReturn() {
  if (OnInterfaceCallback) OnInterfaceCallback(mButtonState, _status);
}

void ExternalInterfaceHandler::OnAuthenticationSuccess() {}

}  // namespace game
