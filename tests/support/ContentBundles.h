// Bundle files made from the content's bundle sources (a folder with its asset index), as the content
// build makes them, for suites and benchmarks that run on the shipped bundles without packing.
#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

// Writes the bundle source folder as the bundle file out (its folders made); false with why.
bool WriteContentBundle(const std::filesystem::path& folder, const std::filesystem::path& out, std::string* why);

// Every bundle source under content/bundles and content/packs, each written at its path below those
// folders inside target; false with why at the first that fails.
bool WriteAllContentBundles(const std::filesystem::path& content, const std::filesystem::path& target,
                            std::string* why);

}  // namespace testsupport
