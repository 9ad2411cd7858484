// The reference side of the start-up pairs: the same bytes by the shortest road. A plain libzip
// extraction of the shipped archive, one kept-alive libcurl handle writing each address to a file,
// and whole-file reads of every table and bundle the road reads, each a phase of the clock.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "PhaseClock.h"

namespace benchstartup {

// One iteration, from its "extract" phase to the clock's stop; files go below persistent.
void RunReferenceRoad(const std::filesystem::path& archive, const std::vector<std::string>& urls,
                      const std::vector<std::string>& reads, const std::filesystem::path& persistent,
                      PhaseClock& phases);

}  // namespace benchstartup
