// The pop-up queue: order by type, what is on screen under the background, the failure of a missing
// template, and the hand-on of a rank-award message to the window that was just created.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/media/Audio.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UiImage.h"
#include "hall_ui/MidCanvasControl.h"
#include "network/NetLobby.h"
#include "network/PackCommand.h"
#include "network/UiHooks.h"
#include "resources/ABManager.h"
#include "support/HallUiWorld.h"

namespace {

using bingo::ABName;
using bingo::MidCanvasControl;

// Serves as a key rather than a file on disk: SetUp registers an in-memory bundle under this path,
// and entries queued with the same path find it there.
constexpr const char* kWins = "UI/Test/wins.respak";

// One scripted step of a case. Only Add reads the fields after kind, so the other steps can be
// written as Op{Op::Stop} and leave the defaults unused.
struct Op {
  enum Kind { Add, Show, Close, DestroyAll, Stop } kind;
  std::string name = {};  // template name; "local" queues a local action; "missing"/"nofile" fail
  // Lower numbers go first: an entry of type 1 is placed ahead of waiting entries of type 3.
  int type = 3;
  // Puts the entry ahead of waiting ones of its own type, but not ahead of a lower type.
  bool first = false;
  // Chooses the background's alpha while the entry shows: kDimAlpha when true, 0 when false.
  bool dim = true;
};

Op Add(std::string name, int type = 3, bool first = false, bool dim = true) {
  return Op{Op::Add, std::move(name), type, first, dim};
}
const Op kShow{Op::Show};
const Op kClose{Op::Close};

struct QueueCase {
  // Also becomes the suffix of the test's name, so it must be unique and hold only characters
  // gtest accepts there.
  std::string label;
  std::vector<Op> ops;
  // The window under the background after each Show/Close/DestroyAll ("" when none).
  std::vector<std::string> seen;
  // State after the last step. The entry on screen is still in the queue and stays its head until
  // it is closed.
  std::vector<std::string> queue;  // prefab names, head first
  bool bgActive;
  float alpha;  // the background's alpha; -1 when not checked
  // Click sounds over the whole case. Each entry the queue tries to show adds one, even if its
  // window can't be loaded: "missing", "nofile" and then "B" give 3. A close that finds nothing
  // left to show adds none.
  int clicks;
};

class PopUpQueueTest : public testsupport::HallUiWorld, public ::testing::WithParamInterface<QueueCase> {
 protected:
  void SetUp() override {
    HallUiWorld::SetUp();
    mid = MakeMidCanvas();
    testsupport::BundleBuilder wins("wins");
    // "missing" must stay out of this list: its case needs a bundle that is found but lacks the
    // template.
    for (const char* name : {"A", "B", "C", "G"}) wins.AddTemplate(name, nlohmann::json{{"name", name}});
    bingo::ABManager::SaveAddMoreAB(kWins, engine::Bundle::OpenBytes(wins.Bytes(), "wins"));
  }

  void Apply(const Op& op) {
    switch (op.kind) {
      case Op::Add:
        // A local entry has no template to clone. Its action builds the child and activates the
        // background itself, which is what the "local" case checks.
        if (op.name == "local") {
          mid->AddPush(ABName::None, "local", "local", 0, nullptr, [this] {
            auto bg = mid->GetBlackBg();
            engine::SceneObject::Create("local", bg.Get());
            bg->SetActive(true);
          }, op.first, op.dim, op.type, true);
        } else {
          // The two failures differ here: "nofile" names a path with no bundle behind it, while
          // "missing" keeps kWins and fails on the template inside it.
          std::string path = op.name == "nofile" ? "UI/Nothing/nothing.respak" : kWins;
          mid->AddPush(ABName::None, path, op.name, 0, nullptr, nullptr, op.first, op.dim, op.type, true);
        }
        // Adding runs no frame and records nothing, so consecutive Adds queue within one frame and
        // seen holds entries for showing and closing steps only.
        return;
      case Op::Show: mid->ShowPush(); break;
      case Op::Close: mid->CloseAndShowNext(); break;
      case Op::DestroyAll: mid->DestroyAllAndHidden(); break;
      case Op::Stop: mid->Stop(); break;
    }
    engine::Runtime::RunFrames(1);  // destroys take effect at the end of the frame
    // Stop is left out of the record, so a case with Show, Stop and Close expects two entries in
    // seen, not three.
    if (op.kind != Op::Stop) seen.push_back(OnScreen());
  }

  std::string OnScreen() const { return WindowsOnScreen(*mid); }

  std::vector<std::string> Queue() const {
    std::vector<std::string> out;
    for (const auto& model : mid->pushPrefabArr) out.push_back(model->prefabName);
    return out;
  }

  int Clicks() const {
    int n = 0;
    for (const auto& record : engine::Audio::PlayLog())
      if (record.clip == "Audio/Hall/Click_effect") ++n;
    return n;
  }

  MidCanvasControl* mid = nullptr;
  std::vector<std::string> seen;
};

TEST_P(PopUpQueueTest, ShowsTheHeadInOrder) {
  const QueueCase& c = GetParam();
  for (const Op& op : c.ops) Apply(op);
  EXPECT_EQ(seen, c.seen);
  EXPECT_EQ(Queue(), c.queue);
  EXPECT_EQ(mid->blackBg->ActiveSelf(), c.bgActive);
  // A negative alpha skips the check; the cases that end with the background hidden use it.
  if (c.alpha >= 0) {
    EXPECT_FLOAT_EQ(mid->blackBg->Get<engine::Image>()->Alpha(), c.alpha);
  }
  EXPECT_EQ(Clicks(), c.clicks);
}

const float kDim = MidCanvasControl::kDimAlpha;

// Worked example, LowerTypeWhileShowingWaitsAndOldNeverReturns: A and B (type 3) are queued and A
// is shown. G (type 1) then arrives but doesn't replace A; it only moves ahead of B. The three
// closes therefore show G, then B, then nothing, and A never comes back. In
// InsertToFirstKeepsTypeOrder, C is inserted first yet lands between A (type 1) and B (type 3).
// DestroyAll differs from Close in that it clears the screen but keeps the entry, so the next Show
// brings A up again.
INSTANTIATE_TEST_SUITE_P(
    Cases, PopUpQueueTest,
    ::testing::Values(
        QueueCase{"IdleShowDimmed", {Add("A"), kShow}, {"A"}, {"A"}, true, kDim, 1},
        QueueCase{"IdleShowClear", {Add("A", 3, false, false), kShow}, {"A"}, {"A"}, true, 0.0f, 1},
        QueueCase{"LowerTypeFirstBeforeShow", {Add("A", 3), Add("G", 1), kShow}, {"G"}, {"G", "A"}, true, kDim, 1},
        QueueCase{"EqualTypesInQueueingOrder",
                  {Add("A"), Add("B"), Add("C"), kShow, kClose, kClose, kClose},
                  {"A", "B", "C", ""}, {}, false, -1, 3},
        QueueCase{"LowerTypeWhileShowingWaitsAndOldNeverReturns",
                  {Add("A", 3), Add("B", 3), kShow, Add("G", 1), kClose, kClose, kClose},
                  {"A", "G", "B", ""}, {}, false, -1, 3},
        QueueCase{"InsertToFirstWhileShowing", {Add("A"), Add("B"), kShow, Add("C", 3, true), kClose},
                  {"A", "C"}, {"C", "B"}, true, kDim, 2},
        QueueCase{"InsertToFirstWhileWaiting", {Add("A"), Add("B"), Add("C", 3, true), kShow},
                  {"C"}, {"C", "A", "B"}, true, kDim, 1},
        QueueCase{"InsertToFirstKeepsTypeOrder", {Add("A", 1), Add("B", 3), Add("C", 3, true), kShow},
                  {"A"}, {"A", "C", "B"}, true, kDim, 1},
        QueueCase{"DestroyAllThenShowPushShowsTheHeadAgain",
                  {Add("A"), kShow, Op{Op::DestroyAll}, kShow}, {"A", "", "A"}, {"A"}, true, kDim, 2},
        QueueCase{"MissingTemplateAlone", {Add("missing"), kShow}, {""}, {}, false, -1, 1},
        QueueCase{"MissingBundleFileAlone", {Add("nofile"), kShow}, {""}, {}, false, -1, 1},
        QueueCase{"MissingTemplateThenAnother", {Add("missing"), Add("nofile"), Add("B"), kShow},
                  {"B"}, {"B"}, true, kDim, 3},
        QueueCase{"LocalActionActivatesTheBackground", {Add("local", 3, false, false), kShow},
                  {"local"}, {"local"}, true, 0.0f, 1},
        QueueCase{"StopWhileShowingThenClose", {Add("A"), Add("B"), kShow, Op{Op::Stop}, kClose},
                  {"A", ""}, {}, false, -1, 1}),
    [](const auto& info) { return info.param.label; });


// Starts with a layer and no bundles; each test registers what it needs, so a load fails unless
// the test has prepared it.
class PopUpLayerTest : public testsupport::HallUiWorld {
 protected:
  void SetUp() override {
    HallUiWorld::SetUp();
    mid = MakeMidCanvas();
  }
  MidCanvasControl* mid = nullptr;
};

TEST_F(PopUpLayerTest, ClickPlaysOnChannelOneAndTheHooksReachTheLayer) {
  testsupport::BundleBuilder wins("wins");
  wins.AddTemplate("A", nlohmann::json{{"name", "A"}});
  bingo::ABManager::SaveAddMoreAB(kWins, engine::Bundle::OpenBytes(wins.Bytes(), "wins"));

  bingo::UiHooks::AddPush(0, kWins, "A", 0, nullptr, nullptr, false, true, 3, true);
  EXPECT_EQ(bingo::UiHooks::PushCount(), 1);
  // Queueing alone shows nothing; the background comes up only with ShowPush.
  EXPECT_FALSE(bingo::UiHooks::BlackBgActive());
  bingo::UiHooks::ShowPush();
  EXPECT_TRUE(bingo::UiHooks::BlackBgActive());
  EXPECT_EQ(bingo::UiHooks::GetBlackBg(), mid->blackBg);
  // Asserted rather than expected, because the next line dereferences the clip.
  ASSERT_TRUE(Channel(1)->clip);
  EXPECT_EQ(Channel(1)->clip->name, "Audio/Hall/Click_effect");
  EXPECT_TRUE(Channel(1)->IsPlaying());
  for (int other : {0, 2, 3}) EXPECT_FALSE(Channel(other)->IsPlaying()) << other;

  // Once the layer is gone its hooks are empty again: calls log and do nothing.
  engine::Destroy(&mid->Object());
  engine::Runtime::RunFrames(1);
  // With no layer registered the count falls back to 0.
  EXPECT_EQ(bingo::UiHooks::PushCount(), 0);
  bingo::UiHooks::ShowPush();
  EXPECT_TRUE(log.Contains("UiHooks: nothing registered for ShowPush"));
}

TEST_F(PopUpLayerTest, SecondLayerDestroysItselfAndTheFirstSurvivesSceneLoads) {
  auto* first = mid;
  auto* second = MakeMidCanvas();
  // The second layer's destruction takes effect at the end of a frame, so the count of one below
  // needs this frame.
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(MidCanvasControl::Instance.Get(), first);
  EXPECT_TRUE(first->Object().IsSurvivor());
  (void)second;
  EXPECT_EQ(engine::SceneObject::FindAll<MidCanvasControl>().size(), 1u);
}

TEST_F(PopUpLayerTest, AddRankLoadErrorHidesAnEmptyBackground) {
  auto model = std::make_shared<bingo::PushModel>();
  model->localPath = "UI/UIRank/uirank.respak";  // no such file
  model->prefabName = "RankAward";
  // Runs the routine directly, without a queue entry, so hiding the background has to come from
  // AddRank's own error path.
  mid->StartRoutine(mid->AddRank(model));
  engine::Runtime::RunFrames(3);
  EXPECT_FALSE(mid->blackBg->ActiveSelf());
  EXPECT_TRUE(log.Contains("AddRank: cannot load \"RankAward\""));
}

// A local action that ends its own entry while it runs (closes it, stops or clears the queue) keeps
// running on what it captured, and the queue goes on from what the action left.
TEST_F(PopUpLayerTest, LocalActionThatEndsItsOwnEntryKeepsRunning) {
  testsupport::BundleBuilder wins("wins");
  wins.AddTemplate("B", nlohmann::json{{"name", "B"}});
  bingo::ABManager::SaveAddMoreAB(kWins, engine::Bundle::OpenBytes(wins.Bytes(), "wins"));

  struct Case {
    const char* label;
    // Called from inside the running action, while the entry that owns the action is still the
    // head.
    std::function<void(MidCanvasControl&)> end;
    std::vector<std::string> queue;  // afterwards, head first
    std::string onScreen;            // the windows under the active background
  };
  // Closing moves on at once, so B replaces the local view. Stopping or clearing only empties the
  // queue: the local view stays under the active background and B is never shown.
  const Case cases[] = {
      {"CloseAndShowNext", [](MidCanvasControl& m) { m.CloseAndShowNext(); }, {"B"}, "B(Clone)"},
      {"Stop", [](MidCanvasControl& m) { m.Stop(); }, {}, "local view"},
      {"ClearTheQueue", [](MidCanvasControl& m) { m.pushPrefabArr.clear(); }, {}, "local view"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Both calls are needed between cases: Stop empties the queue but leaves windows up, and
    // DestroyAllAndHidden removes windows but keeps the queue. The frame after them completes the
    // destruction, so the child count below starts from zero.
    mid->Stop();
    mid->DestroyAllAndHidden();
    engine::Runtime::RunFrames(1);
    std::vector<std::string> trace;
    // The capture lives on the heap with the entry: a freed entry would be read below.
    const std::string name = std::string("action ") + c.label + std::string(40, '.');
    // c and trace are captured by reference, which holds because ShowPush runs the action before
    // this iteration ends. name is captured by value so that it belongs to the action; reading it
    // after c.end shows whether the action outlived its entry.
    mid->AddPush(ABName::None, "local", "local", 0, nullptr, [this, &c, &trace, name] {
      auto bg = mid->GetBlackBg();
      engine::SceneObject::Create("local view", bg.Get());
      bg->SetActive(true);
      trace.push_back(name + " began");
      c.end(*mid);
      trace.push_back(name + " ended");
    }, false, true, 3, true);
    mid->AddPush(ABName::None, kWins, "B", 0, nullptr, nullptr, false, true, 3, true);
    mid->ShowPush();
    // Checked before any frame runs, so the action must have finished inside ShowPush.
    EXPECT_EQ(trace, (std::vector<std::string>{name + " began", name + " ended"}));
    std::vector<std::string> queue;
    for (const auto& model : mid->pushPrefabArr) queue.push_back(model->prefabName);
    EXPECT_EQ(queue, c.queue);
    // Lets the local view closed by the action disappear before the children are counted.
    engine::Runtime::RunFrames(1);
    ASSERT_TRUE(mid->blackBg->ActiveSelf());
    ASSERT_EQ(mid->blackBg->ChildCount(), 1);
    EXPECT_EQ(mid->blackBg->Child(0)->Name(), c.onScreen);
  }
}

// How the rank-award window's bundle is found.
enum class RankSource { Cached, DiskThroughShow, DiskThroughAddRank };

// Runs the same checks for each source, so a cached bundle and one read from disk must hand the
// packet on alike.
class RankAwardHandOnTest : public PopUpLayerTest, public ::testing::WithParamInterface<RankSource> {};

TEST_P(RankAwardHandOnTest, ListenerGetsTheSamePacketAtCursorEightAfterTheWindowExists) {
  MakeLobby();
  Listen(static_cast<int32_t>(bingo::PackCommand::CC_PushRankAward));
  const std::string path = "UI/UIRank/uirank.respak";
  testsupport::BundleBuilder rank("uirank");
  rank.AddTemplate("RankAward", nlohmann::json{{"name", "RankAward"}});
  // Either the bundle is cached under its ABName or it is written below the persistent folder at
  // the path the entry names, never both.
  if (GetParam() == RankSource::Cached)
    bingo::ABManager::SaveAB(ABName::UIRankList, engine::Bundle::OpenBytes(rank.Bytes(), "uirank"));
  else
    rank.WriteTo(persistent / path);

  // A received 170: header, command, then the body (two ints).
  bingo::Package built(bingo::PackCommand::SC_GetRankAward);
  built.Write(int32_t{7});
  built.Write(int32_t{1234});
  auto frame = built.GetBuffer();
  auto pack = std::make_shared<bingo::Package>(frame, static_cast<int>(frame.size()));
  pack->ReadInt();  // an earlier reader moved the cursor

  engine::Runtime::RunFrames(1);  // the hall connection starts
  // Fills in by hand the model that AddPush would otherwise be given as arguments, then starts
  // AddRank without the queue.
  if (GetParam() == RankSource::DiskThroughAddRank) {
    auto model = std::make_shared<bingo::PushModel>();
    model->abName = ABName::UIRankList;
    model->localPath = path;
    model->prefabName = "RankAward";
    model->msgId = 170;
    model->pack = pack;
    mid->StartRoutine(mid->AddRank(model));
    // This route may need several frames, so it waits up to the limit and stops as soon as the
    // window exists. The ShowPush route gets no frames: its window must be there when the call
    // returns.
    ASSERT_TRUE(engine::Runtime::RunUntil([&] { return mid->blackBg->ChildCount() > 0; }, 1.0));
  } else {
    mid->AddPush(ABName::UIRankList, path, "RankAward", 170, pack, nullptr, false, true, 3, true);
    mid->ShowPush();
  }
  ASSERT_EQ(mid->blackBg->ChildCount(), 1);
  // The packet must not go out in the frame that creates the window; the listener hears it exactly
  // one frame later.
  EXPECT_TRUE(heard.empty());
  int64_t created = engine::Time::FrameCount();

  engine::Runtime::RunFrames(1);
  ASSERT_EQ(heard.size(), 1u);
  // Compares pointers: the listener gets the queued packet itself, not a copy.
  EXPECT_EQ(heard[0].get(), pack.get());
  EXPECT_EQ(heardFrames[0], created + 1);
  // The packet was built as SC_GetRankAward, so its id has been changed on the way to the
  // listener.
  EXPECT_EQ(heard[0]->msgid, bingo::PackCommand::CC_PushRankAward);
  // Position 8 is where the body starts, after header and command. The earlier ReadInt had moved
  // the cursor, so it must be set back for the reads below to give 7 and then 1234.
  EXPECT_EQ(heard[0]->m_iPosition, 8);
  EXPECT_EQ(heard[0]->ReadInt(), 7);
  EXPECT_EQ(heard[0]->ReadInt(), 1234);
  EXPECT_TRUE(bingo::ABManager::DicContainsAB(ABName::UIRankList));  // cached for the next window
}

INSTANTIATE_TEST_SUITE_P(Sources, RankAwardHandOnTest,
                         ::testing::Values(RankSource::Cached, RankSource::DiskThroughShow,
                                           RankSource::DiskThroughAddRank),
                         [](const auto& info) {
                           // A new RankSource needs its own case here; falling into default would
                           // repeat the name DiskThroughAddRank, and gtest requires unique names.
                           switch (info.param) {
                             case RankSource::Cached: return std::string("Cached");
                             case RankSource::DiskThroughShow: return std::string("DiskThroughShow");
                             default: return std::string("DiskThroughAddRank");
                           }
                         });

}  // namespace
