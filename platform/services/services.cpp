/*
 * Records page and quit requests and passes them to the listener if one is set, and holds one ad
 * provider per network in an array indexed by the enum's value.
 */
#include "platform/services/services.h"

#include "platform/services/offline_ad_provider.h"

namespace sw {

std::string_view AdNetworkName(AdNetwork network) {
  switch (network) {
    case AdNetwork::kDisplay:
      return "display";
    case AdNetwork::kAudience:
      return "audience";
    case AdNetwork::kMediation:
      return "mediation";
    case AdNetwork::kVideo:
      return "video";
  }
  return "";
}

const AdProviderSettings& ServiceSettings::Of(AdNetwork network) const {
  switch (network) {
    case AdNetwork::kDisplay:
      return display;
    case AdNetwork::kAudience:
      return audience;
    case AdNetwork::kMediation:
      return mediation;
    case AdNetwork::kVideo:
      break;
  }
  return video;
}

// Fills every slot, since Ads and SetAdProvider dereference theirs without a null check.
Services::Services() {
  for (AdNetwork network : kAdNetworks)
    ads_[Index(network)] = std::make_unique<OfflineAdProvider>(std::string(AdNetworkName(network)));
}

void Services::OpenUrl(std::string_view url) {
  opened_urls_.emplace_back(url);
  if (listener_) listener_("url", url);
}

void Services::Quit() {
  quit_requested_ = true;
  if (listener_) listener_("quit", "");
}

void Services::SetAdProvider(AdNetwork network, std::unique_ptr<AdProvider> provider) {
  std::unique_ptr<AdProvider>& slot = ads_[Index(network)];
  // Handed over before Initialise, so a notice sent during set-up is already heard. The old
  // provider must still be in the slot here, as its notices and set-up state are read from it;
  // `provider` must not be null.
  provider->SetNotices(slot->Notices());
  if (slot->IsInitialised() && !provider->IsInitialised())
    provider->Initialise(settings_.Of(network));
  slot = std::move(provider);
}

}  // namespace sw
