/*
 * Turns folders of bundle sources into bundle files by parsing a folder's index and replaying its
 * dependencies, assets and files into a BundleWriter. The tree walk hands each source folder it
 * finds to the single-folder function and stops at the first failure.
 */
#include "support/ContentBundles.h"

#include <fstream>
#include <iterator>
#include <set>

#include "engine/scene/Bundle.h"

namespace testsupport {

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

bool WriteContentBundle(const fs::path& folder, const fs::path& out, std::string* why) {
  auto index = engine::AssetIndex::Parse(ReadAll(folder / engine::kBundleIndexFile), why);
  if (!index) return false;
  engine::BundleWriter writer(index->bundle);
  for (const auto& dependency : index->dependencies) writer.AddDependency(dependency);
  std::set<std::string> files;
  for (const auto& asset : index->assets) {
    writer.AddAsset(asset.name, asset.kind, asset.file, asset.fields);
    // Several assets may name the same file; the set lets its bytes be added just once, and an
    // asset without a file adds none.
    if (!asset.file.empty() && files.insert(asset.file).second) writer.AddFile(asset.file, ReadAll(folder / asset.file));
  }
  std::error_code ec;
  fs::create_directories(out.parent_path(), ec);
  return writer.Write(out, why);
}

bool WriteAllContentBundles(const fs::path& content, const fs::path& target, std::string* why) {
  for (const char* top : {"bundles", "packs"}) {
    const fs::path base = content / top;
    for (auto it = fs::recursive_directory_iterator(base); it != fs::recursive_directory_iterator(); ++it) {
      if (!it->is_directory() || it->path().extension() != ".respak") continue;
      // The path is taken relative to base, so bundles/a/b.respak and packs/a/b.respak would both
      // land at a/b.respak inside target.
      if (!WriteContentBundle(it->path(), target / fs::relative(it->path(), base), why)) {
        if (why) *why = fs::relative(it->path(), content).generic_string() + ": " + *why;
        return false;
      }
      // A source is itself a folder, so the walk is told not to descend into the one just written.
      it.disable_recursion_pending();
    }
  }
  return true;
}

}  // namespace testsupport
