#pragma once
// The pooled widgets both order boards are built from: the progress slot
// (number, finished and deleted marks, gift button), the "?" placeholder of a
// waiting order and one line of the gift tip. Each finds its parts by child
// name at first use, so a template without a part simply lacks it.
//
// Main thread only.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "screens/ScreenDecls.h"

class ProcessItem final : public engine::Component {
 public:
  static constexpr int kAsset = 300020;
  static constexpr int kFinished = 2, kDeleted = 3;

  // Plain slot: its number only.
  void Init(int index);
  // Gift slot: its number, the gift's index and icon; the gift button answers.
  void Init(int index, int giftIndex, const std::string& iconPath);
  // 2 finished, 3 deleted; other states do nothing.
  void ChangeState(int state);
  // The gift tip of this slot on whichever board is open.
  void ShowRewardInfo();

  int rewardSortID = 0;
  engine::SceneObject* No() { return Part("No"); }
  engine::SceneObject* Finished() { return Part("Finished"); }
  engine::SceneObject* Delete() { return Part("Delete"); }
  engine::SceneObject* FinishedEffect() { return Part("FinishedEffect"); }
  engine::SceneObject* RewardBtn() { return Part("RewardBtn"); }
  engine::SceneObject* RewardBtnIcon() { return Part("RewardBtn/Icon"); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::SceneObject* Part(const char* path);
  void ResetMarks();
  void StopPop();
  engine::SequenceRef pop_;
  bool wired_ = false;
};

class UnkonwItem final : public engine::Component {
 public:
  static constexpr int kAsset = 300019;
  // The image (white) and the "?" fade from opaque to clear over 0.5 s.
  void Hide();
  void OnDisable() override;
  // 0..1 alpha of the image, for tests and dumps.
  float Alpha() const;

 private:
  engine::Image* img() const;
  engine::Text* interogation() const;
  void SetAlpha(float a);
  engine::TweenRef imgTween;
};

class RewardItem final : public engine::Component {
 public:
  static constexpr int kLineAsset = 300021;
  // The item's icon and "×count".
  void Init(int itemId, int count);
  int itemId = 0, count = 0;
};

// One place for the board components' type names.
void RegisterBoardComponents();
