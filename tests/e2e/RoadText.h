// What the built client leaves behind for the roads to read: its play log on standard output
// ("   12.367 scene 1Main"), its error stream and the files it writes.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace e2etest {

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

// A play-log line: its kind ("scene") and the rest of it ("1Main").
struct PlayLine {
  std::string kind;
  std::string detail;
};

inline std::vector<PlayLine> PlayLog(const std::string& out) {
  std::vector<PlayLine> lines;
  for (const std::string& line : Lines(out)) {
    std::istringstream in(line);
    double time = 0;
    PlayLine parsed;
    if (!(in >> time >> parsed.kind)) continue;
    std::getline(in >> std::ws, parsed.detail);
    lines.push_back(std::move(parsed));
  }
  return lines;
}

// The details of the play-log lines of one kind that begin with prefix.
inline std::vector<std::string> Details(const std::vector<PlayLine>& log, const std::string& kind,
                                        const std::string& prefix = {}) {
  std::vector<std::string> out;
  for (const PlayLine& line : log)
    if (line.kind == kind && line.detail.starts_with(prefix)) out.push_back(line.detail);
  return out;
}

inline std::vector<std::string> Details(const std::string& out, const std::string& kind,
                                        const std::string& prefix = {}) {
  return Details(PlayLog(out), kind, prefix);
}

inline std::vector<std::string> SanitizerReports(const std::string& err) {
  std::vector<std::string> out;
  for (const std::string& line : Lines(err))
    for (const char* mark : {"ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer"})
      if (line.find(mark) != std::string::npos) out.push_back(line);
  return out;
}

}  // namespace e2etest
