// The main road's autoplay goes on from the hall through a round and back; roads that start from the
// hall take its steps up to the hall's first level points and add their own.
#pragma once

#include <sstream>
#include <string>

namespace e2etest {

inline std::string HallPartOfMainRoad(const std::string& autoplay) {
  std::istringstream in(autoplay);
  std::string steps;
  for (std::string line; std::getline(in, line);) {
    steps += line + "\n";
    if (line.starts_with("object HallCanvas/MapPlace/")) break;
  }
  return steps;
}

}  // namespace e2etest
