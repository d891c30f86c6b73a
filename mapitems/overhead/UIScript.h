#pragma once
// The holder of the small widgets over one map item, a component on the
// item's "UIRoot": the collect notification, the product bubble, the build
// timer, the auto-production bubble and the point tip, at most one of each,
// taken from the scene-object pool when first shown and handed back when
// hidden. It refers to its widgets by weak handle; the pool owns them. It also
// launches over boxes, which it does not keep. Main thread only.
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class BaseItemScript;
class BaseItemSelectionUIScript;
class BaseItemCollectNotificationUIScript;
class BaseItemProductUIScript;
class BaseItemAutoProducterUIScript;
class BaseItemTimerScript;
class BaseItemPointTipsUI;
class BaseItemOverUI;
namespace engine {
class Camera;
}

class UIScript : public engine::Component {
 public:
  static constexpr int kSelectionAsset = 200005, kNotificationAsset = 200006, kProductAsset = 200007,
                       kProductCellAsset = 200008, kTimerAsset = 200009, kOverBoxAsset = 200010,
                       kPointTipAsset = 200011, kAutoProductAsset = 200012;

  // The holder of `item` (added to its "UIRoot" on first use); none without a "UIRoot".
  static UIScript* Of(BaseItemScript& item);
  // The holder when one was made, without making one.
  static UIScript* Find(const BaseItemScript& item);

  engine::Ref<BaseItemCollectNotificationUIScript> collectNotificationUIInstance;
  engine::Ref<BaseItemProductUIScript> productUIInstance;
  engine::Ref<BaseItemAutoProducterUIScript> autoProductUIInstance;
  engine::Ref<BaseItemTimerScript> timerUIInstance;
  engine::Ref<BaseItemPointTipsUI> pointTipUIInstance;
  BaseItemScript* _baseItem = nullptr;

  void SetData(BaseItemScript* baseItem) { _baseItem = baseItem; }

  // The selection widget lives with the drag; showing it hides the point tip first.
  void ShowSelectionUI(bool isTrue);
  bool ShowNotificationUI(bool isTrue, std::function<void()> callback);
  void ShowProductUI(bool isTrue);
  void ShowBuildingTimerUI(bool isTrue, int money, const std::string& time);
  void ShowAutoProductUI(bool isTrue, int type, int curProduct, int maxProduct, const std::string& leastTime,
                         int itemId);
  void RefreshAutoProductUI(int type, int curProduct, int maxProduct, const std::string& leastTime, int itemId);
  void HideAutoProductUI();
  void ShowPointTipUI(bool isTrue);
  // An icon jumping from oriPos to tarPos; callback once when it lands (or the map is cleared).
  BaseItemOverUI* ShowOverUI(int id, engine::Vector3 oriPos, engine::Vector3 tarPos, std::function<void()> callback);
  void ShowProgressUI(bool) {}
  void DoDestory();

  // The point tip tells its holder when it hands itself back: the holder
  // drops its reference, so it never hands back or reuses a tip that the pool
  // may already have given to another item.
  void OnPointTipRecycled(const BaseItemPointTipsUI& tip);

  void OnDisable() override;

  // What a person sees of the item through `cam`: its own pictures' box, the
  // drawn frame of a character or animal ("model") and each shown widget's
  // box, in pixels from the bottom left ({x, y, w, h}), by kind
  // ("notification", "product", "auto", "timer", "pointTip").
  static nlohmann::json ScreenBoxes(const BaseItemScript& item, const engine::Camera& cam);
  // The box of every shown renderer at or below `root`; null when none is shown.
  static nlohmann::json ScreenBoxOf(const engine::SceneObject* root, const engine::Camera& cam);

 private:
  template <class W>
  W* Create(int assetId);
  template <class W>
  void HandBack(engine::Ref<W>& widget);
};
