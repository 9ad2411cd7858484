// Command numbers of the hall and game protocol, shared with the servers, and the local events that
// components post to each other through the hall connection's queue. Member names appear in the log.
#pragma once

#include <cstdint>
#include <string>

namespace bingo {

// The single list behind both the enum below and the switch in PackCommandName: X(CS_Login, 100)
// becomes the member CS_Login = 100 and the case that returns "CS_Login". A repeated name fails to
// compile in the enum, a repeated number in the switch. Package writes the number as the first
// field of a packet, so changing one changes what is sent, while the spelling of a name reaches
// only code and log. Each line but the last needs its closing backslash, and a // comment inside
// would swallow the entries after it. The _Ret ending does not prove a reply: GetRankListInfo
// sends CS_RankInfo_Ret as its request.
#define BINGO_PACK_COMMANDS(X)                                   \
  X(SC_Heart, 4)                                                 \
  X(CS_TestEdit, 5)                                              \
  X(SC_TestEdit_Ret, 6)                                          \
  X(CS_TestOpenWSJ, 7)                                           \
  X(CS_Login, 100)                                               \
  X(SC_Login_Ret, 101)                                           \
  X(CS_SubmitDataForJieSuan, 104)                                \
  X(SC_SubmitDataForJieSuan_Ret, 105)                            \
  X(CS_ItemBuy, 106)                                             \
  X(SC_ItemBuy_Ret, 107)                                         \
  X(CS_ThemepRrogress, 108)                                      \
  X(CS_ThemepRrogress_Ret, 109)                                  \
  X(CS_GetPlayInfomation, 110)                                   \
  X(SC_GetPlayInfomation_Ret, 111)                               \
  X(CS_Puzzle, 114)                                              \
  X(SC_Puzzle_Ret, 115)                                          \
  X(CS_GetUserInfo, 128)                                         \
  X(SC_GetUserInfo_Ret, 129)                                     \
  X(CS_UserChooseCard, 130)                                      \
  X(SC_UserChooseCard_Ret, 131)                                  \
  X(SC_Achievement_Ret, 134)                                     \
  X(SC_BaseUpdate_Ret, 135)                                      \
  X(CS_GetChangleProgress, 138)                                  \
  X(SC_GetChangleProgress_Ret, 139)                              \
  X(CS_UserCompensate, 140)                                      \
  X(SC_UserCompensate_Ret, 141)                                  \
  X(SC_GetChangleProgressFromDayChangle_Ret, 146)                \
  X(CS_TouristFBLogin, 152)                                      \
  X(SC_TouristFBLogin_Ret, 153)                                  \
  X(CS_AdsVideoAward, 154)                                       \
  X(SC_AdsVideoAward_Ret, 155)                                   \
  X(CS_AdsVideoNum, 156)                                         \
  X(SC_AdsVideoNum_Ret, 157)                                     \
  X(SC_DailyTaskFinish_Ret, 158)                                 \
  X(CS_RankInfo_Ret, 167)                                        \
  X(SC_ItemUpdate_Ret, 169)                                      \
  X(SC_GetRankAward, 170)                                        \
  X(CS_GetHalloweenProgress, 175)                                \
  X(SC_GetHalloweenProgress, 176)                                \
  X(SC_GetLevelUpMessage, 213)                                   \
  X(CS_SendFireBaseTokenToServer, 268)                           \
  X(CS_GetAdsSource, 269)                                        \
  X(SC_GetAdsSource_Ret, 270)                                    \
  X(CS_GetVideoReward, 271)                                      \
  X(CS_VideoRewardWillGetInfo, 273)                              \
  X(SC_VideoRewardWillGetInfo_Ret, 274)                          \
  X(CS_ShowAdAndReduceTimes, 275)                                \
  X(SC_ShowAdAndReduceTimes_Ret, 276)                            \
  X(CS_SendGiftToFriends, 364)                                   \
  X(SC_SendGiftToFriends, 365)                                   \
  X(CS_GetGift_FriendsSend, 366)                                 \
  X(SC_GetGift_FriendsSend, 367)                                 \
  X(CS_GetHasSendGiftFriends, 368)                               \
  X(SC_GetHasSendGiftFriends, 369)                               \
  X(CS_GetGiftList, 370)                                         \
  X(SC_GetGiftList, 371)                                         \
  X(SC_Error_Ret, 400)                                           \
  X(CG_RequestRoomInfo, 500)                                     \
  X(GC_RequestRoomInfo_Ret, 501)                                 \
  X(CG_UpdatePeopleAndCard, 502)                                 \
  X(GC_UpdatePeopleAndCard_Ret, 503)                             \
  X(GC_StartNewRoundOfGames, 504)                                \
  X(GC_NewGameStart, 505)                                        \
  X(CG_Bingo, 506)                                               \
  X(GC_BingoRet, 507)                                            \
  X(CG_SelectCardAndMult, 508)                                   \
  X(GC_SelectCardAndMult_Ret, 509)                               \
  X(CG_ReconnectToGetInfo, 510)                                  \
  X(GC_ReconnectToGetInfo_Ret, 511)                              \
  X(CG_SelectMult, 512)                                          \
  X(CG_ExitRoom, 600)                                            \
  X(CC_HallNet_Open, 1000)                                       \
  X(CC_GameNet_Open, 1001)                                       \
  X(CC_BingoNumIsZero, 1002)                                     \
  X(CC_RefreshFromSelectCardAndMult_Ret, 1003)                   \
  X(CC_RefreshUserInfoShowUI, 1004)                              \
  X(CC_RefreshHallMapPicProgress, 1005)                          \
  X(CC_NetBadShowProgressUI, 1006)                               \
  X(CC_NetDisconnection, 1007)                                   \
  X(CC_GameLuaInform, 1008)                                      \
  X(CC_RefreshHallLeftActiveBtns, 1009)                          \
  X(CC_HideGuideToDefult, 1010)                                  \
  X(CC_RefreshUserTicketAndItemWithoutRall, 1011)                \
  X(CC_PayOutChange, 1012)                                       \
  X(CC_RefreshHallMapIsDownload, 1013)                           \
  X(CC_RefreshHallLeftActiveBtnsSetPos, 1014)                    \
  X(CC_PushRankAward, 1015)                                      \
  X(CC_RefreshMapDownLoadProgressWhenCloseMidCanvasPush, 1016)   \
  X(CC_RefreshRightMidDownLoadProgressWhenCloseMidCanvasPush, 1017) \
  X(CC_RefreshUpdateRoomInformationShowUserRankList, 1018)       \
  X(CC_LocalBingoRet, 1019)                                      \
  X(CC_LocalNewGameStart, 1020)                                  \
  X(CC_LocalBingoZero, 1021)                                     \
  X(CC_LocalCloseShopShowOther, 1022)                            \
  X(CC_LuaReadCsv, 1025)                                         \
  X(CC_ShowHallMsg, 1026)                                        \
  X(CC_ReconnectBtnClick, 1027)                                  \
  X(CC_GemsShowProgress, 1028)                                   \
  X(CC_UserOnCallBack, 1029)                                     \
  X(CC_UserBackToFront, 1030)                                    \
  X(CC_GetLevelUpReward, 1031)                                   \
  X(CC_RefreshCardPrice, 1032)                                   \
  X(CC_ChooseCardForLua, 1033)                                   \
  X(CC_DownLoadOverPet, 1034)                                    \
  X(CC_PriceDoubleForPirate, 1035)                               \
  X(CC_RefreshInfiniteProps, 1036)                               \
  X(CC_RefreshTopPicCount, 1038)                                 \
  X(SC_BroadCast, 10000)

// The fixed int32_t base lets every 32-bit number be cast to this type, with or without a member.
// Package depends on that: it casts whatever command a received frame carries, and holds 0, which
// has no member, until the command has been read. A switch over a PackCommand therefore needs a
// default branch even when it names every member.
enum class PackCommand : int32_t {
// Every member gets its number spelled out, so entries can be added, moved or removed without
// shifting the others. The comma belongs to the expansion, and the one left after the last entry
// is legal in an enum. This helper is undefined again right after use, but BINGO_PACK_COMMANDS
// must stay defined because PackCommand.cpp expands it a second time.
#define BINGO_PACK_COMMAND_MEMBER(name, number) name = number,
  BINGO_PACK_COMMANDS(BINGO_PACK_COMMAND_MEMBER)
#undef BINGO_PACK_COMMAND_MEMBER
};

// Local events live in this range; only the client itself may post them.
inline constexpr int32_t kFirstLocalEvent = 1000;
// Kept by hand, not derived from the list: it equals the highest CC_ number, 1038. A new CC_ entry
// at 1039 would compile, yet IsLocalEvent would answer false for it until this bound is raised
// too.
inline constexpr int32_t kLastLocalEvent = 1038;
// Tests the range, not membership, with both ends included: 1000 and 1038 give true, 999 and 1039
// give false, and so does SC_BroadCast at 10000. The gaps 1023, 1024 and 1037 give true although
// they have no member, so a true result does not promise that PackCommandName returns a name. It
// takes the plain number, so Package::mid can be passed as it is, while a PackCommand needs a cast
// first.
inline constexpr bool IsLocalEvent(int32_t command) {
  return command >= kFirstLocalEvent && command <= kLastLocalEvent;
}

// The member name, or nullptr for a number without one (182, 372, 1037 and unknown numbers).
const char* PackCommandName(int32_t command);
// The member name, or the number as decimal text when it has none.
std::string PackCommandText(int32_t command);
// A scoped enum does not convert to int32_t by itself, so this overload spares callers the cast.
// The cast inside is what selects the int32_t version; without it the function would call itself
// forever. A value without a member comes out as digits, for example "372".
inline std::string PackCommandText(PackCommand command) { return PackCommandText(static_cast<int32_t>(command)); }

}  // namespace bingo
