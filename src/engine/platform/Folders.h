// The three folders of the runner: the persistent data folder (writable, created on demand), the
// read-only data folder with the shipped files, and the built-in resources. The runner sets them
// from the settings; tests set them to folders of their own.
#pragma once

#include <filesystem>

namespace engine {

class Folders {
 public:
  static const std::filesystem::path& Persistent();
  static const std::filesystem::path& Streaming();
  static const std::filesystem::path& BuiltinResources();

  static void SetPersistent(std::filesystem::path path);
  static void SetStreaming(std::filesystem::path path);
  static void SetBuiltinResources(std::filesystem::path path);

  // Creates the persistent folder when it is missing; false when it cannot be created.
  static bool EnsurePersistent();

  // Defaults when no setting is given: $XDG_DATA_HOME/bingo-client (or ~/.local/share/bingo-client),
  // and "streaming" and "resources" beside the executable.
  static std::filesystem::path DefaultPersistent();
  static std::filesystem::path DefaultStreaming();
  static std::filesystem::path DefaultBuiltinResources();
  static std::filesystem::path ExecutableDir();
};

}  // namespace engine
