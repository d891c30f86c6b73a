#pragma once
// The map-editing switches of the test harness, which the GM panel's
// "Editor" section drives. The section shows only while a harness exists.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class TestTool : public engine::Component {
 public:
  static inline engine::Ref<TestTool> instance;
  static inline int layoutDirection = 0;
  static inline int rotateSetting = 0;

  int CurLayer = 0;
  bool CanPlaceRepeat = true;
  bool isUseGrid = false;
  bool isShowAreaView = false;
  bool roleLookAtCamera = true;
  bool FogCollider = false;

  void Awake() override;
  void OnDestroy() override;
};
