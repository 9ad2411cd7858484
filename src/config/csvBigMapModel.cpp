/*
 * Turns the map table's text cells into level records and answers queries on them. Each row is
 * parsed and checked in full into a fresh model, and only then written to the static containers
 * and, through TablePlayerLink, to the player state. Picture pages take two stages: ComputePage
 * parses and may throw, CommitPage writes. Loading does this for page 1, ApplyPage for a page
 * chosen later. Event rows are tied to main-line rows stored before them, so the row order of the
 * table matters.
 */
#include "config/csvBigMapModel.h"

#include <map>

#include "config/TablePlayerLink.h"
#include "engine/base/ValueRules.h"

namespace bingo {
namespace {

// The error carries only a reason; while loading, the guard in ReadFromCSV adds the column through
// row.Fail.
std::int32_t IntPart(std::string_view what, std::string_view piece) {
  auto v = engine::ParseInt32(piece);
  if (!v) throw TableError(std::string(what) + " part \"" + std::string(piece) + "\" is not an integer");
  return *v;
}

// Pairs the four "#" parts with the card counts 1, 2, 4 and 8: "5#10#20#40" gives 1 to 5, 2 to 10,
// 4 to 20 and 8 to 40. An empty cell or another number of parts leaves the map untouched without
// an error, but a non-integer among four parts throws.
void FourCardCounts(std::string_view what, std::string_view cell, engine::OrderedMap<std::int32_t, std::int32_t>& out) {
  if (cell.empty()) return;
  auto parts = engine::SplitKeepEmpty(cell, '#');
  if (parts.size() != 4) return;
  const std::int32_t counts[4] = {1, 2, 4, 8};
  // Collected apart first, so a bad third part cannot leave the first two counts already written
  // to out.
  engine::OrderedMap<std::int32_t, std::int32_t> parsed;
  for (int i = 0; i < 4; ++i) parsed.Set(counts[i], IntPart(what, parts[i]));
  for (const auto& [k, v] : parsed) out.Set(k, v);
}

// What one picture page makes of a row, computed before anything is written.
struct PageChange {
  // Unset when Scale has no such page; CommitPage then keeps the row's current numbers.
  std::optional<std::vector<std::int32_t>> rowsAndColumns;
  std::optional<std::int32_t> tickets;
  // Not optional: it replaces the row's list on each commit, so a page missing from
  // Complete_rewards empties that list.
  std::vector<BigMapReward> complete;
};

// Pages count from 1. With "1*3#4|2*5#6", page 2 picks "2*5#6" and the part after "*" gives 5 rows
// and 6 columns; the part before "*" is not read.
std::optional<std::vector<std::int32_t>> ScalePage(std::string_view scale, std::int32_t page) {
  // Must come before the size test and the index: page - 1 would be negative, and the cast would
  // turn a negative page into a huge one.
  if (page < 1) throw TableError("picture page " + std::to_string(page) + " is below 1");
  auto pages = engine::SplitKeepEmpty(scale, '|');
  if (pages.size() < static_cast<std::size_t>(page)) return std::nullopt;
  auto halves = engine::SplitKeepEmpty(pages[page - 1], '*');
  if (halves.size() < 2) throw TableError("Scale page \"" + std::string(pages[page - 1]) + "\" has no \"*\"");
  std::vector<std::int32_t> numbers;
  // Numbers after the second are parsed too, so a bad one fails the page although CommitPage uses
  // just the first two.
  for (auto piece : engine::SplitKeepEmpty(halves[1], '#')) numbers.push_back(IntPart("Scale", piece));
  if (numbers.size() < 2)
    throw TableError("Scale page \"" + std::string(pages[page - 1]) + "\" needs rows#columns");
  return numbers;
}

// Same page layout as Scale, but the part after "*" must be one integer: page 2 of "1*50|2*80"
// gives 80.
std::optional<std::int32_t> TicketPage(std::string_view tickets, std::int32_t page) {
  if (page < 1) throw TableError("picture page " + std::to_string(page) + " is below 1");
  auto pages = engine::SplitKeepEmpty(tickets, '|');
  if (pages.size() < static_cast<std::size_t>(page)) return std::nullopt;
  auto halves = engine::SplitKeepEmpty(pages[page - 1], '*');
  if (halves.size() < 2)
    throw TableError("Ticket_rewards page \"" + std::string(pages[page - 1]) + "\" has no part after \"*\"");
  return IntPart("Ticket_rewards", halves[1]);
}

// Yields at most one reward: page 1 of "1*2#5#10" gives Type 2, Id 5, Num 10. Empty text or a page
// beyond the last gives an empty list, while a reward without exactly three parts gives a list
// holding one null.
std::vector<BigMapReward> CompletePage(std::string_view text, std::int32_t page) {
  if (page < 1) throw TableError("picture page " + std::to_string(page) + " is below 1");
  std::vector<BigMapReward> out;
  if (text.empty()) return out;
  auto pages = engine::SplitKeepEmpty(text, '|');
  if (pages.size() < static_cast<std::size_t>(page)) return out;
  auto parts = engine::SplitKeepEmpty(pages[page - 1], '*');
  if (parts.size() < 2)
    throw TableError("Complete_rewards page \"" + std::string(pages[page - 1]) + "\" has no part after \"*\"");
  out.push_back(csvBigMapModel::CreateBaseRewardModel(parts[1]));
  return out;
}

// Leaves the model unchanged, so an error in the last of the three cells cannot leave a
// half-changed page behind.
PageChange ComputePage(const BigMapModel& model, std::int32_t page) {
  PageChange change;
  change.rowsAndColumns = ScalePage(model.Scale, page);
  change.tickets = TicketPage(model.Ticket_rewardsStr, page);
  change.complete = CompletePage(model.Complete_rewards, page);
  return change;
}

// Writes a page change into the row; scaleID is returned for the caller to store.
std::optional<std::int32_t> CommitPage(BigMapModel& model, PageChange& change) {
  std::optional<std::int32_t> pieces;
  if (change.rowsAndColumns) {
    model.RowsAndColumns = std::move(*change.rowsAndColumns);
    // Rows times columns, so 3 and 4 give 12 pieces. Both indexes exist because ScalePage refuses
    // a page with fewer than two numbers.
    pieces = engine::WrapMul(model.RowsAndColumns[0], model.RowsAndColumns[1]);
  }
  if (change.tickets) model.Ticket_rewards = *change.tickets;
  // The list is moved out, so a PageChange can be committed only once.
  model.Complete_rewardArr = std::move(change.complete);
  return pieces;
}

}  // namespace

// "0#12#1" is a main-line row: level 12 goes to both unlock fields and hasHalloween is true. "1#7"
// is an event row: 7 is the Number of its main-line level, not an Id. A kind other than 0 counts
// as an event and is stored as gameType 1.
csvBigMapModel::Unlock csvBigMapModel::HandleUnlockStr(std::string_view cell) {
  if (cell.empty()) throw TableError("Level_unlock is empty");
  auto parts = engine::SplitKeepEmpty(cell, '#');
  Unlock unlock;
  const std::int32_t kind = IntPart("Level_unlock", parts[0]);
  if (kind == 0) {
    if (parts.size() < 3) throw TableError("a main-line Level_unlock needs kind#level#flag");
    unlock.gameType = 0;
    unlock.Level_unlock = IntPart("Level_unlock", parts[1]);
    unlock.hasHalloween = IntPart("Level_unlock", parts[2]) != 0;
    unlock.Level_unlock2 = unlock.Level_unlock;
  } else {
    if (parts.size() < 2) throw TableError("an event Level_unlock needs kind#main-line number");
    unlock.gameType = 1;
    unlock.halloweenId = IntPart("Level_unlock", parts[1]);
    // Level_unlock keeps its 0 here, so the lookups by unlock level see an event row at level 0.
    unlock.Level_unlock2 = unlock.halloweenId;
  }
  return unlock;
}

void csvBigMapModel::HandleTicketCost(BigMapModel& model) { FourCardCounts("Ticket_cost", model.Ticket_cost, model.Ticket_costDic); }
void csvBigMapModel::HandleMarkExp(BigMapModel& model) { FourCardCounts("Mark_exp", model.Mark_exp, model.Mark_expDic); }
void csvBigMapModel::HandleMarkScore(BigMapModel& model) {
  FourCardCounts("Mark_score", model.Mark_score, model.Mark_scoreDic);
}

// "2#5#10" becomes Type 2, Id 5, Num 10. A wrong number of parts returns null, which callers keep
// in their lists, so readers must test each entry; a non-integer part throws instead.
BigMapReward csvBigMapModel::CreateBaseRewardModel(std::string_view text) {
  auto parts = engine::SplitKeepEmpty(text, '#');
  if (parts.size() != 3) return nullptr;
  return std::make_shared<const std::map<std::string, std::int32_t>>(std::map<std::string, std::int32_t>{
      {"Type", IntPart("reward", parts[0])}, {"Id", IntPart("reward", parts[1])}, {"Num", IntPart("reward", parts[2])}});
}

// Groups are split by "*", and in each the first "|" piece is the row number:
// "1|2#5#10|3#6#1*2|2#5#20" gives row 1 two rewards and row 2 one. A group with just a number gets
// an empty list.
void csvBigMapModel::HandleProgressRewardStr(BigMapModel& model) {
  if (model.Progress_rewards.empty()) throw TableError("Progress_rewards is empty");
  // Filled completely before the model is touched, so a bad later group leaves progress_rewardDic
  // as it was.
  engine::OrderedMap<std::int32_t, std::vector<BigMapReward>> parsed;
  for (auto group : engine::SplitKeepEmpty(model.Progress_rewards, '*')) {
    auto pieces = engine::SplitKeepEmpty(group, '|');
    const std::int32_t row = IntPart("Progress_rewards", pieces[0]);
    std::vector<BigMapReward> rewards;
    for (std::size_t i = 1; i < pieces.size(); ++i) rewards.push_back(CreateBaseRewardModel(pieces[i]));
    parsed.Set(row, std::move(rewards));
  }
  for (auto& [row, rewards] : parsed) model.progress_rewardDic.Set(row, rewards);
}

void csvBigMapModel::ReadFromCSV(const std::string& path) {
  // Tested before the marker below is set, so a call without a link does not use up the one load.
  TablePlayerLink* link = TablePlayerLink::Get();
  if (!link) throw TableError(path + ": no player state link is installed; the map table was not read");
  // The entry under key 0 doubles as the "already loaded" marker, since Add refuses a key that
  // exists. It stays when a later row fails, so another attempt needs Reset first.
  if (!name.Add(0, " "))
    throw TableError(path + ": the map table is already loaded (it loads once per run); nothing was read");

  ForEachTableRow(path, [link](const TableRow& row) {
    // Runs a parser of a composite cell and turns its reason-only error into a row failure that
    // names the column. An error that already has a path is passed on unchanged.
    auto guard = [&](std::string_view column, auto&& step) {
      try {
        return step();
      } catch (const TableError& e) {
        if (!e.path().empty()) throw;
        row.Fail(column, e.reason());
      }
    };
    auto model = std::make_shared<BigMapModel>();
    BigMapModel& m = *model;
    m.Id = row.Int("Id");
    m.Name = row.Text("Name");
    m.Number = row.Int("Number");
    m.Extra_cost = row.Int("Extra_cost");
    m.Server_Type = row.Int("Server_Type");
    m.Ball_Type = row.Int("Ball_Type");
    m.Picture_rewards = row.Int("Picture_rewards");
    m.Ticket_rewardsStr = row.Text("Ticket_rewards");
    m.Event_id = row.Int("Event_id");
    m.Switch = row.Int("Switch");
    m.Play_type = row.Int("Play_type");

    // A Picture_rewards of -1 keeps the row out of the name list, but the row still goes into
    // dict.
    const bool named = m.Picture_rewards != -1;
    // Id 0 fails here as well, because the marker already holds that key.
    if (named && name.Contains(m.Id)) row.Fail("Id", "the level id is already in the name list");

    m.Map_Type = row.Int("Map_Type");
    Unlock unlock = guard("Level_unlock", [&] { return HandleUnlockStr(row.Cell("Level_unlock")); });
    m.gameType = unlock.gameType;
    m.Level_unlock = unlock.Level_unlock;
    m.Level_unlock2 = unlock.Level_unlock2;
    m.hasHalloween = unlock.hasHalloween;
    m.halloweenId = unlock.halloweenId;
    std::shared_ptr<BigMapModel> mainLine;
    if (m.gameType == 1) {
      mainLine = GetModelWithNumber(m.halloweenId);  // only rows stored before this one count
      // An event row whose main-line level is not found still loads, just without a link. Both
      // checks below come before any write, so a refused row leaves no link behind.
      if (mainLine) {
        if (link->HasHalloweenLink(m.Id)) row.Fail("Id", "the event level is already in the player's event map");
        if (gameId_halloweenIdDic.Contains(mainLine->Id))
          row.Fail("Level_unlock", "the main-line level " + std::to_string(mainLine->Id) + " already has an event level");
      }
    }

    m.Ticket_cost = row.Text("Ticket_cost");
    guard("Ticket_cost", [&] { HandleTicketCost(m); });
    m.Opening_item = row.Text("Opening_item");
    m.Puzzlecard = row.IntAsFloat("Puzzlecard");
    m.Mark_exp = row.Text("Mark_exp");
    guard("Mark_exp", [&] { HandleMarkExp(m); });
    m.Mark_score = row.Text("Mark_score");
    guard("Mark_score", [&] { HandleMarkScore(m); });
    m.Scale = row.Text("Scale");
    m.Card_pos = row.IntList("Card_pos", '#');
    m.Progress_rewards = row.Text("Progress_rewards");
    guard("Progress_rewards", [&] { HandleProgressRewardStr(m); });
    m.Complete_rewards = row.Text("Complete_rewards");

    if (auto cell = row.OptionalCell("IconAnimationABPath")) m.IconAnimationABPath = std::string(*cell);
    // An empty cell keeps the default here and in the next column, while IconAnimationABPath above
    // takes even an empty text.
    if (auto cell = row.OptionalCell("AniPicCount"); cell && !cell->empty()) m.AniPicCount = row.IntOf("AniPicCount", *cell);
    if (auto cell = row.OptionalCell("IconAndSuoLueABPath"); cell && !cell->empty()) m.IconAndSuoLueABPath = std::string(*cell);

    // Parses page 1 without changing m, so a malformed page still stops the row ahead of the
    // writes below.
    PageChange page = guard("Scale", [&] { return ComputePage(m, 1); });

    // The whole row is read and checked: only now does it reach the containers and the player state.
    if (named) name.Add(m.Id, m.Name);
    // The two maps run in opposite directions: for event level 105 of main-line level 5, the
    // player link gets 105 to 5 and gameId_halloweenIdDic gets 5 to 105.
    if (mainLine) {
      link->AddHalloweenLink(m.Id, mainLine->Id);
      gameId_halloweenIdDic.Add(mainLine->Id, m.Id);
    }
    link->AddPageInfo(m.Id, 1);
    if (auto pieces = CommitPage(m, page)) scaleID.Set(m.Id, *pieces);
    // Holds the same object as dict, so later page changes show in both.
    if (m.Map_Type == 2 && m.Switch == 1) holidayArr.push_back(model);
    dict.Set(m.Id, model);
  });
}

// Changes only the rows, columns and piece count; ApplyPage also moves the ticket and completion
// rewards.
void csvBigMapModel::GetPicRowsAndColumns(const std::shared_ptr<BigMapModel>& model, std::int32_t page) {
  if (!model) return;
  auto numbers = ScalePage(model->Scale, page);
  if (!numbers) return;
  model->RowsAndColumns = std::move(*numbers);
  scaleID.Set(model->Id, engine::WrapMul(model->RowsAndColumns[0], model->RowsAndColumns[1]));
}

std::optional<std::vector<std::int32_t>> csvBigMapModel::GetPicRowsAndColumns(std::int32_t playId) {
  auto model = dict.Get(playId);
  if (!model) return std::nullopt;
  return model->RowsAndColumns;
}

// Parses the text passed in, not the model's own Complete_rewards. The list is assigned after
// parsing, so an error keeps the old one, while a page beyond the last empties it.
void csvBigMapModel::HandleCompleteRewardStr(const std::shared_ptr<BigMapModel>& model,
                                             std::string_view CompleteRewardsStr, std::int32_t page) {
  if (!model) return;
  model->Complete_rewardArr = CompletePage(CompleteRewardsStr, page);
}

// Beyond the last page the rows, piece count and ticket reward stay, but the completion list
// becomes empty.
void csvBigMapModel::ApplyPage(const std::shared_ptr<BigMapModel>& model, std::int32_t page) {
  if (!model) return;
  PageChange change = ComputePage(*model, page);
  if (auto pieces = CommitPage(*model, change)) scaleID.Set(model->Id, *pieces);
}

std::shared_ptr<BigMapModel> csvBigMapModel::GetBigMapDataWithUnlockLevel(std::int32_t unlockLevel) {
  for (const auto& [id, model] : dict)
    if (model->Level_unlock == unlockLevel) return model;
  return nullptr;
}

std::shared_ptr<BigMapModel> csvBigMapModel::GetModelWithNumber(std::int32_t number) {
  for (const auto& [id, model] : dict)
    if (model->Number == number) return model;
  return nullptr;
}

// Needs a row that unlocks at exactly this level, otherwise -1; GetLastOpenGameId falls back to
// lower levels.
std::int32_t csvBigMapModel::GetLastOpenGameId2(std::int32_t playerLevel) {
  auto model = GetBigMapDataWithUnlockLevel(playerLevel);
  return model ? model->Id : -1;
}

// With unlock levels 1, 5 and 9 held by ids 10, 20 and 30, player level 7 gives id 20.
std::int32_t csvBigMapModel::GetLastOpenGameId(std::int32_t playerLevel) {
  // Walking down one level at a time from a level the server sets can take billions of steps; only
  // the table's own unlock levels can match, so walk those, each with its first row in table order.
  std::map<std::int32_t, std::int32_t> firstIdAtLevel;
  // try_emplace keeps the first id seen at a level and ignores later rows of that level.
  for (const auto& [id, model] : dict) firstIdAtLevel.try_emplace(model->Level_unlock, model->Id);
  // upper_bound finds the first level above the player's, so stepping back before reading starts
  // at the highest level not above it, an equal one included.
  for (auto it = firstIdAtLevel.upper_bound(playerLevel); it != firstIdAtLevel.begin();) {
    --it;
    // A level whose first id is 0 or below is passed over for the next lower one.
    if (it->second > 0) return it->second;
  }
  return -1;
}

// Needs both the hasHalloween flag and a link recorded while loading; with either one absent the
// result is null.
std::shared_ptr<BigMapModel> csvBigMapModel::GetNearestActiveModelWithMainLineModel(
    const std::shared_ptr<BigMapModel>& mainLineModel) {
  if (!mainLineModel || !mainLineModel->hasHalloween) return nullptr;
  const std::int32_t* eventId = gameId_halloweenIdDic.Find(mainLineModel->Id);
  if (!eventId) return nullptr;
  return dict.Get(*eventId);
}

// Tries the player's last open level, then the levels with the Id one below and one above: for 12
// the order is 12, 11, 13. Neighbours go by Id, not by table position, and an Id without a row
// simply yields no event.
std::shared_ptr<BigMapModel> csvBigMapModel::GetNearestActiveModel() {
  const TablePlayerLink* link = TablePlayerLink::Get();
  if (!link) return nullptr;
  auto centre = dict.Get(GetLastOpenGameId(link->Level()));
  if (!centre) return nullptr;
  if (auto event = GetNearestActiveModelWithMainLineModel(centre)) return event;
  for (std::int32_t neighbour : {engine::WrapSub(centre->Id, 1), engine::WrapAdd(centre->Id, 1)}) {
    if (auto event = GetNearestActiveModelWithMainLineModel(dict.Get(neighbour))) return event;
  }
  return nullptr;
}

// The returned copy can hold null entries, left by rewards that did not have three parts.
std::optional<std::vector<BigMapReward>> csvBigMapModel::GetRowProgressRewardArr(std::int32_t gameId, std::int32_t row) {
  auto model = dict.Get(gameId);
  if (!model) return std::nullopt;
  const auto* rewards = model->progress_rewardDic.Find(row);
  if (!rewards) return std::nullopt;
  return *rewards;
}

std::optional<std::vector<BigMapReward>> csvBigMapModel::GetCompleteRewardArr(std::int32_t gameId) {
  auto model = dict.Get(gameId);
  if (!model) return std::nullopt;
  return model->Complete_rewardArr;
}

std::int32_t csvBigMapModel::GetEvent_id(std::int32_t id) {
  auto model = dict.Get(id);
  return model ? model->Event_id : -1;
}

std::optional<std::vector<std::int32_t>> csvBigMapModel::GetCard_pos(std::int32_t id) {
  auto model = dict.Get(id);
  if (!model) return std::nullopt;
  return model->Card_pos;
}

// Piece count of the page applied last, or -1 when no page of Scale was ever stored for the level.
std::int32_t csvBigMapModel::Getcard_sum(std::int32_t gameid) {
  const std::int32_t* pieces = scaleID.Find(gameid);
  return pieces ? *pieces : -1;
}

// Clearing name also removes the load marker, which lets ReadFromCSV run again. Links and pages
// already handed to TablePlayerLink are not undone here.
void csvBigMapModel::Reset() {
  dict.Clear();
  name.Clear();
  scaleID.Clear();
  holidayArr.clear();
  gameId_halloweenIdDic.Clear();
}

}  // namespace bingo
