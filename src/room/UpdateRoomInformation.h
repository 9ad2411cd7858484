// The room's bingo list: who has claimed a bingo in the current round, in claim order. The first three
// claims fill three large slots (name, avatar, avatar frame); each later claim becomes a small text
// row that passes through two lower slots. Fed by local events (claims 1019, the round start 1020,
// the redraw 1018) and the game server's 503 and 504. The list itself is the root object's
// userListArr, so that it outlives the panel.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Helper.h"
#include "engine/base/MathTypes.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "network/Package.h"

namespace engine {
class TemplateAsset;
}

namespace bingo {

class UpdateRoomInformation : public engine::Behaviour {
 public:
  using Entry = std::map<std::string, std::string>;

  engine::Ref<engine::Text> bingoNumText;
  // Never written by the system.
  engine::Ref<engine::Text> playerNumText;
  engine::Ref<engine::Text> cardNumText;
  // The list container; parent of the text rows.
  engine::Ref<engine::SceneObject> parentObj;
  engine::Ref<engine::SceneObject> firstUserObj, secondUserObj, thirdUserObj;
  engine::Ref<engine::SceneObject> fourthUserObj, fiveUserObj;
  // The praise mark copied for each claim that an own top-three claim came after.
  engine::Ref<engine::SceneObject> PraiseImage;
  // Home world positions of the five slots, taken when the component starts.
  engine::Vector3 firstUserObjPos{}, secondUserObjPos{}, thirdUserObjPos{}, fourthUserObjPos{}, fiveUserObjPos{};
  // Below the panel: x and z of the first home, y = -500.
  engine::Vector3 defaultBottomPos{};
  // Oldest first.
  std::vector<engine::Ref<engine::SceneObject>> textModelArr;
  std::shared_ptr<engine::TemplateAsset> textModelPrefab;
  bool hasBegainReleaseTextModel = false;
  int32_t targetTextModelArrCount = 0;

  // Handlers.
  void UpdateGetRoomInformation(const std::shared_ptr<Package>& pack);                   // 503
  void RefreshBingosFromServer(const std::shared_ptr<Package>& pack);                    // 1019
  void StartNewRoundOfGames(const std::shared_ptr<Package>& pack);                       // 504
  void StartGame(const std::shared_ptr<Package>& pack);                                  // 1020
  void RefreshUpdateRoomInformationShowUserRankList(const std::shared_ptr<Package>& pack);  // 1018

  // Redraws the large slots from the list and starts a release pass when rows wait.
  void ShowUserRankList();
  // Large form: name, avatar and frame; small form: rank and name.
  void SetModel(engine::SceneObject* obj, const Entry& model, bool isFrontThree);
  void SetModel(engine::SceneObject* obj, const Entry& model);
  // The praise marks of an own claim of that rank, one per earlier-ranked claim of somebody else.
  void PraiseBingo(int32_t currentRankNum);
  // Moves the text rows up through the lower slot lines and retires the oldest.
  void BegainReleaseTextModel();
  void ShowObjectWithAnimation(engine::SceneObject* obj, engine::Vector3 pos);
  void HiddenObjWithSmallAnimation(engine::SceneObject* obj);
  void InitPos();
  void MoveAllToBottom();

  // Called by the scripts.
  void InitObjects();
  void HiddenAllRankObj();
  void ShowAllRankObj();
  void BtnClick();
  void CheckStatuWithIndex(int32_t index);
  void FourObjHidden();
  void FiveObjMove();

  // Avatar routines: the social network's profile picture of a user id, or a robot's icon.
  engine::Routine SetUserIcon(std::string id, engine::Ref<engine::SceneObject> iconImage);
  engine::Routine SetRobotIcon(std::string name, engine::Ref<engine::SceneObject> iconImage);

  void OnStart() override;
  void OnDestroy() override;

  static void Register();

  // Bodies of avatar answers larger than this are not read.
  static constexpr uint64_t kAvatarBytes = 4u << 20;

 private:
  struct Pass {
    int32_t counter = 0;
  };
  engine::SceneObject* Slot(int k) const;
  engine::Vector3 Home(int k) const;
  void MoveRow(engine::SceneObject* row, int line, const std::shared_ptr<Pass>& pass);
  void RowArrived(const std::shared_ptr<Pass>& pass);
  void LoadAvatar(const std::string& icon, const std::string& rank, engine::SceneObject* iconImage);

  Helper helper_;
  bool listening_ = false;
};

}  // namespace bingo
