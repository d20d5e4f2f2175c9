/*
 * Turns a JSON settings document into checked ad identifiers and a page address. Loading reads and
 * parses the file, then parsing pulls each setting through one Reader, which finds the key, tests
 * the value and appends any fault to the error list of the config being built. Faults are
 * collected, not thrown, so one bad value does not hide those after it. The checks cover shape
 * alone: a well-formed identifier that no provider knows still passes.
 */
#include "app/service_config.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace app {
namespace {

using nlohmann::json;

// True for empty text, so each form pairs it with a length test. The cast matters because the
// <cctype> functions are undefined for negative values, which a plain char may hold for bytes
// above 127.
bool AllOf(const std::string& text, int (*is)(int)) {
  return std::all_of(text.begin(), text.end(),
                     [is](char c) { return is(static_cast<unsigned char>(c)) != 0; });
}

// The length test must come first: substr throws when `from` lies past the end of the text.
bool DigitsAt(const std::string& text, size_t from, size_t count) {
  return text.size() >= from + count &&
         AllOf(text.substr(from, count), [](int c) { return std::isdigit(c); });
}

// The description completes the sentence "expected ..." in a fault. `holds` is a plain function
// pointer, so a form's lambda cannot capture anything.
struct Form {
  const char* description;
  bool (*holds)(const std::string&);
};

const Form kAdUnit{"38 characters with no spaces", [](const std::string& t) {
                     return t.size() == 38 && AllOf(t, [](int c) { return std::isgraph(c); });
                   }};
// 16 digits, the underscore at index 16, then 16 digits from index 17: 33 characters in all.
const Form kPlacementPair{"two 16-digit numbers joined by an underscore", [](const std::string& t) {
                            return t.size() == 33 && DigitsAt(t, 0, 16) && t[16] == '_' &&
                                   DigitsAt(t, 17, 16);
                          }};
const Form kAppKey{"8 hexadecimal characters", [](const std::string& t) {
                     return t.size() == 8 && AllOf(t, [](int c) { return std::isxdigit(c); });
                   }};
const Form kPlacementName{"a five-letter name", [](const std::string& t) {
                            return t.size() == 5 && AllOf(t, [](int c) { return std::isalpha(c); });
                          }};
const Form kGameId{"7 decimal digits",
                   [](const std::string& t) { return t.size() == 7 && DigitsAt(t, 0, 7); }};
const Form kPageUrl{"an https:// address", [](const std::string& t) {
                      constexpr std::string_view kScheme = "https://";
                      return t.size() > kScheme.size() && t.starts_with(kScheme) &&
                             AllOf(t, [](int c) { return std::isgraph(c); });
                    }};

// Keeps references to the document and the error list, so both must outlive it.
class Reader {
 public:
  Reader(const json& document, std::string file, std::vector<std::string>& errors)
      : document_(document), file_(std::move(file)), errors_(errors) {}

  // The text at `section`.`key` when it has the form; else empty, and the fault is noted.
  std::string Text(const char* section, const char* key, const Form& form) {
    const json* value = Find(section, key);
    if (!value) return {};
    // The type is tested first because get<std::string>() throws on a value that is not a string.
    if (!value->is_string() || !form.holds(value->get<std::string>())) {
      Fault(section, key, "expected " + std::string(form.description) + ", got " + value->dump());
      return {};
    }
    return value->get<std::string>();
  }

  // All or nothing: one empty or non-string entry drops the whole list. An empty array needs its
  // own test, as all_of is true for it.
  std::vector<std::string> Names(const char* section, const char* key) {
    const json* value = Find(section, key);
    if (!value) return {};
    const bool names = value->is_array() && !value->empty() &&
                       std::all_of(value->begin(), value->end(), [](const json& unit) {
                         return unit.is_string() && !unit.get<std::string>().empty();
                       });
    if (!names) {
      Fault(section, key, "expected a list of unit names, got " + value->dump());
      return {};
    }
    return value->get<std::vector<std::string>>();
  }

  // The one optional kind of setting: an absent flag is false with no fault, while a wrong type,
  // such as the string "true", is false with one.
  bool Flag(const char* section, const char* key) {
    const json* value = Find(section, key, false);
    if (!value) return false;
    if (!value->is_boolean()) {
      Fault(section, key, "expected true or false, got " + value->dump());
      return false;
    }
    return value->get<bool>();
  }

 private:
  // `section` null: a top-level key.
  const json* Find(const char* section, const char* key, bool required = true) {
    const json* where = &document_;
    if (section) {
      const auto it = document_.find(section);
      // A section that is present but not an object, such as "video": 5, is reported as a missing
      // key.
      if (it == document_.end() || !it->is_object()) {
        if (required) Fault(section, key, "missing");
        return nullptr;
      }
      where = &*it;
    }
    const auto it = where->find(key);
    if (it == where->end()) {
      if (required) Fault(section, key, "missing");
      return nullptr;
    }
    return &*it;
  }

  // Gives, for example, "services.json: video.game_id: missing"; a top-level key stands without a
  // section and dot.
  void Fault(const char* section, const char* key, const std::string& what) {
    const std::string place = section ? std::string(section) + "." + key : std::string(key);
    errors_.push_back(file_ + ": " + place + ": " + what);
  }

  const json& document_;
  std::string file_;
  std::vector<std::string>& errors_;
};

}  // namespace

ServiceConfig ParseServiceConfig(const json& document, const std::string& file) {
  ServiceConfig config;
  if (!document.is_object()) {
    config.errors.push_back(file + ": expected an object of settings");
    return config;
  }
  Reader read(document, file, config.errors);
  sw::ServiceSettings& s = config.settings;
  s.display.unit_id = read.Text("display", "interstitial_unit", kAdUnit);
  s.audience.unit_id = read.Text("audience", "interstitial_placement", kPlacementPair);
  s.mediation.app_id = read.Text("mediation", "app_key", kAppKey);
  s.mediation.units = read.Names("mediation", "ad_units");
  s.video.unit_id = read.Text("video", "placement", kPlacementName);
  s.video.app_id = read.Text("video", "game_id", kGameId);
  s.video.test_mode = read.Flag("video", "test_mode");
  s.more_games_url = read.Text(nullptr, "more_games_url", kPageUrl);
  return config;
}

ServiceConfig LoadServiceConfig(const std::filesystem::path& path) {
  const std::string file = path.string();
  std::ifstream in(path, std::ios::binary);
  if (!in) return {{}, {file + ": cannot be read"}};
  // The last argument turns exceptions off, so bad JSON comes back as a discarded value, tested
  // next.
  const json document = json::parse(in, nullptr, false);
  if (document.is_discarded()) return {{}, {file + ": not valid JSON"}};
  return ParseServiceConfig(document, file);
}

}  // namespace app
