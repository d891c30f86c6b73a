#pragma once
// A sound object of the middleware, carried by a scene object. Events posted
// on it play at its object (or the object it follows).
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

class AkGameObj : public engine::Component {
 public:
  void InitSoundObj(engine::Ref<engine::SceneObject> follow, bool isToCache, bool isStatic, bool isAutoRecovery);
  // Posts the event of a sound table id; an id without a row posts nothing.
  void PostEvent(int id);
  void PostEvent(const std::string& eventName);
  void Stop(int id);
  void StopAll();
  std::uint64_t SoundObjectId() const;

  engine::Ref<engine::SceneObject> followTarget;
  bool isToCache = false;
  bool isStatic = false;
  bool isAutoRecovery = false;
};
