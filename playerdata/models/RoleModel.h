#pragma once
// One instance of a character's or animal's model as its gameplay model sees
// it: the map instance plays the animations, the portrait instance is filmed
// for the dialog screen. The map item makes both (mapitems/render); a model
// without them (tests, a missing template) simply skips the looks.
#include "engine/math/Vector3.h"
#include "playerdata/models/ModelItem.h"

namespace engine {
class RenderTexture;
}

class IRoleModel {
 public:
  virtual ~IRoleModel() = default;
  virtual bool HasAnimator() const = 0;
  // Plays a state on layer 0 from a normalized time, or blends into it.
  virtual void Play(const char* state, float normalizedTime) = 0;
  virtual void CrossFade(const char* state, float seconds) = 0;
  // The face of an expression (emoji_type id); characters only.
  virtual void SetEmoji(int type) = 0;
  virtual void SetActive(bool active) = 0;
  virtual const engine::RenderTexture* GetUIRoleRT() const = 0;
  virtual void EnableUIRoleCamera(bool isEnable, bool camIsRelativeToLeft) = 0;
};

// The dialog's picture of a portrait copy: shown, its camera on from the side
// asked; none without a copy or a picture.
inline const engine::RenderTexture* ShowPortrait(IRoleModel* portrait, bool camIsRelativeToLeft) {
  if (!portrait) return nullptr;
  const engine::RenderTexture* rt = portrait->GetUIRoleRT();
  if (rt) {
    portrait->SetActive(true);
    portrait->EnableUIRoleCamera(true, camIsRelativeToLeft);
  }
  return rt;
}

// What the gameplay model asks of the map item about its models.
class IRoleModelHost {
 public:
  virtual ~IRoleModelHost() = default;
  // The map instance (portrait false) or the portrait copy; none when absent.
  virtual IRoleModel* Model(bool portrait) = 0;
  // Makes the portrait copy under the item's container at its model's spot,
  // turned by `euler` when given, on the portrait layer, hidden. False when
  // no copy could be made.
  virtual bool CreatePortraitModel(const engine::Vector3* euler) = 0;
  // The item's ModelContainer: its forward, its local turn, a turn to face a target.
  virtual engine::Vector3 ModelForward() const = 0;
  virtual void SetModelLocalEuler(engine::Vector3 euler) = 0;
  virtual void FaceModelTowards(const IModelItem& target) = 0;
  // Returns the portrait copy to the pool.
  virtual void ReleasePortraitModel() = 0;
  // The first of its item id on the map (animals make one portrait per id).
  virtual bool FirstOfItsId() const = 0;
};
