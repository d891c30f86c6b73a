// Built-in resources, bundle archives and formats, name checks, variants, the
// material restore of pooled objects and the bundle packer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "assets/core/AssetInfo.h"
#include "assets/core/AssetManager.h"
#include "assets/core/MaterialRestore.h"
#include "assets/core/VariantMapper.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/device/Log.h"
#include "engine/resources/BundleFile.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SafePath.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/SceneManager.h"
#include "tests/assets/AssetFixtures.h"
#include "tools/bundlepack/BundlePacker.h"

namespace {

using namespace assets_test;

// Each name goes through both functions, and the test holds them to the same verdict:
// IsSafeRelativeName judges the text alone, ResolveInside gives a path only for a name that
// passes. A full ".." part is refused wherever it stands, while "..." is an ordinary name. "C:x"
// and backslashes are refused too, on every platform the test runs on.
TEST(SafePathTest, NamesFromOutside) {
  struct Case {
    const char* name;
    bool safe;
  } cases[] = {
      {"a.ab", true},         {"ui/panels/b.ab", true}, {"", false},          {"../x", false},
      {"a/../../x", false},   {"/etc/passwd", false},   {"C:/x", false},      {"C:x", false},
      {"a\\b", false},        {"a//b", false},          {"a/./b", false},     {"a/", false},
      {"..", false},          {"a\nb", false},          {"...", true},        {"中文/文件.ab", true},
  };
  // No file is written into the root, so ResolveInside has to accept "a.ab" without such a file on
  // disk.
  TempDir root("safe");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(engine::IsSafeRelativeName(c.name), c.safe);
    EXPECT_EQ(engine::ResolveInside(root.path(), c.name).has_value(), c.safe);
  }
  // A link inside the root that points out of it does not make a way out.
  fs::create_directory_symlink(fs::temp_directory_path(), root / "out");
  // As text "out/x.ab" is as good as any accepted name, so only following the link on disk can
  // show that it leaves the root.
  EXPECT_FALSE(engine::ResolveInside(root.path(), "out/x.ab"));
}

// The manifest holds a cycle between a.ab and c.ab, a bundle that names itself, an unsafe
// dependency, a dependency that is not listed and a repeated name, so one Parse call covers how
// each is treated.
TEST(ManifestTest, DependenciesAreTransitiveInManifestOrderAndCyclesEnd) {
  auto m = engine::AssetBundleManifest::Parse("m", R"({"bundles": [
    {"name": "c.ab", "dependencies": ["a.ab"]},
    {"name": "a.ab", "dependencies": ["c.ab", "a.ab"]},
    {"name": "b.ab", "dependencies": ["a.ab", "../x.ab"]},
    {"name": "d.ab", "variant": "hd", "dependencies": ["ghost.ab"]},
    {"name": "b.ab", "dependencies": []}
  ]})");
  ASSERT_TRUE(m);
  // b.ab needs a.ab, which needs c.ab, which leads back to a.ab and ends the walk. The answer
  // follows the manifest, where c.ab stands first, not the order of discovery. "../x.ab" is
  // dropped, and the second b.ab entry with its empty list does not replace the first.
  EXPECT_THAT(m->GetAllDependencies("b.ab"), ::testing::ElementsAre("c.ab", "a.ab"));
  // A bundle is not listed among its own dependencies, neither through its direct mention of
  // itself nor through the cycle over c.ab.
  EXPECT_THAT(m->GetAllDependencies("a.ab"), ::testing::ElementsAre("c.ab"));
  // ghost.ab has no entry of its own but is still reported, so a caller can be given names the
  // manifest does not describe.
  EXPECT_THAT(m->GetAllDependencies("d.ab"), ::testing::ElementsAre("ghost.ab"));
  EXPECT_TRUE(m->GetAllDependencies("nope.ab").empty());
  EXPECT_THAT(m->GetAllBundlesWithVariant(), ::testing::ElementsAre("d.ab"));
  std::string why;
  EXPECT_FALSE(engine::AssetBundleManifest::Parse("m", "{", &why));
  EXPECT_FALSE(why.empty());
  // An array is well-formed JSON but not a manifest, so Parse refuses by shape as well as by
  // syntax.
  EXPECT_FALSE(engine::AssetBundleManifest::Parse("m", "[]"));
}

// One archive serves two lifetimes: the first bundle is unloaded with its assets kept, the second
// takes its assets down with it.
TEST(AssetBundleTest, UnsafeEntriesAreSkippedAndAssetsOutliveTheBundle) {
  TempDir dir("bundle");
  WriteZip(dir / "x.ab", {{"Assets/Res/A.txt", "hello"}, {"../evil.txt", "no"}, {"Assets/Res/B.bytes", "b"}});
  engine::LogCapture log;
  // An unsafe entry costs only itself: the archive still opens, and the entry is logged and left
  // out of the asset names.
  auto bundle = engine::BundleFile::Open(dir / "x.ab");
  ASSERT_TRUE(bundle);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "unsafe entry name skipped: ../evil.txt"));
  EXPECT_THAT(bundle->GetAllAssetNames(), ::testing::ElementsAre("Assets/Res/A.txt", "Assets/Res/B.bytes"));
  // The lookup ignores case, so this spelling finds Assets/Res/A.txt.
  auto a = bundle->LoadAsset<engine::TextAsset>("assets/res/a.txt");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->text(), "hello");
  // The bare file name without folder or extension also finds an asset, and both spellings give
  // the same object, not two copies.
  EXPECT_EQ(bundle->LoadAsset<engine::TextAsset>("B"), bundle->LoadAsset<engine::TextAsset>("Assets/Res/B.bytes"));
  // With false only the bundle goes. Text that was already loaded stays readable, so the asset
  // must not depend on the open archive.
  bundle->Unload(false);
  EXPECT_FALSE(bundle->IsLoaded());
  EXPECT_EQ(a->text(), "hello");
  EXPECT_FALSE(a->IsDestroyed());

  auto again = engine::BundleFile::Open(dir / "x.ab");
  auto b = again->LoadAsset<engine::TextAsset>("B");
  // With true the loaded assets are destroyed as well. The pointer b can still be asked about it,
  // so holders can test IsDestroyed() instead of meeting freed memory.
  again->Unload(true);
  EXPECT_TRUE(b->IsDestroyed());

  EXPECT_FALSE(engine::BundleFile::Open(dir / "missing.ab"));
  WriteFile(dir / "junk.ab", "not a zip");
  EXPECT_FALSE(engine::BundleFile::Open(dir / "junk.ab"));
}

// Resource paths are given without extension and in any case, and the requested type decides which
// file or which part of it comes back.
TEST(ResourcesTest, PathsIgnoreCaseAndFoldersLoadWhole) {
  TempDir dir("res");
  WriteFile(dir / "UI/Icon/101.png", TinyPng(4, 4));
  WriteFile(dir / "UI/Icon/102.png", TinyPng(8, 2));
  // This side file cuts the 8x2 image into two 4x2 halves. "left" gives no x and "right" gives no
  // pivot, so both must have defaults.
  WriteFile(dir / "UI/Icon/102.png.sprites", R"({"pixelsPerUnit": 50, "sprites": [
      {"name": "left", "w": 4, "h": 2, "pivot": [0, 0]}, {"name": "right", "x": 4, "w": 4, "h": 2}]})");
  WriteFile(dir / "Data/Table/assets.bytes", "T");
  // The folder is global to Resources, which is why the test sets it back to empty at its end.
  engine::Resources::SetFolder(dir.path());
  auto t = engine::Resources::Load<engine::TextAsset>("data/table/ASSETS");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->text(), "T");
  // The other spelling gives the same object as before, so the cache key cannot depend on case.
  EXPECT_EQ(engine::Resources::Load<engine::TextAsset>("Data/Table/assets"), t);
  auto tex = engine::Resources::Load<engine::Texture2D>("UI/Icon/102");
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->width(), 8);
  EXPECT_EQ(tex->height(), 2);
  auto sprites = engine::Resources::LoadAll<engine::Sprite>("UI/Icon");
  // 101.png has no side file and yields one sprite named after the file. 102.png yields its two
  // named parts and no sprite for the whole image, so 1 + 2 = 3.
  ASSERT_EQ(sprites.size(), 3u);
  EXPECT_EQ(sprites[0]->name(), "101");
  EXPECT_EQ(sprites[1]->name(), "left");
  EXPECT_EQ(sprites[1]->pixelsPerUnit(), 50.0f);
  EXPECT_EQ(sprites[2]->rect().x, 4.0f);
  // A path that carries its extension finds nothing, even when asked for the general Asset type.
  EXPECT_FALSE(engine::Resources::Load<engine::Asset>("UI/Icon/102.png"));
  engine::Resources::SetFolder({});
}

// Remapping strips any variant from the name, looks for an active variant that is packed, and
// otherwise falls back to a packed one with a warning. The steps below change the active list
// between calls on one mapper, so their order matters.
TEST(VariantMapperTest, ActiveThenFuzzyMatch) {
  auto m = engine::AssetBundleManifest::Parse("m", R"({"bundles": [
    {"name": "atlas.ab.sd", "variant": "sd"}, {"name": "atlas.ab.md", "variant": "md"},
    {"name": "plain.ab"}]})");
  ZVK::VariantMapper mapper(m.get());
  // A bundle without variants comes back unchanged, here even before any variant is active.
  EXPECT_EQ(mapper.RemapVariantName("plain.ab"), "plain.ab");
  std::vector<std::string> active = {"hd", "sd"};
  mapper.ActivateVariants(&active);
  engine::LogCapture log;
  // "hd" is active but not packed for atlas.ab, so the choice falls on "sd". That is still a
  // proper match, hence no warning is expected on the next line.
  EXPECT_EQ(mapper.RemapVariantName("atlas.ab"), "atlas.ab.sd");
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
  std::vector<std::string> bad = {"xx", ""};
  mapper.ActivateVariants(&bad);  // an empty entry keeps the earlier list
  // The list is still hd, sd after the refused call. The name asks for md, but its variant is
  // replaced by the active one.
  EXPECT_EQ(mapper.RemapVariantName("atlas.ab.md"), "atlas.ab.sd");
  std::vector<std::string> none = {"xx"};
  mapper.ActivateVariants(&none);
  // Nothing packed matches "xx", so the first packed variant in manifest order is used, and the
  // warning names the active list.
  EXPECT_EQ(mapper.RemapVariantName("atlas.ab"), "atlas.ab.sd");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "activedVariant=[.xx]"));
  EXPECT_THAT(mapper.GetAllPackedAssetBundleNamesWithVariant("atlas.ab"),
              ::testing::ElementsAre("atlas.ab.sd", "atlas.ab.md"));
  // The ".ab" ending of a plain name is not mistaken for a variant.
  EXPECT_EQ(ZVK::VariantMapper::GetBundleNameWithoutVariant("x.ab"), "x.ab");
  ZVK::VariantMapper wide;
  // These names take the indexes 0 to 32, one more than a 32-bit mask has bits.
  for (int i = 0; i < 33; ++i) wide.GetVariantIndex("." + std::to_string(i));
  EXPECT_TRUE(wide.CheckVariantPacked(1u, ".32"));  // index 32 shares bit 0
}

// A renderer stand-in: draws with one material, named in its fields.
class TestRenderer : public engine::Component, public engine::MaterialSlot {
 public:
  // One map for all renderers, made on first use. The test fills it before a prefab is read,
  // because ReadFields() looks the material up at that moment.
  static std::map<std::string, std::shared_ptr<engine::Material>>& Library() {
    static std::map<std::string, std::shared_ptr<engine::Material>> m;
    return m;
  }
  // A name that is not in the library inserts an empty entry and leaves the renderer without a
  // material.
  void ReadFields(const engine::FieldReader& f) override { material_ = Library()[f.GetString("material")]; }
  std::shared_ptr<engine::Material> sharedMaterial() const override { return material_; }
  void SetSharedMaterial(std::shared_ptr<engine::Material> m) override { material_ = std::move(m); }

 private:
  std::shared_ptr<engine::Material> material_;
};
// Makes the type known by name, so that the prefab JSON below can ask for a "TestRenderer"
// component.
ENGINE_REGISTER_COMPONENT(TestRenderer)

TEST(MaterialRestoreTest, ARecycledInstanceGetsTheTemplatesLookBack) {
  TempDir dir("restore");
  WriteFile(dir / "scenes/A.json", R"({"objects": []})");
  WriteFile(dir / "resources/Fx/Glow.prefab", R"({"name": "Glow", "active": false,
    "components": [{"type": "MaterialRestore"}],
    "children": [{"name": "Body", "components": [{"type": "TestRenderer", "material": "base"}]},
                 {"name": "Plain", "components": [{"type": "TestRenderer", "material": "other"}]}]})");
  auto base = std::make_shared<engine::Material>("base", engine::Shader::Find("Sprites/Default"));
  // All channels start at 1, so a single changed channel is enough to show later whether the
  // colour came back.
  base->SetVector("_Color", {1, 1, 1, 1});
  TestRenderer::Library()["base"] = base;
  TestRenderer::Library()["other"] = std::make_shared<engine::Material>("other", engine::Shader::Find("Unlit"));
  engine::HeadlessBackend backend;
  engine::HeadlessConfig config;
  config.resourcesPath = dir / "resources";
  config.sceneFolder = dir / "scenes";
  backend.Init(config);
  engine::Resources::Refresh();
  // Replaces the asset table by a single row that leads from id 400011 to Fx/Glow.prefab in the
  // resources folder written above.
  auto assetTable = ZVK::AssetInfo::getAssetTable.Install([] {
    return std::vector<ZVK::AssetInfoPtr>{std::make_shared<ZVK::AssetInfo>(400011, "Fx", "Glow", ".prefab")};
  });
  ZVK::AssetInfo::Load(true);
  auto& am = ZVK::AssetManager::Instance();
  // The manager is a singleton, so anything pooled by an earlier test is dropped before this one
  // counts instances.
  am.Clean(true);
  am.Register();
  engine::SceneManager::LoadScene("A");
  backend.Frame();

  auto go = am.LoadAssetAndInstantiate(400011, false);
  ASSERT_TRUE(go);
  go->SetActive(true);  // wakes after the pool knows its template: it binds
  auto* restore = go->Locate<ZVK::MaterialRestore>();
  ASSERT_TRUE(restore && restore->inited);
  auto* body = go->Find("Body")->Locate<TestRenderer>();
  // The copy plays the part of an effect that gave the body its own material: another object, with
  // another colour and another shader than the template.
  auto copy = engine::Material::CopyOf(*base);
  copy->SetVector("_Color", {1, 0, 0, 1});
  copy->SetShader(engine::Shader::Find("Effect/Shine"));
  body->SetSharedMaterial(copy);

  am.RecycleSceneObject(go);
  EXPECT_EQ(body->sharedMaterial(), copy);  // the renderer keeps its own material
  // Channel 1 was set to 0 on the copy, so reading 1 here proves the template's value was written
  // back into it.
  EXPECT_EQ(copy->GetVector("_Color")[1], 1.0f);
  EXPECT_EQ(copy->shader(), base->shader());
  // The sibling uses a different material and must keep it: the snapshot is matched to each
  // renderer, not spread over the whole object.
  EXPECT_EQ(go->Find("Plain")->Locate<TestRenderer>()->sharedMaterial(), TestRenderer::Library()["other"]);

  // Two instances share one snapshot; destroying them releases it, never below 0.
  auto second = am.LoadAssetAndInstantiate(400011, false);
  // The second instance has to be woken as well, since binding to the template happens on waking
  // and the count below depends on it.
  second->SetActive(true);
  const auto* data = ZVK::MaterialRestore::FindTemplateData(restore->template_id);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->ref_count, 2);
  // Three releases meet a count of two: 2, 1, 0 and then still 0. The data pointer is read
  // afterwards, so the entry has to stay in place when its count reaches zero.
  ZVK::MaterialRestore::ReleaseTemplateMaterial(restore->template_id);
  ZVK::MaterialRestore::ReleaseTemplateMaterial(restore->template_id);
  ZVK::MaterialRestore::ReleaseTemplateMaterial(restore->template_id);
  EXPECT_EQ(data->ref_count, 0);

  // Pooled objects go first, while the asset table and the backend they were made with are still
  // there.
  am.Clean(true);
  ZVK::AssetInfo::Clear();
  assetTable.Reset();
  backend.Shutdown();
}

// Packs a small source tree and reads the result back through the runtime's own BundleFile and
// table parser, so writer and reader are held to one format.
TEST(BundlePackerTest, PacksWhatTheBundleManagerReads) {
  TempDir dir("pack");
  // The row supplies the packed path for id 104: the underscore in the dir column turns into a
  // folder step, giving Assets/Res/Prefab/Framework/Update.prefab.
  WriteFile(dir / "src/assets.tsv", "id\tdir\tname\tsuffix\n104\tPrefab_Framework\tUpdate\t.prefab\n");
  WriteFile(dir / "src/tmpl/Update.prefab", R"({"name": "Update"})");
  WriteFile(dir / "src/tables/a.bytes", "A");
  WriteFile(dir / "src/tables/sub/b.bytes", "B");
  WriteFile(dir / "src/list.json", R"({"stamp": 42, "bundles": [
    {"name": "t.ab", "folders": [{"source": "${T}", "suffix": ".bytes", "assetPrefix": "Assets/Res/Data/Table/"}]},
    {"name": "f.ab", "dependencies": ["t.ab"], "assets": [{"id": 104, "source": "tmpl/Update.prefab"}]}]})");
  bundlepack::Options o;
  o.packingList = dir / "src/list.json";
  o.sourceRoot = dir / "src";
  o.assetsTable = dir / "src/assets.tsv";
  o.outDir = dir / "out";
  // Fills the ${T} placeholder of the packing list. The folder it names is then walked with its
  // subfolders.
  o.vars["T"] = (dir / "src/tables").string();
  std::string error;
  ASSERT_TRUE(bundlepack::Pack(o, error)) << error;
  // The stamp of the packing list is written out as plain text.
  EXPECT_EQ(ReadFile(dir / "out/AssetBundles/datainfo.txt"), "42");
  const std::string list = ReadFile(dir / "out/AssetBundles/filelist.txt");
  EXPECT_THAT(list, ::testing::HasSubstr("f.ab,"));
  EXPECT_THAT(list, ::testing::HasSubstr("AssetBundles,"));
  EXPECT_THAT(list, ::testing::HasSubstr("bundletable,"));
  auto table = engine::BundleFile::Open(dir / "out/AssetBundles/bundletable");
  ASSERT_TRUE(table);
  auto text = table->LoadAsset<engine::TextAsset>("BundleTable.asset");
  ASSERT_TRUE(text);
  std::vector<ZVK::AssetBundleTable::BundleTableInfo> rows;
  ASSERT_TRUE(ZVK::AssetBundleTable::ParseRows(text->text(), rows, error));
  // Two table files and one prefab make three rows, in the order in which the packing list names
  // their bundles.
  ASSERT_EQ(rows.size(), 3u);
  // The path below the source folder, "sub/b.bytes", is kept and put behind the assetPrefix.
  EXPECT_EQ(rows[1].id, "Assets/Res/Data/Table/sub/b.bytes");
  EXPECT_EQ(rows[2].id, "Assets/Res/Prefab/Framework/Update.prefab");
  EXPECT_EQ(rows[2].abn, "f.ab");

  // Packing twice gives the same bundles.
  const std::string first = ReadFile(dir / "out/AssetBundles/f.ab");
  ASSERT_TRUE(bundlepack::Pack(o, error));
  // The comparison is byte for byte, so nothing that differs between runs, such as the current
  // time, may enter the archive.
  EXPECT_EQ(ReadFile(dir / "out/AssetBundles/f.ab"), first);

  WriteFile(dir / "src/list.json", R"({"bundles": [{"name": "../x.ab"}]})");
  // The name would lead out of the output folder. Pack refuses it and gives the reason through its
  // error argument.
  EXPECT_FALSE(bundlepack::Pack(o, error));
  EXPECT_THAT(error, ::testing::HasSubstr("bad bundle name"));
}

}  // namespace
