/*
 * Swaps the bottom bar for the variant list, holds the picture bundle and turns table rows into
 * buttons. OnStart takes the bundle from the shared cache or starts LoadAB, which saves it there;
 * OnDestroy removes it from the cache again. CreateActiveBtns is called from outside and does not
 * wait for the bundle: buttons built before it arrives keep the template's image, as LoadAB does
 * not go back to them.
 */
#include "hall_ui/ShowBottomGameList.h"

#include <charconv>
#include <cstdint>
#include <optional>

#include "core/GameManager.h"
#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Web.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollPanel.h"
#include "engine/ui/UiImage.h"
#include "hall_ui/BottomGameItemClick.h"
#include "resources/ABManager.h"

namespace bingo {

namespace {

// Each row is checked for all of these before its cells are read, because at() throws on a missing
// key.
constexpr const char* kColumns[] = {"Id", "BtnImageName", "RootAssetName", "SceneAssetName", "SceneName"};

// Takes the text only if the whole of it is a number that fits 32 bits. "12" gives 12, while
// "12a", " 12", "+12", "3000000000" and the empty text give nothing.
std::optional<int32_t> WholeInt(const std::string& text) {
  int32_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

void ShowBottomGameList::OnStart() {
  if (auto* button = Object().Get<engine::Button>())
    button->onClick.Add(this, [this] { ShowBottomGameListClick(); });
  else
    engine::Log::Warning("ShowBottomGameList: \"" + Object().Name() + "\" has no button");
  if (auto cached = ABManager::GetABWithABName(ABName::Hall_BottomGame)) {
    assetBundle = cached;
    return;
  }
  StartRoutine(LoadAB());
}

void ShowBottomGameList::OnDestroy() {
  // The pictures already on buttons stay; the next hall opens the bundle again.
  ABManager::DestoryABWithABName(ABName::Hall_BottomGame);
  assetBundle = nullptr;
}

void ShowBottomGameList::ShowBottomGameListClick() {
  if (UIBottom) UIBottom->SetActive(false);
  if (UIBottomGameList) UIBottomGameList->SetActive(true);
}

// Any failure leaves assetBundle empty and is only logged; the list still works, without its own
// pictures.
engine::Routine ShowBottomGameList::LoadAB() {
  auto request = engine::Web::Get(GameManager::GetPersistentDataPath(kBundlePath));
  co_await request;
  if (!request->Succeeded()) {
    engine::Log::Warning(std::string("ShowBottomGameList: ") + kBundlePath + " not read: " + request->Error());
    co_return;
  }
  std::string error;
  auto ab = engine::Bundle::OpenRequest(*request, &error);
  if (!ab) {
    engine::Log::Warning(std::string("ShowBottomGameList: ") + kBundlePath + " is not a bundle: " + error);
    co_return;
  }
  assetBundle = ab;
  ABManager::SaveAB(ABName::Hall_BottomGame, ab);
}

// Turns the table into name-to-cell maps and hands them to the other overload. A null table
// becomes an empty list, which builds nothing.
void ShowBottomGameList::CreateActiveBtns(const CsvRows& activeTable) {
  std::vector<Row> rows;
  if (activeTable) {
    const std::vector<std::string>& names = activeTable->Header().Names();
    rows.reserve(activeTable->size());
    for (CsvRow row : *activeTable) {
      Row& cells = rows.emplace_back();
      // Stops at the shorter of header and row. With five names and three cells the last two
      // columns are absent from the map, and the other overload then reports the first required
      // one it misses.
      for (std::size_t i = 0; i < names.size() && i < row.Size(); ++i) cells[names[i]] = std::string(row.At(i));
    }
  }
  CreateActiveBtns(rows);
}

// Adds to whatever the scroll content already holds, so a second call puts its buttons after the
// earlier ones.
void ShowBottomGameList::CreateActiveBtns(const std::vector<Row>& activeTable) {
  if (activeTable.empty()) return;
  auto prefab = engine::Resources::Load<engine::TemplateAsset>(kButtonTemplate);
  engine::SceneObject* content = scrollRect ? scrollRect->content.Get() : nullptr;
  if (!prefab || !content) {
    engine::Log::Error(std::string("ShowBottomGameList: ") + (prefab ? "no scroll content" : "no template \"BottomGameListBtn\"") +
                       "; no variant buttons built");
    return;
  }
  if (!assetBundle)
    engine::Log::Info("ShowBottomGameList: the bottom-game bundle is not at hand; the buttons keep the template's image");
  for (std::size_t i = 0; i < activeTable.size(); ++i) {
    const Row& row = activeTable[i];
    const std::string place = "variant row " + std::to_string(i + 1);
    // Only logs, with rows counted from 1; the caller has to return after it. Buttons of the rows
    // before stay.
    auto stop = [&place](const std::string& why) {
      engine::Log::Error("ShowBottomGameList: " + place + " " + why + "; the rows from it on get no button");
    };
    const char* missing = nullptr;
    for (const char* column : kColumns) {
      if (!row.count(column)) {
        missing = column;
        break;
      }
    }
    if (missing) {
      stop(std::string("has no column \"") + missing + "\"");
      return;
    }
    const std::optional<int32_t> id = WholeInt(row.at("Id"));
    if (!id) {
      stop("has an \"Id\" that is not an integer: \"" + row.at("Id") + "\"");
      return;
    }
    // Both names become parts of the pack's file paths and addresses.
    for (const char* column : {"RootAssetName", "SceneAssetName"}) {
      if (!engine::IsSafeId(row.at(column))) {
        stop(std::string("has an unsafe \"") + column + "\": \"" + row.at(column) + "\"");
        return;
      }
    }
    // A missing picture does not stop the build, unlike a bad cell: the button is made with the
    // template's image.
    const std::string& picture = row.at("BtnImageName");
    std::shared_ptr<engine::Sprite> sprite;
    if (assetBundle && assetBundle->Contains(picture, engine::AssetKind::Sprite))
      sprite = assetBundle->Load<engine::Sprite>(picture);
    else if (assetBundle)
      engine::Log::Warning("ShowBottomGameList: no picture \"" + picture + "\" in the bottom-game bundle for " + place);
    // Cloned only after the row has passed its checks, so a refused row leaves no half-filled
    // button in the list.
    engine::SceneObject* copy = engine::Clone(prefab, content, engine::Placement::KeepLocal);
    auto* item = copy->Get<BottomGameItemClick>();
    // All copies come from one template, so the next rows would fail the same way. The copy just
    // made is removed and the build ends.
    if (!item) {
      engine::Log::Error("ShowBottomGameList: the template \"BottomGameListBtn\" has no BottomGameItemClick");
      engine::Destroy(copy);
      return;
    }
    item->gameId = *id;
    item->RootAssetName = row.at("RootAssetName");
    item->SceneAssetName = row.at("SceneAssetName");
    item->SceneName = row.at("SceneName");
    if (sprite) {
      if (auto* image = copy->Get<engine::Image>()) image->SetSprite(sprite);
    }
  }
}

// A second call finds the name already registered and changes nothing.
void ShowBottomGameList::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("ShowBottomGameList")) return;
  registry.Register<ShowBottomGameList>("ShowBottomGameList", "Behaviour")
      .Field("UIBottom", &ShowBottomGameList::UIBottom)
      .Field("UIBottomGameList", &ShowBottomGameList::UIBottomGameList)
      .Field("scrollRect", &ShowBottomGameList::scrollRect)
      .Operation("ShowBottomGameListClick", &ShowBottomGameList::ShowBottomGameListClick);
}

}  // namespace bingo
