/*
 * Gives each table test a temporary persistent folder, an empty table registry, no player link and
 * a log capture. SetUp() saves the process-wide folder and settings before changing anything, and
 * TearDown() puts them back and deletes the folder. Tests write tables below "config" or copy the
 * samples there, then load them through the registry.
 */
#include "support/TableFixture.h"

#include <fstream>
#include <random>

#include <unistd.h>

#include "config/TableRegistry.h"
#include "engine/platform/Folders.h"
#include "engine/base/Log.h"

namespace testsupport {

void TableFixture::SetUp() {
  savedPersistent_ = engine::Folders::Persistent();
  savedSettings_ = engine::Settings::Current();
  std::random_device rd;
  // The process id and a random number keep test processes that run side by side out of each
  // other's folders.
  root_ = std::filesystem::temp_directory_path() /
          ("bingo-tables-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
  persistent_ = root_ / "persistent";
  std::filesystem::create_directories(persistent_ / "config");
  engine::Folders::SetPersistent(persistent_);
  engine::Log::SetStderr(false);
  bingo::TableRegistry::ResetAll();
  bingo::TablePlayerLink::Install(nullptr);
  log = std::make_unique<LogCapture>();
}

void TableFixture::TearDown() {
  // The capture is released while the log is still set up as the test used it; the log's own reset
  // comes last.
  log.reset();
  bingo::TableRegistry::ResetAll();
  bingo::TablePlayerLink::Install(nullptr);
  engine::Settings::Current() = savedSettings_;
  engine::Folders::SetPersistent(savedPersistent_);
  // With an error code, a folder that cannot be removed does not throw out of the tear-down.
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
  engine::Log::ResetForTests();
}

std::filesystem::path TableFixture::WriteFile(const std::string& relative, const std::string& bytes) const {
  std::filesystem::path file = persistent_ / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return file;
}

// Every line ends in CR LF, the last one included: "a,b" and "1,2" give "a,b\r\n1,2\r\n". No lines
// give an empty file.
std::filesystem::path TableFixture::WriteTable(const std::string& name, const std::vector<std::string>& lines) const {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return WriteFile("config/" + name, text);
}

std::filesystem::path TableFixture::SampleTablesFolder() {
  return std::filesystem::path(BINGO_SOURCE_DIR) / "content" / "tables";
}

// Relies on the "config" folder made in SetUp(). Files with other extensions are skipped, and a
// table of the same name is overwritten.
void TableFixture::CopySampleTables() const {
  for (const auto& entry : std::filesystem::directory_iterator(SampleTablesFolder())) {
    if (entry.path().extension() != ".csv") continue;
    std::filesystem::copy_file(entry.path(), persistent_ / "config" / entry.path().filename(),
                               std::filesystem::copy_options::overwrite_existing);
  }
}

// The caller gets the same link that was installed, so it can inspect it after the tables have
// used it.
std::shared_ptr<MemoryPlayerLink> TableFixture::InstallMemoryLink() {
  auto link = std::make_shared<MemoryPlayerLink>();
  bingo::TablePlayerLink::Install(link);
  return link;
}

}  // namespace testsupport
