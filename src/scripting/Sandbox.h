// What every state may reach: the libraries, text-only loading, print to the engine log, and module
// loading only through our searcher over the persistent data folder.
#pragma once

#include <lua.hpp>

#include <string>
#include <string_view>

namespace bingo {

// Opens the permitted libraries into a fresh state and removes everything that loads unchecked
// code or reaches the machine. package.searchers starts empty.
void InstallSandbox(lua_State* L);

// Appends the module searcher to package.searchers. With logFolder it also logs the folder it
// loads from (the debug loaders of scripted components).
void AddModuleSearcher(lua_State* L, bool logFolder = false);
// Number of entries in package.searchers.
int SearcherCount(lua_State* L);

// The text of a module: the file persistent/<name>.lua.txt read once, checked against the digest
// list, unscrambled in place. Empty when refused or missing (the reason is logged); *message gets the
// searcher's explanation.
bool ReadModule(std::string_view name, std::string* text, std::string* message);

}  // namespace bingo
