/*
 * Gives each named network a scripted provider, reusing one already in place, and sets its fill.
 */
#include "app/scenario_ads.h"

#include <memory>
#include <string>

#include "platform/engine/engine.h"

namespace app {

void ScriptAds(sw::Engine& engine, const AdsStep& step) {
  sw::Services& services = engine.Platform();
  for (const auto& [network, fill] : step.fills) {
    if (auto* scripted = dynamic_cast<sw::ScriptedAdProvider*>(&services.Ads(network))) {
      scripted->SetFill(fill);
      continue;
    }
    auto scripted = std::make_unique<sw::ScriptedAdProvider>(
        std::string(sw::AdNetworkName(network)), sw::AdFill::kFails);
    // Taken before the move, which leaves `scripted` empty; the fill is set through it once the
    // provider is installed.
    sw::ScriptedAdProvider& provider = *scripted;
    services.SetAdProvider(network, std::move(scripted));
    provider.SetFill(fill);
  }
}

}  // namespace app
