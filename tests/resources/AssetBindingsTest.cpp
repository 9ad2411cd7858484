// The bundle getters and ABName as scripts reach them: assets come back as their kind's class, a
// template instantiates, missing things are nil, and a bad kind is a script error.
#include <gtest/gtest.h>

#include "engine/platform/Folders.h"
#include "resources/ABManager.h"
#include "support/ScriptedWorld.h"

namespace {

// Writes small bundles into the persistent folder, lets scripts fetch assets from them through
// LuaCallVelk, and checks the results with script expressions. Exec leaves globals behind that
// later Eval calls read, so the order of the steps matters. Run serves the calls that are expected
// to fail, because its result carries ok and the error text. The ABName test needs no bundle and
// compares the script table with the C++ one.
class AssetBindings : public testsupport::ScriptedWorld {
 public:
  void WriteBundle(const std::string& relative) {
    std::filesystem::path file = persistent / relative;
    std::filesystem::create_directories(file.parent_path());
    // The bundle is named after the file's stem, so "UI/Extra/extra.respak" is built as "extra".
    testsupport::BundleBuilder(file.stem().string())
        .PictureSprite("pic", 4, 2)
        .AddText("note", "hello")
        .AddTemplate("Panel", nlohmann::json{{"name", "Panel"}, {"children", nlohmann::json::array({{{"name", "Row"}}})}})
        .WriteTo(file);
  }
};

TEST_F(AssetBindings, ScriptsTakeAssetsOfEachKindFromBundles) {
  WriteBundle("UI/Extra/extra.respak");
  WriteBundle("Common/Item/item.respak");
  Exec(R"(
panel = LuaCallVelk.GetAssetFromAB('UI/Extra/extra.respak', 'Panel', AssetType.Template, 0, true)
copy = SceneObject.Clone(panel)
note = LuaCallVelk.GetAssetFromAB('UI/Extra/extra.respak', 'note', AssetType.Text, 0, true)
pic = LuaCallVelk.GetAssetFromAB('UI/Extra/extra.respak', 'pic', AssetType.Sprite, 0, true)
item = LuaCallVelk.GetItemImage('pic')
)");
  EXPECT_EQ(Eval<std::string>("copy.name"), "Panel(Clone)");
  EXPECT_EQ(Eval<std::string>("copy:FindChild('Row').name"), "Row");
  EXPECT_EQ(Eval<std::string>("note.text"), "hello");
  EXPECT_EQ(Eval<double>("pic.width"), 4);
  EXPECT_EQ(Eval<std::string>("item.name"), "pic");
  // rawequal ignores metamethods, so two separate wrappers around the same sprite would fail here.
  EXPECT_TRUE(Eval<bool>("rawequal(item, LuaCallVelk.GetItemImage('pic'))")) << "one asset, one userdata";
  // The two bundles land in different caches: the path without a fixed name goes by path, the item
  // bundle goes under its ABName.
  EXPECT_NE(bingo::ABManager::GetABFromAddMoreDic("UI/Extra/extra.respak"), nullptr);
  EXPECT_TRUE(bingo::ABManager::DicContainsAB(bingo::ABName::Item));

  // A missing asset, a missing bundle and a refused path all come back as nil; only the wrong
  // arguments further down raise a script error.
  EXPECT_TRUE(Eval<bool>("LuaCallVelk.GetAssetFromAB('UI/Extra/extra.respak', 'absent', AssetType.Sprite, 0, true) == nil"));
  EXPECT_TRUE(Eval<bool>("LuaCallVelk.GetIconImage('pic') == nil")) << "no icon bundle";
  EXPECT_TRUE(Eval<bool>("LuaCallVelk.GetAssetFromAB('../x.respak', 'pic', AssetType.Sprite, 0, true) == nil"));
  auto r = Run("return LuaCallVelk.GetAssetFromAB('UI/Extra/extra.respak', 'pic', 99, 0, true)");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("unknown AssetType 99"), std::string::npos) << r.error;
  r = Run("return LuaCallVelk.GetAssetFromAB('UI/Extra/extra.respak', 'pic', AssetType.Sprite, '0', true)");
  EXPECT_FALSE(r.ok) << "no string to number coercion";
}

TEST_F(AssetBindings, ABNameIsAReadOnlyTableOfTheFixedValues) {
  for (const auto& e : bingo::kABNames)
    EXPECT_EQ(Eval<int>("ABName." + std::string(e.name)), static_cast<int>(e.value)) << e.name;
  EXPECT_FALSE(Run("ABName.Hall_Map = 5").ok);
  // Read again after the rejected write, to show that the old value 2 is still in place.
  EXPECT_EQ(Eval<int>("ABName.Hall_Map"), 2);
}

}  // namespace
