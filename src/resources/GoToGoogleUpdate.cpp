/*
 * Turns a click on the window's button into opening a URL that is built afresh from the settings
 * each time.
 */
#include "resources/GoToGoogleUpdate.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Settings.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"

namespace bingo {

void GoToGoogleUpdate::OnEnable() {
  // OnEnable can run more than once. The flag is set before sureBtn is looked up, so a missing
  // button is warned about once and not looked for again.
  if (wired_) return;
  wired_ = true;
  engine::Log::Info("GoToGoogleUpdate application id: " + engine::Device::ApplicationIdentifier());
  if (engine::Button* button = sureBtn.Get())
    button->onClick.Add(this, [this] { BtnClick(); });
  else
    engine::Log::Warning("GoToGoogleUpdate on " + Object().Path() + ": no sureBtn");
}

// A pattern that FormatArgs rejects is logged and gives "", which BtnClick takes as nothing to
// open.
std::string GoToGoogleUpdate::StoreUrl() {
  const std::string& pattern = engine::Settings::Current().storeUrlFormat;
  try {
    return engine::FormatArgs(pattern, {engine::Device::ApplicationIdentifier()});
  } catch (const engine::FormatError& e) {
    engine::Log::Error("storeUrlFormat \"" + pattern + "\": " + e.what());
    return {};
  }
}

void GoToGoogleUpdate::BtnClick() {
  const std::string url = StoreUrl();
  if (!url.empty()) engine::Device::OpenUrl(url);
}

void GoToGoogleUpdate::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  // Makes a repeated Register call harmless.
  if (registry.Find("GoToGoogleUpdate")) return;
  registry.Register<GoToGoogleUpdate>("GoToGoogleUpdate", "Behaviour")
      .Field("sureBtn", &GoToGoogleUpdate::sureBtn)
      .Operation("BtnClick", &GoToGoogleUpdate::BtnClick);
}

}  // namespace bingo
