/*
 * Decodes the session requests of a hall client, applies them to the stored account and sends the
 * replies. The dispatcher at the end picks a handler by message number and leaves unknown numbers
 * to the game rooms. A handler first reads its whole body through a bounds-checked reader, then
 * checks the values, loads a copy of the account, changes it and saves it before it replies. A
 * body that is too short therefore throws before anything has been changed. The account number in
 * the request is the login state of the connection: 0 means not logged in, and a successful login
 * sets it.
 */
#include "devserver/HallRequests.h"
#include "devserver/UserInfoReply.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "devserver/AccountRecord.h"
#include "devserver/HallServer.h"
#include "sdk/DevelopmentCredential.h"

namespace devserver {

namespace {

using bingo::PackCommand;

// Both length limits count bytes, so a name with characters outside ASCII may hold fewer than 64
// of them.
constexpr size_t kMaxNameBytes = 64;
constexpr size_t kMaxPlacementBytes = 64;
constexpr int32_t kMaxCompensation = 1'000'000;

// Reads a request body within the bytes that arrived: the codec reads zeros past them, which would
// turn a cut-off request into a valid-looking one.
class Body {
 public:
  // Keeps a reference to the package and moves the package's own read position; there is no second
  // cursor, so the package must outlive the reader.
  explicit Body(bingo::Package& pack) : pack_(pack) {}

  int32_t Int() {
    Need(4);
    return pack_.ReadInt();
  }
  int16_t Short() {
    Need(2);
    return pack_.ReadShort();
  }
  std::string String() {
    Need(2);
    // Peeks at the length prefix and puts the position back, because ReadString reads the prefix
    // again itself. A string of 5 bytes needs 7 in all; with 6 left the request is rejected, not
    // padded with zeros.
    int at = pack_.m_iPosition;
    uint16_t count = pack_.ReadUShort();
    pack_.m_iPosition = at;
    Need(2 + size_t{count});
    return pack_.ReadString();
  }
  size_t Left() const {
    int left = pack_.m_Buffer.GetDataCount() - pack_.m_iPosition;
    // A position beyond the data gives 0. Cast directly, the negative difference would become a
    // huge size and pass each check in Need.
    return left > 0 ? static_cast<size_t>(left) : 0;
  }
  // Bytes after the last field are logged and otherwise ignored.
  void End(const HallRequest& r) const {
    if (Left() > 0)
      r.Log("connection " + std::to_string(r.connection) + ": " + std::to_string(Left()) + " bytes after the body of " +
            bingo::PackCommandText(pack_.mid) + ", ignored");
  }

 private:
  void Need(size_t n) const {
    // Not caught in the handlers, so it leaves HandleHallRequest and ends the request without a
    // reply from here.
    if (Left() < n) throw std::runtime_error("body too short");
  }
  bingo::Package& pack_;
};

std::string Conn(const HallRequest& r) { return "connection " + std::to_string(r.connection) + ": "; }

// Adds within [0, the type's maximum].
template <typename T>
T AddClamped(T value, int64_t delta) {
  // The sum is formed in 64 bits, so adding two 32-bit values cannot overflow before the clamp. An
  // int16_t of 3 plus 40000 becomes 32767, and 0 minus 1 stays 0.
  int64_t sum = static_cast<int64_t>(value) + delta;
  return static_cast<T>(std::clamp<int64_t>(sum, 0, std::numeric_limits<T>::max()));
}

// The account of this connection, or a 400 "not logged in" and nothing.
std::optional<Account> Current(const HallRequest& r) {
  if (r.pid == 0) {
    r.Error("not logged in");
    return std::nullopt;
  }
  // The result is a copy of the stored account; changes to it are lost unless Store is called.
  // When nothing is returned the error reply has already gone out, so callers just return.
  auto account = r.server.Accounts().Find(r.pid);
  if (!account) r.Error("account store unavailable");
  return account;
}

// Sends the error reply itself on failure. Callers must then stop, or the client would get a
// second reply that reports values which were not saved.
bool Store(const HallRequest& r, const Account& account) {
  if (r.server.Accounts().Save(account)) return true;
  r.Error("account store unavailable");
  return false;
}

void WriteRecord(const HallRequest& r, bingo::Package& reply, const Account& account) {
  // The address is fetched anew for each record, so a lobby change by a control line takes effect
  // without a new login.
  auto [host, port] = r.server.LobbyAddress();
  WriteAccountRecord(reply, account, host, port);
}

// --- 100 -> 101 ---------------------------------------------------------------------------------------

// Body: i32 kind; kind 1: str id, str name; kind 0: str guest id; then str platform; kind 1 then str
// credential. Neither the guest id nor the credential is ever logged.
void ReplyLogin(HallRequest& r, bingo::Package& pack) {
  Body body(pack);
  int32_t kind = body.Int();
  std::string id, name, credential;
  id = body.String();
  if (kind == 1) name = body.String();
  // Not used further, but it has to be read so that the position reaches the credential behind it.
  std::string platform = body.String();
  // A body that ends after the platform is allowed: the credential stays empty and is refused
  // below with its own message, not as a short body.
  if (kind == 1 && body.Left() > 0) credential = body.String();
  body.End(r);
  // A kind other than 0 or 1 is read with the guest layout and refused here, before the store is
  // touched. A guest has no name field, so its name is empty and passes the length test.
  if ((kind != 0 && kind != 1) || !IsLoginId(id) || name.size() > kMaxNameBytes) {
    r.Log(Conn(r) + "login refused (malformed id)");
    r.Error("invalid account");
    return;
  }
  if (kind == 1 && !sdk::IsDevelopmentCredential(id, credential)) {
    r.Log(Conn(r) + "login refused (credential " + (credential.empty() ? "missing" : "not accepted") + ")");
    r.Error("credential refused");
    return;
  }
  bool created = false;
  // A guest passes an empty name. `created` serves only the log line below.
  auto account = r.server.Accounts().FindOrCreate(kind, id, name, &created);
  if (!account) {
    r.Error("account store unavailable");
    return;
  }
  // A social or Apple login brings the profile's name; an empty one keeps the stored name.
  if (kind == 1 && !name.empty() && account->name != name) {
    account->name = name;
    if (!Store(r, *account)) return;
  }
  // Set only after the checks and any save have succeeded; a refused login leaves the connection's
  // earlier state as it was.
  r.pid = account->pid;
  r.Log(Conn(r) + "login " + (kind == 1 ? "social" : "guest") + " pid " + std::to_string(r.pid) +
        (created ? " (new)" : ""));
  bingo::Package reply(PackCommand::SC_Login_Ret);
  WriteRecord(r, reply, *account);
  r.reply(reply);
}

// --- 152 -> 153 ---------------------------------------------------------------------------------------

// Body: str id, str name, str credential. Binds the id to the account logged in on this connection.
void ReplyBinding(HallRequest& r, bingo::Package& pack) {
  Body body(pack);
  std::string id = body.String();
  std::string name = body.String();
  // A missing credential is read as empty, so it is refused by the credential check and not as a
  // short body.
  std::string credential = body.Left() > 0 ? body.String() : std::string();
  body.End(r);
  if (!IsLoginId(id) || name.size() > kMaxNameBytes) {
    r.Log(Conn(r) + "binding refused (malformed id)");
    r.Error("invalid account");
    return;
  }
  if (!sdk::IsDevelopmentCredential(id, credential)) {
    r.Log(Conn(r) + "binding refused (credential " + (credential.empty() ? "missing" : "not accepted") + ")");
    r.Error("credential refused");
    return;
  }
  // Comes after the id and credential checks, so a connection that is not logged in still gets
  // those refusals first.
  auto account = Current(r);
  if (!account) return;
  // Three outcomes follow: no value when the store failed, another owner when the id already
  // belongs to a different account, or this account as owner, with `added` telling a new binding
  // from a repeated one.
  auto binding = r.server.Accounts().BindLogin(account->pid, 1, id);
  if (!binding) {
    r.Error("account store unavailable");
    return;
  }
  bingo::Package reply(PackCommand::SC_TouristFBLogin_Ret);
  if (binding->owner != account->pid) {
    auto other = r.server.Accounts().Find(binding->owner);
    r.Log(Conn(r) + "binding of pid " + std::to_string(account->pid) + " refused: the id logs into pid " +
          std::to_string(binding->owner));
    // Refusal layout: a 0 byte, an empty string, then the name of the account that holds the id,
    // or an empty name if that account cannot be loaded. Success writes a 1 byte and the full
    // record, so the client must read the byte first.
    reply.Write(uint8_t{0});
    reply.Write(std::string());
    reply.Write(other ? other->name : std::string());
    r.reply(reply);
    return;
  }
  // A new binding takes the profile's name and avatar id; a repeated one changes nothing.
  bool fresh = binding->added;
  if (fresh) {
    // An empty profile name keeps the stored one, while the id is always taken as the avatar id of
    // a new binding.
    if (!name.empty()) account->name = name;
    account->iconFBId = id;
    if (!Store(r, *account)) return;
  }
  r.Log(Conn(r) + "binding of pid " + std::to_string(account->pid) + (fresh ? " added" : " already there"));
  reply.Write(uint8_t{1});
  WriteRecord(r, reply, *account);
  r.reply(reply);
}

// --- 140 -> 141 ---------------------------------------------------------------------------------------

void ReplyCompensate(HallRequest& r, bingo::Package& pack) {
  Body body(pack);
  int32_t amount = body.Int();
  body.End(r);
  auto account = Current(r);
  if (!account) return;
  // A negative or oversized figure gets an error reply. Zero is allowed and goes through the same
  // steps as any other amount.
  if (amount < 0 || amount > kMaxCompensation) {
    r.Log(Conn(r) + "compensation of " + std::to_string(amount) + " refused");
    r.Error("invalid amount");
    return;
  }
  // The client's figure comes from a preference the user can edit: only the cost of purchases the
  // rooms recorded as unsettled is paid back, and it leaves the record once the tickets are stored.
  int32_t refund = r.server.GameRooms().Refundable(account->pid, amount);
  // Limits the refund to what still fits in the ticket field. With 2147483600 tickets only 47 more
  // fit, so a refund of 100 becomes 47. The subtraction is done in 64 bits so that it cannot
  // overflow itself.
  refund = static_cast<int32_t>(std::min<int64_t>(refund, std::numeric_limits<int32_t>::max() - int64_t{account->ticket}));
  account->ticket += refund;
  if (!Store(r, *account)) return;
  // Must follow the successful save. Settling first would lose the refund if the save failed; in
  // this order a failed save leaves the purchases open for another request. The capped figure is
  // reported, matching what was really paid.
  r.server.GameRooms().Refunded(account->pid, refund);
  r.Log(Conn(r) + "compensation of " + std::to_string(amount) + ": " + std::to_string(refund) + " refunded, ticket " +
        std::to_string(account->ticket));
  bingo::Package reply(PackCommand::SC_UserCompensate_Ret);
  reply.Write(account->ticket);
  r.reply(reply);
}

// --- 5 -> 6 -------------------------------------------------------------------------------------------

// Changes experience, tickets and every item count; answered only while test edits are allowed.
void ReplyTestEdit(HallRequest& r, bingo::Package& pack) {
  Body body(pack);
  int32_t exp = body.Int();
  int32_t ticket = body.Int();
  int32_t item = body.Int();
  body.End(r);
  // Tested after the body is read, so a short body is still an error while test edits are off. A
  // refusal is only logged: the client gets no reply, not even an error.
  if (!r.server.Controls().AllowTestEdit()) {
    r.Log(Conn(r) + "test edit refused: test edits are off");
    return;
  }
  auto account = Current(r);
  if (!account) return;
  account->exp = AddClamped(account->exp, exp);
  account->ticket = AddClamped(account->ticket, ticket);
  // The one item figure is added to each stored item, and each count is clamped on its own between
  // 0 and 32767.
  for (auto& entry : account->items) entry.second = AddClamped(entry.second, item);
  if (!Store(r, *account)) return;
  r.Log(Conn(r) + "test edit: exp " + std::to_string(exp) + ", ticket " + std::to_string(ticket) + ", items " +
        std::to_string(item));
  bingo::Package reply(PackCommand::SC_TestEdit_Ret);
  // The level goes out as stored; added experience does not raise it here. Level, item ids and
  // item counts are 16 bits in the account but are widened, because this reply carries 32-bit
  // fields throughout.
  reply.Write(static_cast<int32_t>(account->level));
  reply.Write(account->exp);
  reply.Write(account->ticket);
  reply.Write(static_cast<int32_t>(account->items.size()));
  for (const auto& [id, count] : account->items) {
    reply.Write(static_cast<int32_t>(id));
    reply.Write(static_cast<int32_t>(count));
  }
  r.reply(reply);
}

// --- 138 -> 139 ---------------------------------------------------------------------------------------

void ReplyChallengeProgress(HallRequest& r, bingo::Package& pack) {
  // The request has no fields. The reader is made only so that stray bytes get logged.
  Body(pack).End(r);
  auto account = Current(r);
  if (!account) return;
  bingo::Package reply(PackCommand::SC_GetChangleProgress_Ret);
  reply.Write(account->challengeProgress);
  r.reply(reply);
}

// --- 273 -> 274 ---------------------------------------------------------------------------------------

std::string Placement(Body& body) {
  std::string placement = body.String();
  // Thrown like a short body, so the request ends here without an error reply and before the text
  // is logged or sent back.
  if (placement.size() > kMaxPlacementBytes) throw std::runtime_error("placement longer than 64 bytes");
  return placement;
}

void ReplyRewardInfo(HallRequest& r, bingo::Package& pack) {
  Body body(pack);
  std::string placement = Placement(body);
  body.End(r);
  // Needs no login, as the table is shared by the whole server. A placement that is not in it is
  // answered with 0 tickets and 0 items, not with an error.
  Reward reward = r.server.Controls().RewardFor(placement);
  r.Log(Conn(r) + "reward of " + placement + ": " + std::to_string(reward.tickets) + " tickets, " +
        std::to_string(reward.items) + " items");
  bingo::Package reply(PackCommand::SC_VideoRewardWillGetInfo_Ret);
  reply.Write(placement);
  reply.Write(reward.tickets);
  reply.Write(reward.items);
  r.reply(reply);
}

// --- 275 -> 276 ---------------------------------------------------------------------------------------

// One ad of the placement's kind is used: a rewarded video for "Reward_" placements, an interstitial
// otherwise. Counts never go below 0.
void ReplyShowAd(HallRequest& r, bingo::Package& pack) {
  Body body(pack);
  std::string placement = Placement(body);
  body.End(r);
  auto account = Current(r);
  if (!account) return;
  // A reference into the account copy, so the subtraction below lands in the record that is saved.
  // The prefix test is case-sensitive. From the default counts 3, 10 and 0, "Reward_main" leaves
  // 3, 9 and 0, and a name without the prefix leaves 2, 10 and 0.
  int16_t& count = placement.starts_with("Reward_") ? account->adTuning[1] : account->adTuning[0];
  count = AddClamped(count, -1);
  if (!Store(r, *account)) return;
  r.Log(Conn(r) + "ad shown at " + placement + ": left " + std::to_string(account->adTuning[0]) + ", " +
        std::to_string(account->adTuning[1]) + ", " + std::to_string(account->adTuning[2]));
  bingo::Package reply(PackCommand::SC_ShowAdAndReduceTimes_Ret);
  // The third count is reported but not lowered by this request.
  for (int i = 0; i < 3; ++i) reply.Write(account->adTuning[static_cast<size_t>(i)]);
  r.reply(reply);
}

// --- Accepted and logged, no reply yet ----------------------------------------------------------------

void Accepted(const HallRequest& r, const bingo::Package& pack, const std::string& fields) {
  r.Log(Conn(r) + bingo::PackCommandText(pack.mid) + " accepted" + (fields.empty() ? "" : " (" + fields + ")"));
}

void AcceptSubmitData(HallRequest& r, bingo::Package& pack) {
  Body body(pack);
  std::string fields = "game " + std::to_string(body.Int());
  for (int i = 0; i < 7; ++i) {
    fields += ' ';
    // After the 32-bit game number come five 16-bit values and then two of 32 bits, 22 bytes in
    // all. Changing the bound of 5 would shift the fields that follow.
    fields += std::to_string(i < 5 ? int32_t{body.Short()} : body.Int());
  }
  body.End(r);
  Accepted(r, pack, fields);
  // The client's figures are logged but not handed on; the rooms receive just the request context.
  r.server.GameRooms().LatestSettlement(r);
}

// Joins the game's room; 111 with the account's pieces of the game's picture.
void ReplyPlayInformation(HallRequest& r, bingo::Package& pack) {
  Body body(pack);
  int32_t game = body.Int();
  body.End(r);
  r.server.GameRooms().PlayInformation(r, game);
}

void ReplyGetUserInfo(HallRequest& r, bingo::Package& pack) {
  Body(pack).End(r);
  auto account = Current(r);
  if (!account) return;
  bingo::Package reply(PackCommand::SC_GetUserInfo_Ret);
  WriteUserInfoReply(reply, *account);
  r.reply(reply);
}

// Joins the game's room and buys cards there: 131 then 509, or 400.
void ReplyChooseCard(HallRequest& r, bingo::Package& pack) {
  Body body(pack);
  int32_t game = body.Int();
  int32_t cards = body.Int();
  int32_t bet = body.Int();
  // The three numbers are complete at this point, so a cut-off request cannot reach the rooms as a
  // purchase with zeros in it.
  body.End(r);
  r.server.GameRooms().ChooseCard(r, game, cards, bet);
}

void AcceptRankList(HallRequest& r, bingo::Package& pack) {
  Body(pack).End(r);
  Accepted(r, pack, "");
}

void AcceptHalloweenProgress(HallRequest& r, bingo::Package& pack) {
  Body body(pack);
  std::string fields = "event " + std::to_string(body.Int());
  body.End(r);
  Accepted(r, pack, fields);
}

// The test panel's request 7: an empty body, no reply.
void AcceptTestOpen(HallRequest& r, bingo::Package& pack) {
  Body(pack).End(r);
  Accepted(r, pack, "");
}

void AcceptVideoReward(HallRequest& r, bingo::Package& pack) {
  Body body(pack);
  std::string fields = "placement " + Placement(body);
  body.End(r);
  Accepted(r, pack, fields);
}

}  // namespace

void HallRequest::Log(const std::string& line) const { server.Log(line); }

// Sends the reply but does not end the handler; the caller has to return by itself.
void HallRequest::Error(const std::string& text) const {
  bingo::Package pack(PackCommand::SC_Error_Ret);
  pack.Write(text);
  reply(pack);
}

// Accepts 1 to 128 ASCII letters, digits, '-', '_' and '.'. The ranges are compared directly, so
// the locale has no influence and bytes above 127 are refused. "guest-01.a" passes, "a b" does
// not.
bool IsLoginId(const std::string& id) {
  if (id.empty() || id.size() > 128) return false;
  for (char c : id) {
    bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_' || c == '.';
    if (!ok) return false;
  }
  return true;
}

// True means that the number was recognised, not that the request succeeded or was answered:
// refusals and requests that are merely logged return true as well.
bool HandleHallRequest(HallRequest& r, bingo::Package& pack) {
  switch (static_cast<PackCommand>(pack.mid)) {
    case PackCommand::CS_Login: ReplyLogin(r, pack); return true;
    case PackCommand::CS_TouristFBLogin: ReplyBinding(r, pack); return true;
    case PackCommand::CS_UserCompensate: ReplyCompensate(r, pack); return true;
    case PackCommand::CS_TestEdit: ReplyTestEdit(r, pack); return true;
    case PackCommand::CS_GetChangleProgress: ReplyChallengeProgress(r, pack); return true;
    case PackCommand::CS_VideoRewardWillGetInfo: ReplyRewardInfo(r, pack); return true;
    case PackCommand::CS_ShowAdAndReduceTimes: ReplyShowAd(r, pack); return true;
    case PackCommand::CS_SubmitDataForJieSuan: AcceptSubmitData(r, pack); return true;
    case PackCommand::CS_GetPlayInfomation: ReplyPlayInformation(r, pack); return true;
    case PackCommand::CS_GetUserInfo: ReplyGetUserInfo(r, pack); return true;
    case PackCommand::CS_UserChooseCard: ReplyChooseCard(r, pack); return true;
    // Handled as a request from the client, although the name ends like that of a reply.
    case PackCommand::CS_RankInfo_Ret: AcceptRankList(r, pack); return true;
    case PackCommand::CS_GetHalloweenProgress: AcceptHalloweenProgress(r, pack); return true;
    case PackCommand::CS_GetVideoReward: AcceptVideoReward(r, pack); return true;
    case PackCommand::CS_TestOpenWSJ: AcceptTestOpen(r, pack); return true;
    // The rooms decide about the remaining numbers, and their result becomes the answer to whether
    // the request was known.
    default: return r.server.GameRooms().Handle(r, pack);
  }
}

}  // namespace devserver
