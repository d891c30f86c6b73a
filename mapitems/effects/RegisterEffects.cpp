/*
 * Enters the effect components in the engine's registry, pairing a text name with each C++ type.
 * The work is done in one plain function, so the names exist only after it has been called.
 */
#include "mapitems/effects/RegisterEffects.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "mapitems/effects/AnimatorParameters.h"
#include "mapitems/effects/DynamicBatching.h"
#include "mapitems/effects/MoskSequencer.h"
#include "mapitems/effects/MoskSpriteAnimations.h"
#include "mapitems/effects/SceneEffects.h"

void RegisterEffectComponents() {
  using engine::ComponentRegistry;
  // The particle system registers itself, but only when something links its file in.
  ComponentRegistry::Register<engine::ParticleSystem>("ParticleSystem");
  // The strings are separate literals, so renaming a class does not change its registered name.
  // Unusual spellings, as in PlanarRefectionManager and PEDestoryTimed, are part of the name, and
  // changing one here changes the key.
  ComponentRegistry::Register<MoskSequencer>("MoskSequencer");
  ComponentRegistry::Register<AnimatorParameters>("AnimatorParameters");
  ComponentRegistry::Register<Mosk_SpriteAnimations>("Mosk_SpriteAnimations");
  // Registered apart from its base class, since the quad variant overrides how a cell is shown.
  ComponentRegistry::Register<Mosk_QuadSpriteAnimations>("Mosk_QuadSpriteAnimations");
  ComponentRegistry::Register<DynamicBatchManager>("DynamicBatchManager");
  ComponentRegistry::Register<DynamicBatchNode>("DynamicBatchNode");
  ComponentRegistry::Register<DynamicBatchObject>("DynamicBatchObject");
  ComponentRegistry::Register<RenderQueue>("RenderQueue");
  ComponentRegistry::Register<PlanarRefectionManager>("PlanarRefectionManager");
  ComponentRegistry::Register<LightShadowMapFilter>("LightShadowMapFilter");
  ComponentRegistry::Register<ShadowMapArgumentUpdate>("ShadowMapArgumentUpdate");
  ComponentRegistry::Register<shadowTest>("shadowTest");
  ComponentRegistry::Register<RawImageWaterWave>("RawImageWaterWave");
  ComponentRegistry::Register<ParticlesScript>("ParticlesScript");
  ComponentRegistry::Register<PEDestoryTimed>("PEDestoryTimed");
}
