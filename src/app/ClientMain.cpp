/*
 * Turns the command line into one of two jobs and returns its exit status: a platform check that
 * prints one line per service, or the road that plays the client. Options, settings and autoplay
 * steps are read first, so bad input ends the run before any setting is applied or any layer
 * registered. Each check returns its outcome by value, and the runner prints it and folds failures
 * into one flag. The web and ZIP checks share a scratch folder, while the preference store and the
 * web layer are opened and closed inside their own checks.
 */
#include "app/ClientMain.h"

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/Autoplay.h"
#include "app/ClientSetup.h"
#include "app/MainRoad.h"
#include "app/RunOptions.h"
#include "core/GameUpdate.h"
#include "engine/platform/Digest.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Folders.h"
#include "engine/base/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Web.h"
#include "engine/platform/Zip.h"
#include "sdk/SdkScript.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// The result of one check: its state and the detail printed after it. Only Failed turns the
// overall verdict; the other two states leave it as it is.
struct CheckOutcome {
  enum class State { Ok, Failed, Skipped } state = State::Ok;
  std::string detail;
};

CheckOutcome Ok(std::string detail) { return {CheckOutcome::State::Ok, std::move(detail)}; }
CheckOutcome Failed(std::string detail) { return {CheckOutcome::State::Failed, std::move(detail)}; }

// A folder of its own under the system's temporary folder, removed with its contents at the end.
class ScratchFolder {
 public:
  // mkdtemp replaces the X's in place, so the pattern has to be a writable string. path_ stays
  // empty when the temporary folder cannot be found or the new one cannot be made, and users of
  // the class must test for that.
  ScratchFolder() {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "bingo-check-XXXXXX").string();
    if (ec) return;
    if (char* made = ::mkdtemp(pattern.data())) path_ = made;
  }
  // The error_code form keeps a failed removal from throwing out of the destructor. An empty path
  // means that no folder was made, so there is nothing to remove.
  ~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  // A copy would remove the same folder a second time, possibly while the other object still uses
  // it.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// Writes, reads and deletes one value in the real store. The persistent folder has to exist before
// the store is opened in it, and a store that falls back to memory counts as a failure, since a
// round trip there would prove nothing about the file.
CheckOutcome CheckPrefs() {
  if (!engine::Folders::EnsurePersistent())
    return Failed("cannot create the persistent folder " + engine::Folders::Persistent().string());
  fs::path path = engine::Prefs::DefaultPath();
  if (!engine::Prefs::Open(path)) return Failed("cannot open " + path.string() + " (running in memory)");
  // A key of the check's own, removed again: the store is the player's and keeps nothing of the check.
  const std::string key = "bingo-client.check";
  // The clock's tick count makes the value differ from run to run, so a key left behind by an
  // interrupted check is not mistaken for this write.
  const std::string value = "check-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
  // The three results are gathered first and judged after Close, so the key is deleted and the
  // store closed even when the write or the read fails.
  bool written = engine::Prefs::SetString(key, value);
  bool readBack = engine::Prefs::GetString(key) == value;
  bool deleted = engine::Prefs::DeleteKey(key) && !engine::Prefs::HasKey(key);
  engine::Prefs::Close();
  if (!written) return Failed("cannot write to " + path.string());
  if (!readBack) return Failed("a written value did not read back from " + path.string());
  if (!deleted) return Failed("cannot delete a key from " + path.string());
  return Ok(path.string());
}

CheckOutcome CheckWeb(const fs::path& scratch) {
  const std::string body = "bingo-client web check\n";
  fs::path file = scratch / "web-probe.txt";
  std::string error;
  if (!engine::WriteFileAtomic(file, body, &error)) return Failed("cannot write the probe file: " + error);
  // Each segment encoded, so a temporary folder with spaces or '%' in its name still reads.
  std::string url = "file://";
  for (const auto& part : file.relative_path()) url += "/" + engine::PercentEncode(part.string());
  auto request = engine::Web::Get(url, engine::WebOptions{.timeoutSeconds = 10});
  // The limit of 15 s lies beyond the request's own 10 s, so a slow answer normally ends as the
  // request's error. This deadline is for a request that never reports that it is done.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (!request->IsDone() && std::chrono::steady_clock::now() < deadline) {
    engine::Web::Poll();
    // Poll may just have finished the request, and asking again saves a wait for activity that
    // would no longer come.
    if (!request->IsDone()) engine::Web::WaitForActivity(20);
  }
  CheckOutcome outcome;
  if (!request->IsDone()) {
    request->Cancel();
    outcome = Failed("no answer from " + url);
  } else if (!request->Succeeded()) {
    outcome = Failed(url + ": " + request->Error());
  } else if (request->Text() != body) {
    outcome = Failed(url + ": the body differs from the file");
  } else {
    outcome = Ok(url + " (" + std::to_string(body.size()) + " bytes)");
  }
  // Each path that started the request leads here; the early return above comes before the first
  // web call.
  engine::Web::Shutdown();
  return outcome;
}

// Builds an archive in memory, extracts it under the scratch folder and compares each file byte
// for byte. The entry config/check.csv also shows that extraction creates subfolders.
CheckOutcome CheckZip(const fs::path& scratch) {
  const std::vector<std::pair<std::string, std::string>> files = {
      {"version.txt", "1.0.0\n"}, {"config/check.csv", "Id,Name\n1,check\n"}};
  engine::ZipWriter writer;
  for (const auto& [name, bytes] : files) writer.Add(name, bytes);
  std::string error;
  auto archive = writer.ToBytes(&error);
  if (!archive) return Failed("cannot build the archive: " + error);
  fs::path target = scratch / "unzipped";
  engine::ZipResult result = engine::ExtractZipBytes(*archive, target);
  if (!result) return Failed("extraction refused: " + result.error);
  for (const auto& [name, bytes] : files) {
    auto read = engine::ReadFile(target / name);
    if (!read || *read != bytes) return Failed(name + " did not extract as written");
  }
  return Ok(std::to_string(result.files) + " files into " + target.string());
}

// The client holds no private key, so the check verifies a published test vector (RFC 8032,
// section 7.1, test 1: the empty message) and that a tampered signature is refused.
CheckOutcome CheckSignature() {
  constexpr std::string_view kPublicKey = "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a";
  constexpr std::string_view kSignature =
      "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e06522490155"
      "5fb8821590a33bacc61e39701cf9b46bd25bf5f0595bbe24655141438e7a100b";
  auto signature = engine::HexDecode(kSignature);
  if (!signature) return Failed("bad test vector");
  std::span<const std::uint8_t> empty;
  if (!engine::VerifyEd25519(kPublicKey, empty, *signature)) return Failed("a valid signature was refused");
  // One flipped bit is enough: the first byte goes from 0xe5 to 0xe4. The length stays right, so a
  // refusal comes from the verification itself and not from a size test.
  auto tampered = *signature;
  tampered[0] ^= 0x01;
  if (engine::VerifyEd25519(kPublicKey, empty, tampered)) return Failed("a tampered signature was accepted");
  return Ok("Ed25519 test vector verified, tampered copy refused");
}

// The whole line goes through the log's redaction, because details carry paths and error texts
// from other layers. A line reads like "zip: ok - 2 files into ...".
void PrintCheck(std::string_view name, const CheckOutcome& outcome) {
  const char* state = outcome.state == CheckOutcome::State::Ok       ? "ok"
                      : outcome.state == CheckOutcome::State::Failed ? "FAILED"
                                                                     : "skipped";
  std::string line = engine::Log::Redact(std::string(name) + ": " + state + " - " + outcome.detail);
  std::printf("%s\n", line.c_str());
}

// Runs the checks one after another and goes on after a failure, so a single run reports on all
// services. The settings line only tells where they came from: a file that does not load has ended
// the client earlier.
int RunCheck(const std::string& settingsOrigin) {
  PrintCheck("settings", Ok(settingsOrigin));
  ScratchFolder scratch;
  bool allOk = true;
  auto run = [&](std::string_view name, const std::function<CheckOutcome()>& check) {
    CheckOutcome outcome = check();
    if (outcome.state == CheckOutcome::State::Failed) allOk = false;
    PrintCheck(name, outcome);
  };
  run("prefs", CheckPrefs);
  // Without a scratch folder the two checks that need one are reported as failed rather than left
  // out, so the verdict cannot read "all passed".
  if (scratch.Path().empty()) {
    run("web", [] { return Failed("cannot create a temporary folder"); });
    run("zip", [] { return Failed("cannot create a temporary folder"); });
  } else {
    run("web", [&] { return CheckWeb(scratch.Path()); });
    run("zip", [&] { return CheckZip(scratch.Path()); });
  }
  run("signature", CheckSignature);
  std::printf("check: %s\n", allOk ? "all passed" : "FAILED");
  std::fflush(stdout);
  return allOk ? 0 : kExitFailed;
}

}  // namespace

int ClientMain(int argc, char** argv) {
  // Leaves out the program name. With an argc of 0 both ends are argv itself, which gives an empty
  // list instead of a range that starts past its end.
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
  RunOptions::Parse parse = RunOptions::FromArgs(args);
  if (!parse.options) {
    std::fprintf(stderr, "bingo-client: %s\n", parse.error.c_str());
    std::fputs(UsageText().c_str(), stderr);
    return kExitUsage;
  }
  const RunOptions& options = *parse.options;
  // Help and version are answered before any file is read, so they work even beside a settings
  // file that does not load.
  if (options.help) {
    std::fputs(UsageText().c_str(), stdout);
    return kExitOk;
  }
  if (options.version) {
    std::printf("bingo-client %s\n", bingo::GameUpdate::ApplicationVersionName().c_str());
    return kExitOk;
  }

  engine::Settings settings;
  std::string origin = "built-in defaults";
  if (options.settingsPath) {
    engine::SettingsLoad load = engine::LoadSettings(*options.settingsPath);
    if (!load.settings) {
      std::fprintf(stderr, "bingo-client: %s\n", load.error.c_str());
      return kExitUsage;
    }
    settings = std::move(*load.settings);
    origin = *options.settingsPath;
  }
  // Refused before anything runs, like the command line.
  std::vector<AutoplayStep> steps;
  if (options.autoplayPath) {
    Autoplay::Parse autoplay = Autoplay::FromFile(*options.autoplayPath);
    if (!autoplay.steps) {
      std::fprintf(stderr, "bingo-client: %s\n", autoplay.error.c_str());
      return kExitUsage;
    }
    steps = std::move(*autoplay.steps);
  }
  // Done for both jobs, so the check runs under the same settings and registrations as the road.
  engine::ApplySettings(settings);
  sdk::Configure(settings);
  RegisterAll();

  if (options.check) return RunCheck(origin);
  return MainRoad(options, std::move(steps)).Run();
}

}  // namespace app
