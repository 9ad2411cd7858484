// The content packer: builds content/ into the built-in resources, the shipped folder and the server
// tree, each resource version signed with the development key pair. tools/pack/README.md describes the
// content layout and the output tree.
#pragma once

#include <ctime>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace pack {

// Every archive entry carries this modification time, so the same content gives the same bytes.
inline constexpr std::time_t kFixedStamp = 1577836800;  // 2020-01-01 00:00:00 UTC

inline constexpr int kBuilt = 0;
inline constexpr int kContentError = 1;
inline constexpr int kBadUsage = 2;

struct PackOptions {
  std::filesystem::path content;
  std::filesystem::path out;
  std::optional<std::filesystem::path> settings;  // the client's settings file; defaults when absent
  std::optional<std::filesystem::path> keys;      // default: "content-keys" beside the output folder
  std::vector<std::string> platforms;             // empty: those of pack.json
};

struct PackResult {
  int status = kBuilt;
  // One line per problem: the file, the place in it and the reason.
  std::vector<std::string> errors;
  std::string summary;
  std::string publicKeyHex;
  std::size_t fileCount = 0;
};

// Builds into a staging folder beside options.out and puts it in place only when everything was
// written; on any error the previous output stays as it was.
PackResult Pack(const PackOptions& options);

// The command line of bingo-pack (arguments without the program name). Errors go to err, the summary
// to out; returns the exit status.
int RunPackCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace pack
