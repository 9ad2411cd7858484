// MyIO and MyIO.Zip for scripts. Every path that is written, deleted, renamed or made an archive must
// lie inside the persistent data folder; a path that is only read, inside it or the read-only data
// folder. A refused path raises a Lua error and touches nothing.
#include "core/MyIO.h"
#include "core/bind/CoreBindings.h"
#include "resources/ScriptPaths.h"
#include "scripting/Bindings.h"

namespace bingo {

namespace {

// Keeps the order and number of the paths, replacing each with its checked form. One refused path
// ends the whole call, so a list is used complete or not at all. An empty list gives an empty
// list.
std::vector<std::string> Readables(const std::vector<std::string>& paths, const char* op) {
  std::vector<std::string> out;
  for (const auto& p : paths) out.push_back(ScriptPaths::Readable(p, op));
  return out;
}

}  // namespace

void BindMyIO(Bindings& b) {
  using W = ScriptPaths;
  // GetDirs is held to the stricter write rule despite its name, and it returns nothing to the
  // script. The two forms of Copy differ in their number of arguments, the longer one adding the
  // overwrite flag.
  b.Table("MyIO")
      .Overloads("Copy",
                 [](std::string from, std::string to) { MyIO::Copy(W::Readable(from, "MyIO.Copy"), W::Writable(to, "MyIO.Copy")); },
                 [](std::string from, std::string to, bool overwrite) {
                   MyIO::Copy(W::Readable(from, "MyIO.Copy"), W::Writable(to, "MyIO.Copy"), overwrite);
                 })
      .Function("GetDirs", [](std::string dir, std::string suffix) { MyIO::GetDirs(W::Writable(dir, "MyIO.GetDirs"), suffix); })
      .Function("ReplaceSuffix",
                [](std::string dir, std::string suffix) { MyIO::ReplaceSuffix(W::Writable(dir, "MyIO.ReplaceSuffix"), suffix); });

  b.Table("MyIO.Zip")
      .Function("Decompression",
                [](std::string source, std::string target) {
                  MyIO::Zip::Decompression(W::Readable(source, "Zip.Decompression"), W::Writable(target, "Zip.Decompression"));
                })
      .Overloads("Compression",
                 [](std::string archive, int level, std::optional<std::vector<std::string>> source) {
                   // A missing source list ends the call quietly, before any path is checked, so
                   // even a refused archive path raises no error then. An empty list is not a
                   // missing one and goes on to Compression.
                   if (!source) return;
                   MyIO::Zip::Compression(W::Writable(archive, "Zip.Compression"), level,
                                          Readables(*source, "Zip.Compression"));
                 },
                 [](std::string archive, std::string base, int level, std::optional<std::vector<std::string>> source) {
                   if (!source) return;
                   MyIO::Zip::Compression(W::Writable(archive, "Zip.Compression"), base, level,
                                          Readables(*source, "Zip.Compression"));
                 })
      .Function("GetDirectoryFile",
                [](std::string folder, std::vector<std::string> toStore) {
                  // toStore is this lambda's own copy. The call works on that copy and it is then
                  // returned, so a script must use the result; the list it passed in stays as it
                  // was.
                  MyIO::Zip::GetDirectoryFile(W::Readable(folder, "Zip.GetDirectoryFile"), toStore);
                  return toStore;
                })
      .Overloads("CompressionDirectory",
                 [](NullableString source, std::string archive, int level) {
                   // Null and empty sources are both treated as nothing to do, again ahead of the
                   // path checks.
                   if (source.isNull || source.value.empty()) return;
                   MyIO::Zip::CompressionDirectory(W::Readable(source.value, "Zip.CompressionDirectory"),
                                                   W::Writable(archive, "Zip.CompressionDirectory"), level);
                 },
                 [](std::string base, std::string platform, std::string archive, int level,
                    std::optional<std::vector<std::string>> sources) {
                   // This form takes five arguments against three in the one above, and only its
                   // list may be missing.
                   if (!sources) return;
                   MyIO::Zip::CompressionDirectory(base, platform, W::Writable(archive, "Zip.CompressionDirectory"), level,
                                                   Readables(*sources, "Zip.CompressionDirectory"));
                 })
      .Function("DecompressionDirectory", [](std::string text) { MyIO::Zip::DecompressionDirectory(text); })
      .Function("CopyFolder", [](std::string from, std::string to) {
        MyIO::Zip::CopyFolder(W::Readable(from, "Zip.CopyFolder"), W::Writable(to, "Zip.CopyFolder"));
      });
  // The nested class as a field of MyIO.
  lua_State* L = b.L();
  // The global's key is the whole text "MyIO.Zip", dot included, whereas a script writing MyIO.Zip
  // looks for the field Zip in MyIO. The steps below add that field, so they must come after both
  // tables are bound.
  lua_getglobal(L, "MyIO.Zip");
  bridge::PushStatics(L, "MyIO");
  // The stack holds Zip, then MyIO on top. The insert swaps them to MyIO, Zip, so that the value
  // is on top for the field write. That write takes Zip off, and the final pop removes MyIO,
  // leaving the stack as it was found.
  lua_insert(L, -2);
  bridge::RawSetField(L, -2, "Zip");
  lua_pop(L, 1);
}

}  // namespace bingo
