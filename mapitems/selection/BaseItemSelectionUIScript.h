#pragma once
// The widget under a lifted item (asset 200005): the green or red grid of its
// footprint lying on the ground and, above the item facing the camera, the
// confirm, cancel and remove buttons. One per dragged item, taken from the pool
// under the item's "UIRoot" at the drag start and handed back at its end.
// Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Hook.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/EventManager.h"

class BaseItemScript;
class BaseItemSpriteButton;

class BaseItemSelectionUIScript : public engine::Component {
 public:
  static constexpr int kAssetId = 200005;

  BaseItemScript* baseitem = nullptr;
  engine::Ref<engine::SceneObject> Container;
  std::map<int, BaseItemSpriteButton*> _baseItemSpriteBtns;
  std::vector<BaseItemSpriteButton*> _baseItemSpriteBtnsList;
  std::vector<engine::SpriteRenderer*> Sprites;
  engine::SpriteRenderer* Grid = nullptr;
  std::shared_ptr<engine::Sprite> GridGreen, GridRed;

  void ReadFields(const engine::FieldReader& fields) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // Keeps the buttons in the clear view: over the item, or under its grid
  // when over it they would stand behind the top bar.
  void LateUpdate() override;
  bool ButtonsBelow() const { return below_; }

  // The lowest screen row (pixels from the bottom) that the main screen's top
  // bar covers; the town is seen below it. Unset: nothing covers the top.
  static inline engine::Hook<float()> clearTop{engine::Need::optional, "BaseItemSelectionUIScript::clearTop"};

  void Init(BaseItemScript& item);
  void RefreshSpriteButton(bool isPositionPlacable);
  // Green shows the free grid, red the blocked one; other colours change nothing.
  void SetGridColor(engine::Color color);
  void ShowGrid(bool show);
  void SetSpritesOrder();
  void SpriteBtns(int instanceId);
  void BlockDoInit();
  void BlockDoDestory();
  // Event 4002: [true] when a tutorial block has just been set.
  void BlockBroadcast(const ZVK::EventArgs& args);
  // Event 1001: the buttons keep their size on screen as the view zooms.
  void CameraZoom(const ZVK::EventArgs& args);
  BaseItemSpriteButton* Button(int type) const;
  // Green (true) or red (false) as last set.
  bool IsGreen() const { return green_; }

  // Shows (taking one from the pool when none is shown) or hands back the
  // widget of `item`, with its grid and confirm button for `placeable`.
  static void Show(BaseItemScript& item, bool show, bool placeable);
  // The shown widget of `item`, or none.
  static BaseItemSelectionUIScript* Of(BaseItemScript& item);
  // JSON of the shown widgets: item, grid colour and each button's state and
  // screen point (scenario dumps and tests).
  static std::string DumpShown();

 private:
  void Listen(int id, void (BaseItemSelectionUIScript::*fn)(const ZVK::EventArgs&), bool on);
  bool green_ = true;
  bool below_ = false;
  bool listeningBlock_ = false, listeningZoom_ = false;
};
