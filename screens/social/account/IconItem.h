#pragma once
// A head or team icon cell of the icon picker (template 300057, pooled): its
// button shows the icon; choosing a head icon tells every cell (2999002) so
// that only the last chosen one keeps its mark.
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "screens/ScreenDecls.h"
#include "ui/core/EventUtil.h"

class CSVPlayerIcon_info;
class CSVTeamIcon_info;

class IconItem : public engine::Component {
 public:
  static constexpr int kAssetId = 300057;

  engine::Ref<engine::Button> ClickBtn;
  engine::Ref<engine::SceneObject> selectTip;
  int type = 0;  // 1 head icon, 0 team icon
  std::shared_ptr<const CSVPlayerIcon_info> playerIcon_info;
  std::shared_ptr<const CSVTeamIcon_info> teamIconInfo;

  void Awake() override;
  void Start() override { Init(); }
  void OnDisable() override;
  void OnDestroy() override;

  void RefreshInfo(int type, int iconInfoID);
  void ChooseIcon();
  void ResetTip();
  void Init();

 private:
  UndoAction stopListening_;
  bool wired_ = false;
};
