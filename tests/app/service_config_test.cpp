// The services config file: the shipped one is whole, and a value of the wrong form is left
// out and named with its file and key, the rest still read.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/service_config.h"

namespace app {
namespace {

using nlohmann::json;

// Checks the services config from both sides: the file on disk must load without an error, and a
// well-formed document built in memory is spoiled one key at a time to see what the parser drops
// and reports. Parsing returns the settings it could read together with a list of errors, so each
// case looks at both. The document is built anew for every case, so one spoiled value never
// reaches the next.
json Shipped() {
  return {{"display", {{"interstitial_unit", "steelway-house-display-interstitial-01"}}},
          {"audience", {{"interstitial_placement", "0000000000000001_0000000000000002"}}},
          {"mediation", {{"app_key", "5e1a0c0d"}, {"ad_units", {"interstitial"}}}},
          {"video", {{"placement", "video"}, {"game_id", "1000001"}, {"test_mode", false}}},
          {"more_games_url", "https://steelway.example/more-games"}};
}

TEST(ServiceConfig, TheShippedFileHoldsEverySettingInItsForm) {
  const ServiceConfig config =
      LoadServiceConfig(std::filesystem::path(STEELWAY_ASSETS_DIR) / "services.json");
  EXPECT_TRUE(config.errors.empty()) << config.errors.front();
  EXPECT_EQ(config.settings.mediation.units, std::vector<std::string>{"interstitial"});
  EXPECT_TRUE(config.settings.more_games_url.starts_with("https://"));
  EXPECT_EQ(config.settings.video.unit_id.size(), 5u);
}

TEST(ServiceConfig, AValueOfTheWrongFormIsLeftOutAndNamed) {
  struct Case {
    json::json_pointer key;
    json value;
    const char* named;
  };
  // Each value breaks one rule: the placement pair is joined by a hyphen instead of an underscore,
  // the app key ends in g, which is no hex digit, and the game id is a number where a string
  // belongs.
  const Case cases[] = {
      {json::json_pointer("/display/interstitial_unit"), "too-short", "display.interstitial_unit"},
      {json::json_pointer("/audience/interstitial_placement"), "0000000000000001-0000000000000002",
       "audience.interstitial_placement"},
      {json::json_pointer("/mediation/app_key"), "5e1a0c0g", "mediation.app_key"},
      {json::json_pointer("/mediation/ad_units"), json::array(), "mediation.ad_units"},
      {json::json_pointer("/video/placement"), "vid3o", "video.placement"},
      {json::json_pointer("/video/game_id"), 1000001, "video.game_id"},
      {json::json_pointer("/video/test_mode"), "yes", "video.test_mode"},
      {json::json_pointer("/more_games_url"), "http://steelway.example", "more_games_url"},
      {json::json_pointer("/more_games_url"), "https://", "more_games_url"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key.to_string());
    json document = Shipped();
    document[c.key] = c.value;
    const ServiceConfig config = ParseServiceConfig(document, "services.json");
    // Stops here on a wrong count, since errors[0] is read next.
    ASSERT_EQ(config.errors.size(), 1u);
    EXPECT_TRUE(config.errors[0].starts_with(std::string("services.json: ") + c.named + ": "))
        << config.errors[0];
    // Empty exactly when its own key was spoiled; in the other eight cases it must have survived.
    EXPECT_EQ(config.settings.display.unit_id.empty(),
              c.key.to_string() == "/display/interstitial_unit");
    EXPECT_EQ(config.settings.more_games_url.empty(), c.key.to_string() == "/more_games_url");
  }
  json missing = Shipped();
  missing.erase("video");
  const ServiceConfig config = ParseServiceConfig(missing, "services.json");
  EXPECT_EQ(config.errors.size(), 2u) << "placement and game id; the test mode may be left out";
  // Comparing the whole list shows that an unreadable file gives this one error, with none for the
  // absent keys.
  EXPECT_EQ(LoadServiceConfig("/nonexistent/services.json").errors,
            std::vector<std::string>{"/nonexistent/services.json: cannot be read"});
}

}  // namespace
}  // namespace app
