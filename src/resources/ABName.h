// The fixed shared bundles by name. Values are what scripts and screens pass as integers, so they never
// change; each fixed bundle has exactly one path relative to the persistent data folder.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace bingo {

enum class ABName : int32_t {
  None = 0,
  Hall_PlayMainLine = 1,
  Hall_Map = 2,
  Hall_LeftActive = 3,
  Hall_BottomGame = 4,
  Icon = 5,
  Item = 6,
  Achievement = 7,
  UserInfo = 8,
  Challenge = 9,
  HeadKuang = 10,
  VipIcon = 11,
  VipPrefab = 12,
  Shop = 13,
  UIDailyAward = 14,
  Pet = 15,
  UIPetPrefab = 16,
  UIRankList = 17,
  UIHoliday = 18,
  UIRecommend = 19,
  UIreconnection = 20,
  UINextVersion = 21,
  NextVersion = 22,
};

struct ABNameEntry {
  ABName value;
  std::string_view name;  // the member name, as scripts see it
  std::string_view path;  // empty for None
};

// Indexed by value.
inline constexpr std::array<ABNameEntry, 23> kABNames{{
    {ABName::None, "None", ""},
    {ABName::Hall_PlayMainLine, "Hall_PlayMainLine", "PlayMainline/playmainline.respak"},
    {ABName::Hall_Map, "Hall_Map", "Common/Map/map.respak"},
    {ABName::Hall_LeftActive, "Hall_LeftActive", "Common/Activity/activity.respak"},
    {ABName::Hall_BottomGame, "Hall_BottomGame", "BottomGame/Asset/asset.respak"},
    {ABName::Icon, "Icon", "Common/Icon/icon.respak"},
    {ABName::Item, "Item", "Common/Item/item.respak"},
    {ABName::Achievement, "Achievement", "Common/Achievement/achievement.respak"},
    {ABName::UserInfo, "UserInfo", "UI/UIUserInfo/uiuserinfo.respak"},
    {ABName::Challenge, "Challenge", "Common/Dailychallenge/dailychallenge.respak"},
    {ABName::HeadKuang, "HeadKuang", "Common/HeadImage/headimage.respak"},
    {ABName::VipIcon, "VipIcon", "Common/VIP/vip.respak"},
    {ABName::VipPrefab, "VipPrefab", "UI/UIVip/uivip.respak"},
    {ABName::Shop, "Shop", "UI/UIShop/uishop.respak"},
    {ABName::UIDailyAward, "UIDailyAward", "UI/UIDailyAward/uidailyaward.respak"},
    {ABName::Pet, "Pet", "Common/Pet/pet.respak"},
    {ABName::UIPetPrefab, "UIPetPrefab", "UI/UIPet/uipet.respak"},
    {ABName::UIRankList, "UIRankList", "UI/UIRank/uirank.respak"},
    {ABName::UIHoliday, "UIHoliday", "UI/UIHoliday/uiholiday.respak"},
    {ABName::UIRecommend, "UIRecommend", "UI/Recommend/recommend.respak"},
    {ABName::UIreconnection, "UIreconnection", "UI/UIreconnection/uireconnection.respak"},
    {ABName::UINextVersion, "UINextVersion", "UI/UINextVersion/uinextversion.respak"},
    {ABName::NextVersion, "NextVersion", "Common/NextVersion/nextversion.respak"},
}};

// The bundle path of a fixed name; empty for None and for values outside the enumeration.
std::string_view ABNamePath(ABName name);
// The member name; empty outside the enumeration.
std::string_view ABNameText(ABName name);

}  // namespace bingo
