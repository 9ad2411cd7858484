/*
 * Runs the frame loop from the first scene until an end condition, then takes the engine down in a
 * fixed order. A hook at the end of each frame runs the observer and then the autoplay, both
 * writing to the play log, and the loop's stop test reads the state that they and the scene
 * listener leave behind. Signals reach the loop through a single atomic number. The hook and the
 * listener refer to locals of the run and to the object itself, so they are removed before the run
 * returns.
 */
#include "app/MainRoad.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

#include "app/PlayLog.h"
#include "app/RoadObserver.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Web.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/TreeDump.h"

namespace app {
namespace {

// Written by the signal handler, read by the loop's stop test.
std::atomic<int> g_stopSignal{0};
// A signal handler may use an atomic only if it is lock-free, so a platform where it is not must
// fail to compile.
static_assert(std::atomic<int>::is_always_lock_free);

// sigaction needs a plain function. It just stores the number and leaves all other work to the
// loop, because little else may be done inside a handler.
extern "C" void OnStopSignal(int signal) { MainRoad::RequestStop(signal); }

// The handlers of a run, put back when it ends. SA_RESETHAND: a second signal ends a run that does
// not stop by the default action.
class StopSignals {
 public:
  StopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART is left out, so a blocking system call can return early when the signal comes and
    // the loop gets to its stop test sooner.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, &oldInt_);
    sigaction(SIGTERM, &action, &oldTerm_);
  }
  ~StopSignals() {
    sigaction(SIGINT, &oldInt_, nullptr);
    sigaction(SIGTERM, &oldTerm_, nullptr);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  struct sigaction oldInt_ {};
  struct sigaction oldTerm_ {};
};

const char* SignalName(int signal) {
  switch (signal) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    default:
      return "a signal";
  }
}

}  // namespace

MainRoad::MainRoad(RunOptions options, std::vector<AutoplayStep> steps)
    : options_(std::move(options)), steps_(std::move(steps)) {}

// Zero means that no stop is requested, so a number that is not positive is stored as SIGTERM
// instead of being lost.
void MainRoad::RequestStop(int signal) { g_stopSignal.store(signal > 0 ? signal : SIGTERM); }

// Leaves the request in place and fills in the end reason only when there is one.
bool MainRoad::ShouldStop() {
  if (int signal = g_stopSignal.load()) {
    endReason_ = std::string("signal ") + SignalName(signal);
    return true;
  }
  return false;
}

int MainRoad::Run() {
  // Clears the request of an earlier run before the handlers go in. The other way round, a signal
  // arriving between the two steps would be wiped out.
  g_stopSignal.store(0);
  StopSignals signals;

  // A store that cannot open runs in memory: the road goes on, the player's choices are not kept.
  if (!engine::Folders::EnsurePersistent())
    engine::Log::Error("cannot create the persistent folder " + engine::Folders::Persistent().string());
  if (!engine::Prefs::Open(engine::Prefs::DefaultPath()))
    engine::Log::Error("cannot open the preference store " + engine::Prefs::DefaultPath().string() +
                       "; running in memory");

  engine::Time::SetTargetFrameRate(engine::Settings::Current().targetFrameRate);

  const bool hasAutoplay = options_.autoplayPath.has_value();
  // The log exists even when nothing is printed, because the autoplay's event steps are fed by its
  // lines.
  PlayLog log(options_.playLog ? stdout : nullptr);
  if (options_.playLog || hasAutoplay) log.Attach();
  std::optional<Autoplay> autoplay;
  // The steps move out of the object here, so one object serves one run.
  if (hasAutoplay) autoplay.emplace(std::move(steps_), log);
  std::optional<RoadObserver> observer;
  if (options_.playLog || hasAutoplay) observer.emplace(log);

  int scenesId = 0;
  // Added before the first scene is loaded, so that scene's activation is heard too. An id of 0
  // means that there is no listener to remove at the end.
  if (options_.untilScene)
    scenesId = engine::Scenes::AddActivatedListener([this](const std::string& name) {
      if (name == *options_.untilScene) untilReached_ = true;
    });
  // At the end of each frame, after the frame's work and a scene switch: the observed lines, then
  // the autoplay, whose taps apply in the next frame's input.
  int hook = engine::Runtime::AddPhaseHook(engine::FramePhase::EndOfFrame, "runner", [&] {
    // With the observer first, a window or toast line found in this frame can complete an event
    // step in the same frame.
    if (observer) observer->Observe();
    if (autoplay) autoplay->Frame();
  });

  int status = kExitOk;
  bool ran = false;
  // Tested apart from Load so that the message can name the folder that was searched. Both cases
  // give the usage status and skip the loop, but not the shutdown.
  if (!engine::Resources::Builtin()->Contains(kFirstScene, engine::AssetKind::Scene)) {
    engine::Log::Error(std::string("bingo-client: the built-in resources in ") +
                       engine::Folders::BuiltinResources().string() + " have no scene \"" + kFirstScene +
                       "\"; nothing to run");
    status = kExitUsage;
  } else if (!engine::Scenes::Load(kFirstScene)) {
    status = kExitUsage;
  } else {
    ran = true;
    // With neither an autoplay nor --until, the test for met conditions would hold at once and end
    // the run before its first frame. This flag keeps it out.
    const bool hasConditions = hasAutoplay || options_.untilScene.has_value();
    // The first test that holds gives the end reason, so the order matters: conditions met at the
    // very moment the time limit is reached end the run as done, not as out of time.
    auto stop = [&] {
      if (ShouldStop()) return true;
      if (autoplay && autoplay->Failed()) {
        endReason_ = "autoplay failed at line " + std::to_string(autoplay->CurrentLine());
        return true;
      }
      if (hasConditions && (!autoplay || autoplay->Done()) && (!options_.untilScene || untilReached_)) {
        endReason_ = autoplay && options_.untilScene ? "autoplay done, " + *options_.untilScene + " reached"
                     : autoplay                      ? std::string("autoplay done")
                                                     : *options_.untilScene + " reached";
        return true;
      }
      // Summed frame times may fall just short of the limit: 600 frames of 1/60 s can add up to
      // slightly less than 10 s. The tolerance avoids one frame too many.
      if (options_.seconds && engine::Time::UnscaledNow() >= *options_.seconds - 1e-6) {
        endReason_ = "time limit of " + engine::TreeDump::Number(*options_.seconds) + " s";
        return true;
      }
      if (engine::Runtime::QuitRequested()) {
        endReason_ = "quit";
        return true;
      }
      return false;
    };
    if (options_.fast) {
      // With a factor of 2 the client time gets at most 20 s ahead in 10 s of real time, and the
      // wall clock runs twice as fast. A factor of 0 lifts the limit and leaves the wall clock at
      // its normal rate.
      const double k = options_.TimeScale();
      engine::Runtime::SetSpeedLimit(k);
      // Times the client reads follow a time-scaled server's; without pacing there is no such server.
      engine::Clock::SetWallClockRate(k > 0 ? k : 1);
      while (!stop()) engine::Runtime::RunFrames(1);
    } else {
      engine::Runtime::RunRealTime(stop);
    }
    // The status depends on what is still open, not on what ended the loop: --seconds 5 alone ends
    // with success, but together with a scene that was not reached it ends as failed.
    const bool pending = (autoplay && !autoplay->Done()) || (options_.untilScene && !untilReached_);
    if (pending) status = kExitFailed;
    // A failed autoplay is left out, since the reason already names its line.
    if (autoplay && !autoplay->Failed() && !autoplay->Done())
      endReason_ += ", autoplay pending at line " + std::to_string(autoplay->CurrentLine());
    if (options_.untilScene && !untilReached_) endReason_ += ", " + *options_.untilScene + " not reached";
    log.Add("end", endReason_);
  }

  // Shutdown, whatever ended the run.
  if (autoplay) autoplay->Stop();
  // Removed before the world is torn down, as the hook holds references to this function's locals.
  engine::Runtime::RemovePhaseHook(hook);
  if (scenesId) engine::Scenes::RemoveActivatedListener(scenesId);
  // Written before Reset, while the scene tree still stands, and only if a scene was loaded. A
  // failed write changes a success to a failure but leaves an earlier error status alone.
  if (ran && options_.dumpPath) {
    std::string error;
    if (!engine::WriteFileAtomic(*options_.dumpPath, engine::TreeDump::Text(), &error)) {
      engine::Log::Error("bingo-client: cannot write the dump to " + *options_.dumpPath + ": " + error);
      if (status == kExitOk) status = kExitFailed;
    }
  }
  // Detached before Reset, so events raised by the teardown do not follow the "end" line.
  log.Detach();
  engine::Runtime::Reset();
  engine::Web::Shutdown();
  engine::Prefs::Close();
  engine::Clock::SetWallClockRate(1);
  std::fflush(stdout);
  std::fflush(stderr);
  return status;
}

}  // namespace app
