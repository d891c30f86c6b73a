#pragma once
// A tappable sprite over a map item (the lifted item's confirm, cancel and
// remove buttons, a bubble's own button). Its object lies on the
// "BaseItemSprite" layer, which the camera ray-casts for sprite taps; the city
// scene routes a tap by `Type` to the item `InstanceId`. Main thread only.
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"

class BaseItemSpriteButton : public engine::Component {
 public:
  enum : int { Confirm = 0, Cancel = 1, Action = 2, Remove = 3 };

  int Type = Confirm;
  // The button takes taps (an inactive one is greyed and ignored).
  bool isActive = true;
  int InstanceId = -1;
  // Set by the widget that owns the button (a product bubble's cell: its slot and state).
  int index = 0;
  int state = 0;
  engine::SpriteRenderer* image = nullptr;
  engine::BoxCollider* pickBox = nullptr;
  // Tutorial bans on confirm, cancel and the action/remove buttons.
  bool ban_sprite_true = false, ban_sprite_false = false, ban_sprite_function = false;

  void Awake() override;
  void OnDisable() override;
  void ReadFields(const engine::FieldReader& fields) override;

  void Init(int instanceId);
  void SetActive(bool active);
  void SetBlockBroadcast(bool _true, bool _false, bool _function);
  void BlockDoInit();
  void BlockDoDestory();

  static constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};

 private:
  void ClearBans();
};
