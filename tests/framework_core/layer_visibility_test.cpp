// Show and hide by layer over the project's own layer table.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/core/ProjectSettings.h"
#include "engine/render/ParticleSystem.h"
#include "engine/device/Log.h"
#include "framework/core/LumoMath.h"

namespace {

using LayerVisibilityTest = EngineTest;

// Each pair is looked up in both directions, so renaming a layer in the table without its
// constant, or moving the constant alone, fails on the row concerned.
TEST(ProjectLayers, ShowAndHideLayersAreDefined) {
  struct Case {
    const char* name;
    int layer;
  } cases[] = {
      {"Actor", engine::Layers::Actor}, {"Particles", engine::Layers::Particles}, {"Hide", engine::Layers::Hide}};
  for (const auto& c : cases) {
    EXPECT_EQ(engine::LayerMask::NameToLayer(c.name), c.layer) << c.name;
    EXPECT_EQ(engine::LayerMask::LayerToName(c.layer), c.name);
  }
  // No layer index is named twice.
  for (int a = 0; a < engine::Layers::Count; ++a) {
    const std::string name = engine::LayerMask::LayerToName(a);
    // An index without a name gives empty text and is skipped. If two indices shared a name, the
    // lookup could answer with just one of them, and the other would fail here.
    if (!name.empty()) EXPECT_EQ(engine::LayerMask::NameToLayer(name), a) << name;
  }
}

TEST_F(LayerVisibilityTest, HideThenShowMovesTheHierarchyAndKeepsIndicators) {
  auto root = engine::SceneObject::Create("actor");
  auto body = engine::SceneObject::Create("body", &root->GetTransform());
  auto smoke = engine::SceneObject::Create("smoke", &root->GetTransform());
  auto sci = engine::SceneObject::Create("sci", &root->GetTransform());
  auto underSci = engine::SceneObject::Create("ring", &sci->GetTransform());
  sci->SetTag("SCI");
  sci->SetLayer(engine::Layers::BaseItemSprite);
  underSci->SetLayer(engine::Layers::BaseItemSprite);
  smoke->AddComponent<engine::ParticleSystem>();

  engine::LogCapture log;
  EXPECT_FALSE(Lumo_Math::IsSceneObjHidden(*root));
  Lumo_Math::SetSceneObjVisible(*root, false);
  for (auto* obj : {root.Get(), body.Get(), smoke.Get()}) EXPECT_EQ(obj->Layer(), engine::Layers::Hide) << obj->Name();
  EXPECT_TRUE(Lumo_Math::IsSceneObjHidden(*root));
  // The SCI tag shields the whole branch: ring carries no tag itself, yet stays on its layer
  // because its parent has one.
  EXPECT_EQ(sci->Layer(), engine::Layers::BaseItemSprite);
  EXPECT_EQ(underSci->Layer(), engine::Layers::BaseItemSprite);

  // Hiding again is no change.
  body->SetLayer(engine::Layers::Role);
  // Root is still on Hide, so this call must stop before walking the children. Body, moved to Role
  // by hand, would land on Hide again if it did not.
  Lumo_Math::SetSceneObjVisible(*root, false);
  EXPECT_EQ(body->Layer(), engine::Layers::Role);

  Lumo_Math::SetSceneObjVisible(*root, true);
  // Showing restores no remembered layer. Body was on Role just before and still comes out on
  // Actor, while smoke goes to Particles because it holds a ParticleSystem.
  EXPECT_EQ(root->Layer(), engine::Layers::Actor);
  EXPECT_EQ(body->Layer(), engine::Layers::Actor);
  EXPECT_EQ(smoke->Layer(), engine::Layers::Particles);
  EXPECT_EQ(sci->Layer(), engine::Layers::BaseItemSprite);
  EXPECT_FALSE(Lumo_Math::IsSceneObjHidden(*root));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);  // every layer name is known

  // SetVisibleSameAs follows the target.
  auto other = engine::SceneObject::Create("other");
  Lumo_Math::SetVisibleSameAs(*other, *root);
  EXPECT_EQ(other->Layer(), engine::Layers::Default);  // root is shown, other was never hidden
  Lumo_Math::SetSceneObjVisible(*root, false);
  Lumo_Math::SetVisibleSameAs(*other, *root);
  EXPECT_TRUE(Lumo_Math::IsSceneObjHidden(*other));
}

}  // namespace
