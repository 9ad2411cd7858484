/*
 * Sends one custom analytics event per tap on three hall buttons. OnStart binds whichever buttons
 * are set, and each handler passes its own fixed event name to RecordPush.
 */
#include "hall_ui/HallComingClickControl.h"

#include "engine/scene/ComponentRegistry.h"
#include "network/RecordPush.h"

namespace bingo {

// The event name is all that tells the three reports apart, so renaming one splits its counts in
// the analytics.
void HallComingClickControl::RankListBtnClick() { RecordPush::SF_Custom("RankingList-Click"); }

void HallComingClickControl::RightMidBtnClick() { RecordPush::SF_Custom("ComingSoonGame-Click"); }

void HallComingClickControl::RightBottomBtnClick() { RecordPush::SF_Custom("Pet-Click"); }

void HallComingClickControl::OnStart() {
  // Each button is optional; an unset one is skipped without a warning and the others still
  // report.
  if (RankListBtn) RankListBtn->onClick.Add(this, [this] { RankListBtnClick(); });
  if (RightMidBtn) RightMidBtn->onClick.Add(this, [this] { RightMidBtnClick(); });
  if (RightBottomBtn) RightBottomBtn->onClick.Add(this, [this] { RightBottomBtnClick(); });
}

void HallComingClickControl::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("HallComingClickControl")) return;
  // The handlers are also registered as operations, so running one by name sends the same event as
  // a tap.
  registry.Register<HallComingClickControl>("HallComingClickControl", "Behaviour")
      .Field("RankListBtn", &HallComingClickControl::RankListBtn)
      .Field("RightMidBtn", &HallComingClickControl::RightMidBtn)
      .Field("RightBottomBtn", &HallComingClickControl::RightBottomBtn)
      .Field("TestEditBtn", &HallComingClickControl::TestEditBtn)
      .Operation("RankListBtnClick", &HallComingClickControl::RankListBtnClick)
      .Operation("RightMidBtnClick", &HallComingClickControl::RightMidBtnClick)
      .Operation("RightBottomBtnClick", &HallComingClickControl::RightBottomBtnClick);
}

}  // namespace bingo
