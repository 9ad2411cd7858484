// Checks of single content files, each reporting what the client would refuse or mis-read, so the
// build fails with a line naming the place instead of the client failing at run time.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
struct Settings;
}

namespace pack {

struct TableProblem {
  std::string place;  // "line 3", "byte 0", "row Id 7"; may be empty
  std::string reason;
};

// The client's reader reads at most this many bytes of a table.
inline constexpr std::size_t kMaxTableBytes = 81'920;

// CR LF line ends only, no byte order mark, no repeated column name, within the reader's size.
std::vector<TableProblem> CheckTable(std::string_view bytes);

// The rows of a table as the client's reader builds them (CR LF lines, no quoting).
struct TableRows {
  std::vector<std::string> header;
  struct Row {
    int line = 0;
    std::map<std::string, std::string> cells;
    std::string Get(const std::string& column) const {
      auto it = cells.find(column);
      return it == cells.end() ? std::string() : it->second;
    }
  };
  std::vector<Row> rows;
};
TableRows ParseTable(std::string_view bytes);

// "Mod_Ip.csv" with the addresses of the settings; every row keeps its Id and its other columns.
std::optional<std::string> RewriteIpTable(std::string_view bytes, const engine::Settings& settings, std::string* error);

// Every row of the load list names a registered table class and loader and a table that exists.
std::vector<TableProblem> CheckLoadList(std::string_view bytes, const std::function<bool(const std::string&)>& hasTable);

// Compiles a script in a bare interpreter (text only, no libraries). nullopt when it compiles, else
// the interpreter's message, which starts with "<chunkName>:<line>:".
std::optional<std::string> CompileCheck(std::string_view source, const std::string& chunkName);

// Runs a pack version file in a bare interpreter with an instruction budget and reads what the client
// reads: version_code.version and the values of version_lua_list.
struct VersionFileCheck {
  std::string version;
  std::map<std::string, std::string> scriptList;
  std::vector<TableProblem> problems;
};
VersionFileCheck CheckVersionFile(std::string_view source, const std::string& chunkName);

// Two to four dotted non-negative integers.
bool IsVersionText(std::string_view text);
// <0, 0, >0 as a is older than, equal to or newer than b (both version texts).
int CompareVersions(std::string_view a, std::string_view b);
bool IsPlatformName(std::string_view name);

}  // namespace pack
