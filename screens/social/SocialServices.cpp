/*
 * Fetches row objects through the installed pool hooks and puts them in a known state, hands them
 * back, and ties the chat and friend message handlers to one token.
 */
#include "screens/social/SocialServices.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/client/ChatHandlers.h"
#include "net/client/FriendHandlers.h"
#include "platform/audio/WAudioManager.h"

engine::SceneObject* SocialServices::Take(int assetId, engine::Transform* parent) {
  engine::Ref<engine::SceneObject> obj = takeObject(assetId, parent);
  if (!obj) return nullptr;
  engine::Transform& t = obj->GetTransform();
  // The hook may deliver an object that sits under another parent. Position and rotation are reset
  // after the move because both are relative to the parent; the scale stays as delivered.
  // Activation comes last, so code that runs on it sees the final placement.
  if (parent && t.Parent() != parent) t.SetParent(parent, false);
  t.SetLocalPosition({0, 0, 0});
  t.SetLocalRotation(engine::Quaternion::identity());
  obj->SetActive(true);
  return obj.Get();
}

void SocialServices::Give(engine::SceneObject* obj) {
  if (obj) returnObject(engine::Ref<engine::SceneObject>(obj));
}

engine::HookToken SocialServices::RegisterMessageHandlers() {
  ChatHandlers::RegisterAll();
  FriendHandlers::RegisterAll();
  return engine::HookToken::Undoing([] {
    ChatHandlers::RemoveAll();
    FriendHandlers::RemoveAll();
  });
}

void SocialServices::Click() { WAudioManager::Instance().PostEvent(true, 100002, false); }
