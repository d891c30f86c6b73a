/*
 * Takes a pooled effect, moves it, restarts whatever in it has run before, then starts its recycle
 * timer. Components that have not started yet are skipped, as a sequencer's own Start launches it
 * the first time.
 */
#include "mapitems/effects/EffectPlayer.h"

#include "mapitems/effects/MoskSequencer.h"
#include "mapitems/effects/MoskSpriteAnimations.h"
#include "mapitems/render/MapItemPool.h"
#include "mapitems/render/TimedObjects.h"

engine::Ref<engine::SceneObject> EffectPlayer::PlayAt(int assetId, engine::Vector3 world) {
  engine::Ref<engine::SceneObject> go = MapItemPool::Spawn(assetId, nullptr);
  if (!go) return {};
  go->GetTransform().SetPosition(world);
  Restart(*go);
  if (auto* recycle = go->Locate<AutoRecycleOBJ>()) recycle->ActiveAutoRecycle(nullptr);
  return go;
}

void EffectPlayer::Restart(engine::SceneObject& effect) {
  // A pooled effect has started before: its sequences wait to be told to run again.
  for (MoskSequencer* s : effect.LocateAllInTree<MoskSequencer>(true))
    if (s->HasStarted()) {
      // Has to come before ResetSequence, which returns at once while this flag is set, as it is
      // after a Stop.
      s->m_Stopped = false;
      s->ResetSequence();
    }
  for (Mosk_SpriteAnimations* a : effect.LocateAllInTree<Mosk_SpriteAnimations>(true))
    if (a->HasStarted()) {
      a->Reset(true);
      a->SetEnabled(true);
      a->MoveTexture();
    }
  for (engine::ParticleSystem* p : effect.LocateAllInTree<engine::ParticleSystem>(true))
    if (p->HasStarted()) {
      p->Clear();
      if (p->playOnAwake) p->Play();
    }
}
