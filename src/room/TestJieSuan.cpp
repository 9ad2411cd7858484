/*
 * Listens for one network reply and writes the gains it carries to the log. GetJieSuanData reads
 * two lists through ReadGains, then five shorts, and logs after that, so the order of the reads
 * must match the package's layout. The handler is added in OnStart and removed in OnDestroy, with
 * listening_ recording whether there is one to remove.
 */
#include "room/TestJieSuan.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "network/NetEventHandler.h"

namespace bingo {

namespace {

PackageEventHandler Handler(TestJieSuan* self) {
  return PackageEventHandler::Of(self, "GetJieSuanData", &TestJieSuan::GetJieSuanData);
}

// A zero or negative count gives an empty list.
std::vector<std::pair<int32_t, int32_t>> ReadGains(Package& pack) {
  std::vector<std::pair<int32_t, int32_t>> gains;
  const int32_t count = pack.ReadInt();
  for (int32_t i = 0; i < count; ++i) {
    // The id is read in its own statement because C++ does not fix the order in which function
    // arguments are evaluated; two reads inside one call could swap id and amount.
    const int32_t id = pack.ReadInt();
    gains.emplace_back(id, pack.ReadInt());
  }
  return gains;
}

}  // namespace

void TestJieSuan::OnStart() {
  if (Btn) Btn->onClick.Add(this, [this] { BtnClick(); });
  NetEventHandler::AddNetEvent(PackCommand::SC_SubmitDataForJieSuan_Ret, Handler(this));
  listening_ = true;
}

void TestJieSuan::OnDestroy() {
  if (listening_) NetEventHandler::RomoveNetEvent(PackCommand::SC_SubmitDataForJieSuan_Ret, Handler(this));
  listening_ = false;
}

void TestJieSuan::GetJieSuanData(const std::shared_ptr<Package>& pack) {
  if (!pack) return;
  pack->Reset();
  // The whole body first: a reply cut short throws before anything is written.
  auto attributes = ReadGains(*pack);
  auto items = ReadGains(*pack);
  // The five values are not kept; reading them makes a reply that ends among them fail before the
  // log lines.
  for (int i = 0; i < 5; ++i) pack->ReadShort();
  engine::Log::Info("GetJieSuanData: " + std::to_string(attributes.size()) + " attribute gains, " +
                    std::to_string(items.size()) + " item gains");
  for (const auto& [id, amount] : attributes)
    engine::Log::Info("属性id:" + std::to_string(id) + "  getNum:" + std::to_string(amount));
  for (const auto& [id, amount] : items)
    engine::Log::Info("道具id:" + std::to_string(id) + "  getNum:" + std::to_string(amount));
}

void TestJieSuan::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("TestJieSuan")) return;
  registry.Register<TestJieSuan>("TestJieSuan", "Behaviour")
      .Field("Btn", &TestJieSuan::Btn)
      .Operation("BtnClick", &TestJieSuan::BtnClick);
}

}  // namespace bingo
