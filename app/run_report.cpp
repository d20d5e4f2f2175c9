/*
 * Records a run as two lists, timed events and labelled snapshots, which ToJson joins into one
 * report. The constructor hooks into the log, the engine and the game's callbacks, and each hook
 * turns its call into an event through AddEvent. Snapshots are taken on request and are put
 * together by the JSON builders below, which read the live state of the globals, save store, UI,
 * train and level. The hooks capture `this` and the game's callbacks are program-wide slots, so a
 * second report would take them over and clear them when it goes.
 */
#include "app/run_report.h"

#include "game/core/global_variables.h"
#include "game/gameplay/game_play_manager.h"
#include "game/gameplay/game_timer_handler.h"
#include "game/gameplay/level_data.h"
#include "game/gameplay/level_enabler.h"
#include "game/services/achievements_handler.h"
#include "game/services/external_interface_handler.h"
#include "game/services/game_configs.h"
#include "game/train/train_movement_script.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/engine.h"
#include "platform/physics/body.h"
#include "platform/services/services.h"
#include "platform/storage/save_store.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace app {
namespace {

using nlohmann::json;

json VectorJson(sw::Vec3 v) {
  return json::array({v.x, v.y, v.z});
}
json ColorJson(sw::Vec4 c) {
  return json::array({c.r, c.g, c.b, c.a});
}

// Walks up through the parents and puts each name in front, so the root comes first, as in
// "Canvas/Panel/Play".
std::string PathOf(const sw::SceneObject& object) {
  std::string path = object.Name();
  for (const sw::SceneObject* o = object.Parent(); o; o = o->Parent())
    path = o->Name() + "/" + path;
  return path;
}

// The train root stays where the train was spawned; its cars run along the track.
sw::Vec3 EnginePosition(const game::TrainMovementScript& train) {
  const sw::Body* engine = train._EngineRigidBody.Get();
  // Falls back to the train root when the engine's body is not there.
  return engine ? engine->Object().Position() : train.Object().Position();
}

}  // namespace

RunReport::RunReport(sw::Engine& engine)
    : engine_(&engine), log_([this](const sw::LogLine& line) {
        // Lines below info level are dropped, which keeps debug output out of the report.
        if (line.level < sw::LogLevel::kInfo) return;
        AddEvent({{"type", "log"}, {"level", sw::LogLevelName(line.level)}, {"text", line.text}});
      }) {
  engine.SetSceneListener([this](const sw::Scene& scene) {
    AddEvent({{"type", "scene"}, {"name", scene.Name()}});
  });
  // Audio takes observers by handle, so the handle is kept for the destructor to remove this one.
  audio_observer_ = engine.Audio().AddObserver([this](const sw::AudioEvent& event) {
    AddEvent({{"type", "sound"},
              {"name", event.operation},
              {"clip", event.clip},
              {"source", event.source}});
  });
  game::GameConfigs::OnAdRequested = [this](std::string_view placement) {
    AddEvent({{"type", "ad"}, {"placement", placement}});
  };
  engine.Platform().SetListener([this](std::string_view call, std::string_view detail) {
    nlohmann::json event{{"type", call}};
    // The key is left out when the call carries no detail, so readers must test for it.
    if (!detail.empty()) event["url"] = detail;
    AddEvent(std::move(event));
  });
  game::GameConfigs::OnAdShown = [this](std::string_view provider, std::string_view placement) {
    AddEvent({{"type", "ad_shown"}, {"provider", provider}, {"placement", placement}});
  };
  game::GameConfigs::OnReloadRequested = [this](std::string_view provider, float delay_s) {
    AddEvent({{"type", "ad_reload"}, {"provider", provider}, {"delay", delay_s}});
  };
  game::AchievementsHandler::OnReached = [this](game::eACHIEVEMENTSTAG tag,
                                                game::eACHIEVEMENTS_STATE slot, bool first) {
    // Enum values are written by name, so the report does not depend on their numbers.
    AddEvent({{"type", "achievement"},
              {"tag", game::EnumName(tag)},
              {"slot", game::EnumName(slot)},
              {"first", first}});
  };
  game::ExternalInterfaceHandler::OnServiceRequest =
      [this](game::eBUTTON_CALL_STATE kind, game::eADS_STATE ads, game::eACHIEVEMENTS_STATE slot,
             const std::string& data) {
        AddEvent({{"type", "service"},
                  {"kind", game::EnumName(kind)},
                  {"ads", game::EnumName(ads)},
                  {"slot", game::EnumName(slot)},
                  {"data", data}});
      };
}

// The hooks hold a pointer to this report, so each one is taken off here; a call arriving later
// would otherwise reach a destroyed object.
RunReport::~RunReport() {
  engine_->SetSceneListener(nullptr);
  engine_->Audio().RemoveObserver(audio_observer_);
  engine_->Platform().SetListener(nullptr);
  game::GameConfigs::OnAdRequested = nullptr;
  game::GameConfigs::OnAdShown = nullptr;
  game::GameConfigs::OnReloadRequested = nullptr;
  game::AchievementsHandler::OnReached = nullptr;
  game::ExternalInterfaceHandler::OnServiceRequest = nullptr;
}

void RunReport::AddEvent(json event) {
  // Stamped on arrival, replacing a "time" the caller may have set. Unscaled time keeps events
  // apart even while the time scale is 0.
  event["time"] = engine_->Time().UnscaledTime();
  events_.push_back(std::move(event));
}

// Copies the state at the moment of the call; later changes in the game do not alter a stored
// snapshot. Both clocks are written, since game time and unscaled time can drift apart when the
// time scale is not 1.
void RunReport::AddSnapshot(const std::string& label, const std::vector<std::string>& objects) {
  json snapshot{{"label", label},
                {"time", engine_->Time().UnscaledTime()},
                {"game_time", engine_->Time().GameTime()},
                {"time_scale", engine_->Time().TimeScale()},
                {"master_volume", engine_->Audio().MasterVolume()},
                {"scene", engine_->ActiveScene().Name()},
                {"globals", GlobalsJson()},
                {"prefs", PrefsJson(*engine_)},
                {"ui", UiJson(*engine_)}};
  // Without a train or a game play manager the builders give null, and the key is then missing
  // from the snapshot rather than present with a null value.
  if (json train = TrainJson(); !train.is_null()) snapshot["train"] = std::move(train);
  if (json run = RunJson(); !run.is_null()) snapshot["run"] = std::move(run);
  if (!objects.empty()) {
    json found = json::object();
    for (const std::string& name : objects) {
      const sw::SceneObject* object = engine_->Find(name);
      // A name that is not found is kept with null, so the reader can tell it from one that was
      // not asked for. A name listed twice ends up as one entry.
      found[name] = object ? json{{"active", object->IsActiveInHierarchy()},
                                  {"position", VectorJson(object->Position())}}
                           : json(nullptr);
    }
    snapshot["objects"] = std::move(found);
  }
  snapshots_.push_back(std::move(snapshot));
}

json RunReport::ToJson() const {
  // "ok" follows from the error text alone: a run counts as good as long as no error was set.
  json report{{"ok", error_.empty()}, {"snapshots", snapshots_}, {"events", events_}};
  if (!error_.empty()) report["error"] = error_;
  return report;
}

namespace {

// The field is a variant of pointers to the globals, so the value is read at the time of the call.
json FieldJson(game::GlobalFieldRef field) {
  return std::visit(
      [](auto* value) -> json {
        using T = std::remove_pointer_t<decltype(value)>;
        // Chosen at compile time for each pointer type: enums go out by name, other types as their
        // plain JSON value.
        if constexpr (std::is_enum_v<T>) {
          return game::EnumName(*value);
        } else {
          return *value;
        }
      },
      field);
}

}  // namespace

json GlobalsJson() {
  json globals = json::object();
  game::ForEachGlobalField([&](std::string_view name, game::GlobalFieldRef field) {
    globals[std::string(name)] = FieldJson(field);
  });
  return globals;
}

// Gives nothing for an unknown name, which lets the caller tell a misspelt field from one holding
// 0 or false.
std::optional<json> GlobalJson(std::string_view name) {
  std::optional<json> found;
  game::ForEachGlobalField([&](std::string_view field_name, game::GlobalFieldRef field) {
    // The walk visits the remaining fields even after a match, so the `found` test keeps the first
    // one.
    if (!found && field_name == name) found = FieldJson(field);
  });
  return found;
}

json PrefsJson(sw::Engine& engine) {
  json prefs = json::object();
  for (const auto& entry : engine.Store().Entries()) {
    // Each stored type goes to JSON as itself, so a number stays a number and a string stays a
    // string.
    std::visit([&](const auto& v) { prefs[entry.first] = v; }, entry.second);
  }
  return prefs;
}

// Builds an array rather than an object keyed by name, so elements that share a name all appear;
// "path" helps to tell them apart. Hidden elements are listed too, with "visible" false.
json UiJson(sw::Engine& engine) {
  json ui = json::array();
  for (const sw::UiElement& element : engine.Ui().Elements()) {
    const sw::SceneObject& object = *element.object;
    // An object without a name could not be looked up in the report, so it is skipped.
    if (object.Name().empty()) continue;
    const sw::Rect& rect = element.screen_rect;
    json entry{{"name", object.Name()},
               {"path", PathOf(object)},
               {"visible", element.visible},
               {"rect", {rect.min.x, rect.min.y, rect.max.x, rect.max.y}}};
    // Text is tried first because it adds its string as well as its colour; another graphic gives
    // its colour alone.
    if (const auto* text = object.GetComponent<sw::Text>()) {
      entry["text"] = text->String();
      entry["color"] = ColorJson(text->Color());
    } else if (const auto* graphic = object.GetComponent<sw::Graphic>()) {
      entry["color"] = ColorJson(graphic->Color());
    }
    // Tested apart from the text and graphic above, so one object can report both a colour and a
    // control's state. An object with a slider and a button is reported as a slider.
    if (const auto* slider = object.GetComponent<sw::Slider>()) {
      entry["value"] = slider->Value();
      entry["min"] = slider->MinValue();
      entry["max"] = slider->MaxValue();
      entry["interactable"] = slider->Interactable();
    } else if (const auto* button = object.GetComponent<sw::Button>()) {
      entry["interactable"] = button->Interactable();
    }
    ui.push_back(std::move(entry));
  }
  return ui;
}

// Null when no train exists, which AddSnapshot uses to leave the key out. The manager is looked up
// separately and may be missing while a train is there; its two values then read false and 0.
json TrainJson() {
  const game::TrainMovementScript* train = game::TrainMovementScript::Instance.Get();
  if (!train) return nullptr;
  const game::GamePlayManager* manager = game::GamePlayManager::Instance.Get();
  return {{"m_fTrainSpeed", train->m_fTrainSpeed},
          {"m_iSpeedLimiterValue", train->m_iSpeedLimiterValue},
          {"TrainDirection", game::LevelEnabler::TrainDirection},
          {"ReverseDone", game::LevelEnabler::ReverseDone},
          {"InfreezeState", game::TrainMovementScript::InfreezeState},
          {"mb_IsBreak", manager ? manager->mb_IsBreak : false},
          {"f_DiffInSpeed", manager ? manager->f_DiffInSpeed : 0.0f},
          {"position", VectorJson(EnginePosition(*train))}};
}

// Null without a manager. Level data and timer may each be missing on their own and then read as
// 0, so 0 stops can also mean that no level data is set.
json RunJson() {
  const game::GamePlayManager* manager = game::GamePlayManager::Instance.Get();
  if (!manager) return nullptr;
  const game::LevelData* level = manager->_scrLevelData.Get();
  const game::GameTimerHandler* timer = game::GameTimerHandler::Instance.Get();
  return {{"mi_XPPoint", manager->mi_XPPoint},
          {"unlockedStars", manager->unlockedStars},
          {"_iStationNo", manager->_iStationNo},
          {"mi_NoOfStops", level ? level->mi_NoOfStops : 0},
          {"mf_LevelCompleteTimer", timer ? timer->mf_LevelCompleteTimer : 0.0f},
          {"iCameraCurrentView", manager->iCameraCurrentView}};
}

}  // namespace app
