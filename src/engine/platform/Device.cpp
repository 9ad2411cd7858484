/*
 * Answers questions about the device from one shared state: a value set by a caller wins,
 * otherwise the answer is a fixed text, a setting, a host name lookup or the identity file.
 * Results are copied out under a mutex, so callers hold no references into that state. The
 * identity file work and the host lookup run outside this mutex because they can be slow. The
 * identity has a second mutex of its own, taken first.
 */
#include "engine/platform/Device.h"

#include <fcntl.h>
#include <netdb.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/platform/FileSystem.h"
#include "engine/platform/Folders.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/Settings.h"

namespace engine {
namespace {

// An empty optional means "not set", so an override with empty text still counts as an answer.
// Take identityMutex before mutex, not the other way round, or two threads can deadlock.
struct DeviceState {
  std::mutex mutex;
  std::mutex identityMutex;  // held over the file work, apart from the other facts
  std::optional<std::string> idOverride;
  std::optional<std::string> cachedId;  // kept for the run so every call agrees
  std::filesystem::path cachedFolder;
  std::optional<std::string> platform;
  std::optional<std::string> name, model, os, graphics, applicationId;
  std::optional<std::vector<std::string>> hostAddresses;
  std::optional<std::pair<int, int>> screen;
  Reachability reachability = Reachability::ReachableViaLocalAreaNetwork;
  std::vector<std::string> openedUrls;
};

DeviceState& State() {
  static DeviceState state;
  return state;
}

// Gives an empty string when the file cannot be opened. Trailing line ends and spaces go, so the
// newline that LoadOrCreateIdentity writes does not become part of the identity.
std::string ReadIdentity(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

// Makes a GUID only when the stored text is not a valid one. "n/a" is returned but not written to
// the file, so a later run tries again.
std::string LoadOrCreateIdentity() {
  const std::filesystem::path folder = Folders::Persistent();
  const std::filesystem::path file = folder / Device::IdentityFileName();
  std::string id = ReadIdentity(file);
  if (Guid::IsValid(id)) return id;
  std::error_code ec;
  // A missing file is normal on a first run and gets no warning. The error_code overload keeps a
  // failed check from throwing.
  if (std::filesystem::exists(file, ec))
    Log::Warning("Device: the identity file " + file.string() + " is not a GUID; making a new identity");
  if (!Folders::EnsurePersistent()) {
    Log::Warning("Device: the persistent folder cannot be created; the device has no identity (n/a)");
    return "n/a";
  }
  id = Guid::New();
  if (!WriteFileAtomic(file, id + "\n")) {
    Log::Warning("Device: cannot write " + file.string() + " (" + std::strerror(errno) +
                 "); the device has no identity (n/a)");
    return "n/a";
  }
  return id;
}

// Callers pass a reference into State() without holding the lock; the field itself is written only
// here, under it. An empty value clears the override and brings the default answer back.
template <typename T>
void SetField(std::optional<T>& field, std::optional<T> value) {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  field = std::move(value);
}

// Returns a copy, since a reference would let a setter change the text while the caller reads it.
std::string FieldOr(const std::optional<std::string>& field, const char* fallback) {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  return field ? *field : std::string(fallback);
}

}  // namespace

std::string Device::UniqueIdentifier() {
  DeviceState& s = State();
  // Held across reading or creating the file, so two first callers cannot each make a GUID and
  // return different ones.
  std::lock_guard identity(s.identityMutex);
  {
    std::lock_guard lock(s.mutex);
    if (s.idOverride) return *s.idOverride;
    // The cache counts only for the folder it was filled from; after the persistent folder
    // changes, the identity is loaded again.
    if (s.cachedId && s.cachedFolder == Folders::Persistent()) return *s.cachedId;
  }
  std::filesystem::path folder = Folders::Persistent();
  std::string id = LoadOrCreateIdentity();
  std::lock_guard lock(s.mutex);
  s.cachedFolder = folder;
  // "n/a" is cached like a GUID, so a failure is not retried while the folder stays the same and
  // no reset happens.
  s.cachedId = id;
  return id;
}

void Device::SetUniqueIdentifier(std::optional<std::string> id) { SetField(State().idOverride, std::move(id)); }

std::string Device::Platform() {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  // Settings::Current runs with the mutex held here, so it must not call back into Device:
  // std::mutex is not recursive.
  return s.platform ? *s.platform : Settings::Current().platform;
}

void Device::SetPlatform(std::optional<std::string> platform) { SetField(State().platform, std::move(platform)); }

bool Device::IsMobile() {
  // Platform() takes the lock itself, so this method must not hold it. The match is exact:
  // "Android" with a capital is not mobile.
  std::string platform = Platform();
  return platform == "android" || platform == "ios";
}

std::string Device::DeviceName() { return FieldOr(State().name, "Desktop"); }
std::string Device::DeviceModel() { return FieldOr(State().model, "Desktop PC"); }
std::string Device::OperatingSystem() { return FieldOr(State().os, "Linux desktop"); }
std::string Device::GraphicsDeviceName() { return FieldOr(State().graphics, "Headless renderer"); }
void Device::SetDeviceName(std::optional<std::string> text) { SetField(State().name, std::move(text)); }
void Device::SetDeviceModel(std::optional<std::string> text) { SetField(State().model, std::move(text)); }
void Device::SetOperatingSystem(std::optional<std::string> text) { SetField(State().os, std::move(text)); }
void Device::SetGraphicsDeviceName(std::optional<std::string> text) { SetField(State().graphics, std::move(text)); }

std::vector<std::string> Device::HostAddresses() {
  {
    DeviceState& s = State();
    std::lock_guard lock(s.mutex);
    // An empty list set by a caller is an answer too and skips the lookup. The lock ends with this
    // block because name resolution can block for long.
    if (s.hostAddresses) return *s.hostAddresses;
  }
  char host[HOST_NAME_MAX + 1] = {};
  // The array starts zeroed and its last byte is held back, so the name stays terminated at full
  // length.
  if (::gethostname(host, sizeof host - 1) != 0) return {};
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // Asking for one socket type avoids getting the same address once per type.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  if (::getaddrinfo(host, nullptr, &hints, &list) != 0) return {};
  std::vector<std::string> addresses;
  for (addrinfo* a = list; a; a = a->ai_next) {
    char text[NI_MAXHOST];
    // NI_NUMERICHOST formats the address without a reverse lookup. An entry that cannot be
    // formatted is skipped and the others are kept.
    if (::getnameinfo(a->ai_addr, a->ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST) != 0) continue;
    if (std::find(addresses.begin(), addresses.end(), text) == addresses.end()) addresses.emplace_back(text);
  }
  ::freeaddrinfo(list);
  return addresses;
}

void Device::SetHostAddresses(std::optional<std::vector<std::string>> addresses) {
  SetField(State().hostAddresses, std::move(addresses));
}

int Device::ScreenWidth() {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  return s.screen ? s.screen->first : Settings::Current().screenWidth;
}

int Device::ScreenHeight() {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  return s.screen ? s.screen->second : Settings::Current().screenHeight;
}

void Device::SetScreenSize(int width, int height) {
  // Both sides must be positive: 0x1080 is refused whole, and an earlier override stays. The
  // override cannot be cleared here, only by ResetForTests.
  if (width <= 0 || height <= 0) {
    Log::Warning("Device: screen size " + std::to_string(width) + "x" + std::to_string(height) +
                 " refused; the size stays as it was");
    return;
  }
  SetField(State().screen, std::optional<std::pair<int, int>>({width, height}));
}

Reachability Device::InternetReachability() {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  return s.reachability;
}

void Device::SetInternetReachability(Reachability reachability) {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  s.reachability = reachability;
}

void Device::OpenUrl(std::string_view url) {
  // Logged before locking, so the mutex is not held during log output. Repeated addresses are all
  // kept, in the order they are recorded.
  Log::Info("OpenUrl: " + std::string(url));
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  s.openedUrls.emplace_back(url);
}

std::vector<std::string> Device::OpenedUrls() {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  return s.openedUrls;
}

std::string Device::ApplicationIdentifier() {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  return s.applicationId ? *s.applicationId : Settings::Current().applicationId;
}

void Device::SetApplicationIdentifier(std::optional<std::string> id) {
  SetField(State().applicationId, std::move(id));
}

// Clears everything under one lock, so no getter sees a half-reset state. The identity file stays
// on disk: with the same folder, the next UniqueIdentifier reads a stored GUID back.
void Device::ResetForTests() {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  s.idOverride.reset();
  s.cachedId.reset();
  s.cachedFolder.clear();
  s.platform.reset();
  s.name.reset();
  s.model.reset();
  s.os.reset();
  s.graphics.reset();
  s.applicationId.reset();
  s.hostAddresses.reset();
  s.screen.reset();
  s.reachability = Reachability::ReachableViaLocalAreaNetwork;
  s.openedUrls.clear();
}

}  // namespace engine
