/*
 * Runs the next-version gallery, its opening button and the placement of the loading picture. The
 * gallery builds pages on demand: imageIndex is both the 1-based page number and the id looked up
 * in the notice table, and imgObjArr holds the pages built so far. CreateImage loads a page and
 * scrolls to it, while MoveContent only scrolls to a page that exists. Both use the same position
 * formula, so a change to one must be made in the other.
 */
#include "resources/NoticeScreens.h"

#include <algorithm>

#include "config/csvNextVersionModel.h"
#include "engine/base/Log.h"
#include "engine/scene/Assets.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollPanel.h"
#include "engine/ui/UiImage.h"
#include "network/UiHooks.h"
#include "resources/LuaCallVelkAssets.h"
#include "resources/ResourceLinks.h"

namespace bingo {

// ---- ShowNextVersion ----------------------------------------------------------------------------

void ShowNextVersion::OnStart() {
  // Must be set before CreateImage, which shows the loading object only while this flag is on.
  CanShowLoading = true;
  CreateImage();
  // The pages move only by the buttons.
  if (engine::ScrollPanel* scroll = scrollRect.Get()) scroll->dragEnabled = false;
  if (leftBtn) leftBtn->onClick.Add(this, [this] { LeftClick(); });
  if (rightBtn) rightBtn->onClick.Add(this, [this] { RightClick(); });
  if (closeBtn) closeBtn->onClick.Add(this, [this] { CloseClick(); });
}

// Shifts the content left by one width per page after the first: with scrollW 888, page 1 is at x
// 0 and page 3 at (1 - 3) * 888 = -1776. The y is reset to 0 and the z is kept.
void ShowNextVersion::MoveContent() {
  engine::ScrollPanel* scroll = scrollRect.Get();
  engine::SceneObject* content = scroll ? scroll->content.Get() : nullptr;
  if (!content) return;
  const engine::Vector3 at = content->GetTransform().LocalPosition();
  content->GetTransform().SetLocalPosition({(1.0f - static_cast<float>(imageIndex)) * scrollW, 0, at.z});
}

void ShowNextVersion::CreateImage() {
  const int32_t i = imageIndex;
  engine::SceneObject* loading = LoadObj.Get();
  if (CanShowLoading && loading) loading->SetActive(true);
  auto row = csvNextVersionModel::GetModelWithId(imageIndex);
  if (row) {
    // Kept one ahead of the row just found, since RightClick stops when imageIndex equals MaxNum:
    // after page 1 it is 2, so a click may still try page 2.
    MaxNum = i + 1;
    auto sprite = std::dynamic_pointer_cast<engine::Sprite>(
        LuaCallVelk::GetAssetFromAB(kNoticeBundle, row->PicName, engine::AssetKind::Sprite, 0, false));
    engine::ScrollPanel* scroll = scrollRect.Get();
    engine::SceneObject* content = scroll ? scroll->content.Get() : nullptr;
    if (sprite && content) {
      engine::SceneObject* page = engine::SceneObject::Create(row->PicName, nullptr, true);
      auto* image = page->Add<engine::Image>();
      engine::Transform& t = page->GetTransform();
      t.SetAnchorMin({0, 0.5f});
      t.SetAnchorMax({0, 0.5f});
      // The sprite goes in before SetNativeSize, which takes the size from it.
      image->SetSprite(sprite);
      image->SetNativeSize();
      t.SetParent(content, false);
      // Each page lies half a width short of i widths: 444 for page 1 and 1332 for page 2 at the
      // default width. Neighbours are thus 888 apart, which is the step the content moves by.
      t.SetAnchoredPosition({(static_cast<float>(i) - 0.5f) * scrollW, 0});
      // The content widens to i widths, 1776 for page 2, and is then moved at once, so a caller
      // that built a page need not call MoveContent.
      content->GetTransform().SetSizeDelta({static_cast<float>(i) * scrollW, 0});
      const engine::Vector3 at = content->GetTransform().LocalPosition();
      content->GetTransform().SetLocalPosition({(1.0f - static_cast<float>(i)) * scrollW, 0, at.z});
      // RightClick compares the length of this list with the page number to tell a built page from
      // one still to be loaded.
      imgObjArr.emplace_back(page);
    } else if (!sprite) {
      engine::Log::Warning("ShowNextVersion: no picture " + row->PicName + " in " + kNoticeBundle);
    }
  } else {
    // From here on lookups no longer show the loading object. With rows 1 and 2 only, a right
    // click on page 2 looks up 3, finds nothing and returns imageIndex to 2; the content has not
    // moved.
    CanShowLoading = false;
    MaxNum = imageIndex;
    imageIndex = imageIndex - 1;
  }
  if (loading) loading->SetActive(false);
}

// The page is chosen after the wait: CreateImage reads imageIndex at that time, not when the
// routine was started.
engine::Routine ShowNextVersion::CreateImageLater() {
  co_await engine::Wait(0.5);
  CreateImage();
}

void ShowNextVersion::LeftClick() {
  ResourceLinks::PlayHallAudio(1, "Click_effect", false);
  // Clamped at page 1, where a further click just sets the same position again. Nothing is loaded
  // on the way left.
  imageIndex = std::max(1, imageIndex - 1);
  MoveContent();
}

void ShowNextVersion::RightClick() {
  ResourceLinks::PlayHallAudio(1, "Click_effect", false);
  if (imageIndex == MaxNum) return;
  imageIndex = imageIndex + 1;
  // With one page built, going from 1 to 2 finds 1 < 2 and loads. After a step back, the same move
  // finds 2 pages and only scrolls.
  if (static_cast<int32_t>(imgObjArr.size()) < imageIndex) {
    CreateImage();
  } else {
    MoveContent();
  }
}

void ShowNextVersion::CloseClick() {
  ResourceLinks::PlayHallAudio(1, "Click_effect", false);
  engine::Destroy(&Object());
  // Comes after Destroy and takes nothing from this object.
  UiHooks::CloseAndShowNext();
}

void ShowNextVersion::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  // A second registration is skipped, so Register may be called repeatedly.
  if (registry.Find("ShowNextVersion")) return;
  registry.Register<ShowNextVersion>("ShowNextVersion", "Behaviour")
      .Field("closeBtn", &ShowNextVersion::closeBtn)
      .Field("leftBtn", &ShowNextVersion::leftBtn)
      .Field("rightBtn", &ShowNextVersion::rightBtn)
      .Field("scrollRect", &ShowNextVersion::scrollRect)
      .Field("LoadObj", &ShowNextVersion::LoadObj)
      .Field("MaxNum", &ShowNextVersion::MaxNum)
      .Field("imageIndex", &ShowNextVersion::imageIndex)
      .Field("scrollW", &ShowNextVersion::scrollW)
      .Field("scrollH", &ShowNextVersion::scrollH)
      .Field("CanShowLoading", &ShowNextVersion::CanShowLoading)
      .Operation("LeftClick", &ShowNextVersion::LeftClick)
      .Operation("RightClick", &ShowNextVersion::RightClick)
      .Operation("CloseClick", &ShowNextVersion::CloseClick)
      .Operation("CreateImage", &ShowNextVersion::CreateImage);
}

// ---- NextVersionClick ---------------------------------------------------------------------------

void NextVersionClick::OnEnable() {
  // The object can be enabled many times; without the flag each time would add another handler and
  // one click would open the notice repeatedly.
  if (wired_) return;
  wired_ = true;
  if (engine::Button* button = btn.Get())
    button->onClick.Add(this, [this] { BtnClick(); });
  else
    engine::Log::Warning("NextVersionClick on " + Object().Path() + ": no btn");
}

void NextVersionClick::BtnClick() {
  ResourceLinks::ShowPrefabClick(ABName::UINextVersion, "UI/UINextVersion/uinextversion.respak", "ShowNextVersionModel");
}

void NextVersionClick::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("NextVersionClick")) return;
  registry.Register<NextVersionClick>("NextVersionClick", "Behaviour")
      .Field("btn", &NextVersionClick::btn)
      .Operation("BtnClick", &NextVersionClick::BtnClick);
}

// ---- LoadImgCustom ------------------------------------------------------------------------------

void LoadImgCustom::OnStart() {
  engine::SceneObject* picture = loadUI.Get();
  if (!picture) return;
  screenH = static_cast<float>(engine::Screen::Height());
  // The layout is in fixed shares of the screen height: at 1080 the picture is at y -339, the
  // bottom margin is 201 and the progress height 63. Without a picture these fields keep their
  // initial values.
  posY = -screenH * 0.31388888f;
  bottomMargin = screenH * 0.18611111f;
  progressHeight = screenH * 0.058333334f;
  const engine::Vector3 at = picture->GetTransform().LocalPosition();
  picture->GetTransform().SetLocalPosition({0, posY, at.z});
}

void LoadImgCustom::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("LoadImgCustom")) return;
  registry.Register<LoadImgCustom>("LoadImgCustom", "Behaviour")
      .Field("loadUI", &LoadImgCustom::loadUI)
      .Field("screenH", &LoadImgCustom::screenH)
      .Field("posYScale", &LoadImgCustom::posYScale)
      .Field("posY", &LoadImgCustom::posY)
      .Field("bottomMargin", &LoadImgCustom::bottomMargin)
      .Field("progressHeight", &LoadImgCustom::progressHeight);
}

}  // namespace bingo
