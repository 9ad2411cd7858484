// Facts about the device and the screen that a phone engine reports: identity, platform, names
// shown in error reports, host addresses, screen size, network reachability, URL opening and the
// application identifier. On the desktop most are fixed texts or settings; every one can be set by a
// test, and ResetForTests returns them all to the platform's own answers.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class Reachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Device {
 public:
  // A GUID made on first use and kept in "device_id" in the persistent folder, the same on every run;
  // "n/a" when the folder cannot be written.
  static std::string UniqueIdentifier();
  static void SetUniqueIdentifier(std::optional<std::string> id);
  static std::string IdentityFileName() { return "device_id"; }

  // "android", "ios" or "win": the setter's value, else the setting.
  static std::string Platform();
  static void SetPlatform(std::optional<std::string> platform);
  static bool IsMobile();

  static std::string DeviceName();
  static std::string DeviceModel();
  static std::string OperatingSystem();
  static std::string GraphicsDeviceName();
  static void SetDeviceName(std::optional<std::string> text);
  static void SetDeviceModel(std::optional<std::string> text);
  static void SetOperatingSystem(std::optional<std::string> text);
  static void SetGraphicsDeviceName(std::optional<std::string> text);

  // Numeric addresses (IPv4 and IPv6) of the machine's own host name; empty when the lookup fails.
  static std::vector<std::string> HostAddresses();
  static void SetHostAddresses(std::optional<std::vector<std::string>> addresses);

  // The setter's size, else the settings' screenWidth and screenHeight.
  static int ScreenWidth();
  static int ScreenHeight();
  static void SetScreenSize(int width, int height);

  static Reachability InternetReachability();
  static void SetInternetReachability(Reachability reachability);

  // Nothing is launched on the desktop: the address is logged and recorded.
  static void OpenUrl(std::string_view url);
  static std::vector<std::string> OpenedUrls();

  // The setter's value, else the setting applicationId.
  static std::string ApplicationIdentifier();
  static void SetApplicationIdentifier(std::optional<std::string> id);

  static void ResetForTests();
};

}  // namespace engine
