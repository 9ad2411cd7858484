/*
 * Reads content files by the client's rules and hands problems back as data, so a caller can
 * gather several before it stops. The table functions share one path: Lines cuts the bytes at CR
 * LF, Cells cuts a line at commas, and ParseTable turns both into the rows that CheckLoadList
 * walks. Scripts and version files are each loaded in a fresh Lua state that is closed before the
 * result is returned. CompareVersions relies on texts that passed IsVersionText, because it
 * converts the parts without checking them.
 */
#include "pack/ContentChecks.h"

#include <lua.hpp>

#include <regex>
#include <set>

#include "config/TableRegistry.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Settings.h"

namespace pack {

namespace {

// Splits at CR LF and keeps the line number (1-based) of every non-empty line.
std::vector<std::pair<int, std::string>> Lines(std::string_view bytes) {
  std::vector<std::pair<int, std::string>> lines;
  int number = 0;
  std::size_t start = 0;
  // The test is <= so that an empty remainder still gets a pass. For "a" plus CR LF, start becomes
  // 3, equal to the size; find gives npos, and the empty last line is numbered but not kept.
  while (start <= bytes.size()) {
    auto end = bytes.find("\r\n", start);
    std::string_view line = bytes.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    ++number;
    if (!line.empty()) lines.emplace_back(number, std::string(line));
    if (end == std::string_view::npos) break;
    start = end + 2;
  }
  return lines;
}

// Empty cells are kept so that column positions hold: "a,,b" gives three cells and "a," gives two.
// Quotes have no meaning here, so a comma between quotes still cuts.
std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::size_t start = 0;
  while (true) {
    auto comma = line.find(',', start);
    cells.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return cells;
}

std::string Place(int line) { return "line " + std::to_string(line); }

// Stops a version file that would run for ever: the client runs it on its main thread.
void Budget(lua_State* state, lua_Debug*) { luaL_error(state, "instruction budget exhausted"); }

}  // namespace

std::vector<TableProblem> CheckTable(std::string_view bytes) {
  std::vector<TableProblem> problems;
  if (bytes.starts_with("\xEF\xBB\xBF")) problems.push_back({"byte 0", "byte order mark (tables are stored without one)"});
  if (bytes.size() > kMaxTableBytes)
    problems.push_back({"", "over " + std::to_string(kMaxTableBytes) + " bytes; the client reads no further"});
  int line = 1;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\n') continue;
    // Reports the first bare LF and stops, since a file saved with LF ends would otherwise give
    // one entry per line. The counter moves on at CR LF, so the place is the line that ends
    // wrongly.
    if (i == 0 || bytes[i - 1] != '\r') {
      problems.push_back({Place(line), "LF-only line end (tables use CR LF)"});
      break;
    }
    ++line;
  }
  auto lines = Lines(bytes);
  if (lines.empty()) {
    problems.push_back({"", "no header line"});
    return problems;
  }
  std::set<std::string> seen;
  // A repeated name would make ParseTable overwrite the earlier cell, because its rows are keyed
  // by column name.
  for (const auto& name : Cells(lines.front().second)) {
    if (!seen.insert(name).second) {
      problems.push_back({Place(lines.front().first), "column \"" + name + "\" appears twice in the header"});
      break;
    }
  }
  return problems;
}

TableRows ParseTable(std::string_view bytes) {
  TableRows table;
  auto lines = Lines(bytes);
  if (lines.empty()) return table;
  table.header = Cells(lines.front().second);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const auto& [number, text] = lines[i];
    // front is valid because Lines drops empty lines. Rows with an empty first cell are skipped,
    // and so are rows shorter than the header: under Id,Name,Type the row 7,x is left out. Cells
    // beyond the header are ignored.
    if (text.front() == ',') continue;
    auto cells = Cells(text);
    if (cells.size() < table.header.size()) continue;
    TableRows::Row row;
    row.line = number;
    for (std::size_t j = 0; j < table.header.size(); ++j) row.cells[table.header[j]] = cells[j];
    table.rows.push_back(std::move(row));
  }
  return table;
}

// error is written without a test, so it must not be null. Blank lines are not carried over.
std::optional<std::string> RewriteIpTable(std::string_view bytes, const engine::Settings& settings, std::string* error) {
  auto lines = Lines(bytes);
  if (lines.empty()) {
    *error = "no header line";
    return std::nullopt;
  }
  const std::vector<std::string> header = Cells(lines.front().second);
  const std::string port = std::to_string(settings.hallPort);
  const std::map<std::string, std::string> values = {
      {"GameManagerHostUrl", settings.HostUrl},
      {"HallIp", settings.hallHost},
      {"GameIp", settings.hallHost},
      {"GameSlowIp", settings.hallHost},
      {"HallPort", port},
      {"GamePort", port},
      {"GameSlowPort", port},
      {"IconUrl", settings.HostUrl + "/icons/"},
  };
  std::string out = lines.front().second + "\r\n";
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string> cells = Cells(lines[i].second);
    // Rows that ParseTable would skip are copied as they are. In the others a cell is replaced
    // when its column name is a key of values.
    if (lines[i].second.front() != ',' && cells.size() >= header.size()) {
      for (std::size_t j = 0; j < header.size(); ++j) {
        auto value = values.find(header[j]);
        if (value != values.end()) cells[j] = value->second;
      }
    }
    std::string line;
    for (std::size_t j = 0; j < cells.size(); ++j) line += (j ? "," : "") + cells[j];
    out += line + "\r\n";
  }
  return out;
}

std::vector<TableProblem> CheckLoadList(std::string_view bytes, const std::function<bool(const std::string&)>& hasTable) {
  std::vector<TableProblem> problems;
  TableRows table = ParseTable(bytes);
  for (const char* column : {"CSVModel", "CSVReadMethodName", "TableName"}) {
    if (std::find(table.header.begin(), table.header.end(), column) == table.header.end())
      problems.push_back({"line 1", std::string("no column \"") + column + "\""});
  }
  // Without these columns the cells would read as empty, so the row checks are not run.
  if (!problems.empty()) return problems;
  for (const auto& row : table.rows) {
    const std::string model = row.Get("CSVModel");
    if (model.empty()) continue;
    const std::string method = row.Get("CSVReadMethodName");
    const std::string name = row.Get("TableName");
    const std::string place = Place(row.line);
    if (!bingo::TableRegistry::FindClass(model)) {
      problems.push_back({place, "\"" + model + "\" is not a registered table class"});
    } else if (!bingo::TableRegistry::FindLoader(model, method)) {
      problems.push_back({place, "\"" + model + "\" has no loader \"" + method + "\""});
    }
    std::string why;
    // Runs whatever the class check found, so one row can report two problems. hasTable is asked
    // only about names that passed IsSafeId.
    if (!engine::IsSafeId(name, 255)) {
      problems.push_back({place, "\"" + name + "\" is not a safe table file name"});
    } else if (!hasTable(name)) {
      problems.push_back({place, "names the table \"" + name + "\", which content/tables does not hold"});
    }
  }
  return problems;
}

std::optional<std::string> CompileCheck(std::string_view source, const std::string& chunkName) {
  lua_State* state = luaL_newstate();
  if (!state) return chunkName + ": cannot start the interpreter";
  std::optional<std::string> problem;
  // Mode "t" makes Lua refuse precompiled chunks. The "@" marks the chunk name as a file name, so
  // messages start with it. Loading compiles the script without running it.
  if (luaL_loadbufferx(state, source.data(), source.size(), ("@" + chunkName).c_str(), "t") != LUA_OK) {
    const char* message = lua_tostring(state, -1);
    problem = message ? message : chunkName + ": does not compile";
  }
  lua_close(state);
  return problem;
}

VersionFileCheck CheckVersionFile(std::string_view source, const std::string& chunkName) {
  VersionFileCheck check;
  lua_State* state = luaL_newstate();
  if (!state) {
    check.problems.push_back({"", "cannot start the interpreter"});
    return check;
  }
  // The hook fires after each million VM instructions and raises an error that lua_pcall below
  // catches. It has to be set before the chunk runs.
  lua_sethook(state, Budget, LUA_MASKCOUNT, 1'000'000);
  if (luaL_loadbufferx(state, source.data(), source.size(), ("@" + chunkName).c_str(), "t") != LUA_OK ||
      lua_pcall(state, 0, 0, 0) != LUA_OK) {
    const char* message = lua_tostring(state, -1);
    check.problems.push_back({"", message ? message : "does not run"});
    lua_close(state);
    return check;
  }
  if (lua_getglobal(state, "version_code") != LUA_TTABLE) {
    check.problems.push_back({"version_code", "not set to a table"});
  } else if (lua_getfield(state, -1, "version") != LUA_TSTRING || !IsVersionText(lua_tostring(state, -1))) {
    check.problems.push_back({"version_code.version", "must be two to four dotted integers"});
  } else {
    check.version = lua_tostring(state, -1);
  }
  // The branches above leave different numbers of values on the stack. Clearing it puts
  // version_lua_list at index 1, where the lua_next loop expects it.
  lua_settop(state, 0);
  int kind = lua_getglobal(state, "version_lua_list");
  if (kind == LUA_TTABLE) {
    lua_pushnil(state);
    while (lua_next(state, 1) != 0) {
      // The types are tested before lua_tostring, which would turn a number key into a string in
      // place and confuse lua_next.
      if (lua_type(state, -2) != LUA_TSTRING || lua_type(state, -1) != LUA_TSTRING) {
        check.problems.push_back({"version_lua_list", "keys and values must be strings"});
      } else {
        check.scriptList[lua_tostring(state, -2)] = lua_tostring(state, -1);
      }
      // Drops the value and keeps the key, from which lua_next continues.
      lua_pop(state, 1);
    }
  } else if (kind != LUA_TNIL) {
    check.problems.push_back({"version_lua_list", "must be a table"});
  }
  lua_close(state);
  return check;
}

bool IsVersionText(std::string_view text) {
  // Nine digits limit a part to 999999999, which fits a 32-bit long, so std::stol in
  // CompareVersions stays in range.
  static const std::regex shape(R"(^[0-9]{1,9}(\.[0-9]{1,9}){1,3}$)");
  return std::regex_match(text.begin(), text.end(), shape);
}

int CompareVersions(std::string_view a, std::string_view b) {
  auto parts = [](std::string_view text) {
    std::vector<long> out;
    std::size_t start = 0;
    while (start <= text.size()) {
      auto dot = text.find('.', start);
      out.push_back(std::stol(std::string(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start))));
      if (dot == std::string_view::npos) break;
      start = dot + 1;
    }
    return out;
  };
  auto pa = parts(a);
  auto pb = parts(b);
  // Four is the most parts IsVersionText accepts. Parts compare as numbers, so 1.10 is newer than
  // 1.9, and 1.2 is older than 1.2.0 because its missing third part counts as -1.
  for (std::size_t i = 0; i < 4; ++i) {
    // A missing part is lower than any present part.
    long x = i < pa.size() ? pa[i] : -1;
    long y = i < pb.size() ? pb[i] : -1;
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

bool IsPlatformName(std::string_view name) { return name == "android" || name == "ios" || name == "win"; }

}  // namespace pack
