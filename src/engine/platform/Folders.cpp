/*
 * Holds the folder paths in one shared state that is filled with defaults on first use and then
 * changed by the setters. The getters return references into that state, so a later setter also
 * changes what an earlier reference shows. No lock guards it, so the setters belong before other
 * threads start reading.
 */
#include "engine/platform/Folders.h"

#include <cstdlib>
#include <system_error>

namespace engine {
namespace {

struct FolderState {
  std::filesystem::path persistent = Folders::DefaultPersistent();
  std::filesystem::path streaming = Folders::DefaultStreaming();
  std::filesystem::path builtin = Folders::DefaultBuiltinResources();
};

FolderState& State() {
  // Built by the first getter or setter call, which works out all three defaults even if one is
  // replaced right away.
  static FolderState state;
  return state;
}

}  // namespace

const std::filesystem::path& Folders::Persistent() { return State().persistent; }
const std::filesystem::path& Folders::Streaming() { return State().streaming; }
const std::filesystem::path& Folders::BuiltinResources() { return State().builtin; }

void Folders::SetPersistent(std::filesystem::path path) { State().persistent = std::move(path); }
void Folders::SetStreaming(std::filesystem::path path) { State().streaming = std::move(path); }
void Folders::SetBuiltinResources(std::filesystem::path path) { State().builtin = std::move(path); }

bool Folders::EnsurePersistent() {
  std::error_code ec;
  std::filesystem::create_directories(Persistent(), ec);
  return std::filesystem::is_directory(Persistent(), ec);
}

std::filesystem::path Folders::DefaultPersistent() {
  // A variable that is set but empty counts as unset, here and for HOME.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "bingo-client";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "bingo-client";
  return std::filesystem::temp_directory_path() / "bingo-client";
}

std::filesystem::path Folders::ExecutableDir() {
  std::error_code ec;
  // On Linux this link names the running binary, whatever the working directory is; if it can't be
  // read, the current folder stands in.
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::filesystem::current_path(ec);
  return exe.parent_path();
}

std::filesystem::path Folders::DefaultStreaming() { return ExecutableDir() / "streaming"; }
std::filesystem::path Folders::DefaultBuiltinResources() { return ExecutableDir() / "resources"; }

}  // namespace engine
