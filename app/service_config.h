#pragma once
// The services config file (assets/services.json): the four ad providers' identifiers and the
// more-games page. Each value is checked for its form; one that is missing or of the wrong form
// is left empty and named in the errors, so the game still starts and that setting is simply
// not there (a provider with no identifier has no ads; no page opens).

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/services.h"

namespace app {

struct ServiceConfig {
  sw::ServiceSettings settings;
  std::vector<std::string> errors;  // each names the file and the key
};

ServiceConfig ParseServiceConfig(const nlohmann::json& document, const std::string& file);
ServiceConfig LoadServiceConfig(const std::filesystem::path& path);

}  // namespace app
