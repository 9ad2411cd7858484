// A test of the configuration tables: its own persistent data folder, the tables and the row cache
// reset before and after, standard-error logging off, and helpers that write table files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/TablePlayerLink.h"
#include "engine/platform/Settings.h"
#include "support/LogCapture.h"

namespace testsupport {

// The player-state side of the tables, held in memory.
class MemoryPlayerLink : public bingo::TablePlayerLink {
 public:
  std::int32_t level = 1;
  bingo::PlayerOfferValues offers;
  std::map<std::int32_t, std::int32_t> halloweenId_gameIdDic;
  std::map<std::int32_t, std::int32_t> pages;
  std::map<std::int32_t, std::vector<std::int32_t>> pictureDic;

  std::int32_t Level() const override { return level; }
  bingo::PlayerOfferValues Offers() const override { return offers; }
  bool HasHalloweenLink(std::int32_t eventId) const override { return halloweenId_gameIdDic.count(eventId) != 0; }
  void AddHalloweenLink(std::int32_t eventId, std::int32_t gameId) override {
    halloweenId_gameIdDic.emplace(eventId, gameId);
  }
  void AddPageInfo(std::int32_t gameId, std::int32_t page) override { pages[gameId] = page; }
  std::vector<std::int32_t> Pictures(std::int32_t gameId) const override {
    auto it = pictureDic.find(gameId);
    return it == pictureDic.end() ? std::vector<std::int32_t>{} : it->second;
  }
};

class TableFixture : public ::testing::Test {
 public:
  static std::filesystem::path SampleTablesFolder();

 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes bytes exactly as given to P/relative (folders created).
  std::filesystem::path WriteFile(const std::string& relative, const std::string& bytes) const;
  // Writes a table under P/config from lines joined with CR LF (and a final CR LF).
  std::filesystem::path WriteTable(const std::string& name, const std::vector<std::string>& lines) const;
  // Copies the sample tables of content/tables into P/config.
  void CopySampleTables() const;

  const std::filesystem::path& Persistent() const { return persistent_; }
  std::shared_ptr<MemoryPlayerLink> InstallMemoryLink();

  std::unique_ptr<LogCapture> log;

 private:
  std::filesystem::path root_;
  std::filesystem::path persistent_;
  std::filesystem::path savedPersistent_;
  engine::Settings savedSettings_;
};

}  // namespace testsupport
