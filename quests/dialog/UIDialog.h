#pragma once
// The story dialog screen (UI 100029): the speaker's portrait, name and
// speech arrow, the line typed out with its coloured spans whole, the
// continue hint, and the choice panel. UIDialogControl decides; this draws.
//
// Main thread only.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Hook.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "framework/Singleton.h"
#include "ui/manager/UIWidgetTable.h"

namespace engine {
class Button;
class RawImage;
class RectTransform;
class SceneObject;
class Text;
class Transform;
class RenderTexture;
}  // namespace engine
class UIWidgetBinds;

class UIDialog : public Singleton<UIDialog> {
 public:
  static constexpr float kLetterSeconds = 0.02f;

  engine::Ref<engine::RawImage> CharacterIconLeft, CharacterIconRight;
  // Transforms are reached through their nodes (weak handles hold objects).
  engine::Ref<engine::SceneObject> DialogBG, ArrowTip;
  engine::RectTransform* Rect(const engine::Ref<engine::SceneObject>& node) const;
  engine::Ref<engine::Text> Dialog, ContinueBtnTip, ChooseOneBtnDes, ChooseTwoBtnDes, ChooseTitle, PlayerName;
  engine::Ref<engine::Button> ContinueBtn, ChooseOneBtn, ChooseTwoBtn;
  engine::Ref<engine::SceneObject> ChooseType, ContinueTip;
  int leftRoleID = 0;
  int rightRoleID = 0;
  // The speaker of a one-character dialog, released at close like the others.
  int singleRoleID = 0;
  bool isLeft = true;
  std::deque<std::string> strings;
  engine::RoutineHandle DelayDialogRoutine;

  static const UIScreenWidgets& Widgets();
  [[nodiscard]] static engine::HookToken RegisterScreen();
  // The controller's screen hooks (lines, choice, layout) answered by this view.
  [[nodiscard]] static std::vector<engine::HookToken> InstallControlHooks();

  void DoStart(UIWidgetBinds* view);
  void OnEventListen();
  void InitDone();
  void DoClose();
  bool HasView() const;

  void SetImgAndDialogSingleCharacter(int dialogID, bool isStart);
  void SetImgAndDialoMulityCharacter(int imgIDLeft, int imgIDRight, int dialogID, bool isStart);
  void ChooseDialogShow(const std::string& title, const std::string& ADes, const std::string& BDes);
  void ReactScreenRotate(bool isHorizontal);
  void ArrowControl(bool left);
  void DelayDialog(const std::string& line);
  void RecycleCor();
  // The speaker's name as shown: animal or role name, "player" as the player.
  static std::string SpeakerName(int iconID);
  static float ChoiceButtonWidth(const std::string& a, const std::string& b);
  // The picture on the speaking side as shown; empty while it is switched off.
  std::string SpeakingFace() const;

  // The player's role name from the login (net layer).
  static inline engine::Hook<std::string()> playerName{engine::Need::required, "UIDialog::playerName"};
  // A live portrait of the placed role or animal; unset or null: the
  // character's still portrait from the art.
  static inline engine::Hook<const engine::RenderTexture*(int itemId, bool relativeLeft)> portrait{
      engine::Need::required, "UIDialog::portrait"};
  // The speaking character's portrait shows an expression (emoji_type id).
  static inline engine::Hook<void(int itemId, int emojiType)> showEmoji{engine::Need::required, "UIDialog::showEmoji"};

 private:
  engine::Routine Typewriter(std::vector<std::string> frames);
  bool SetPortrait(engine::RawImage* image, int itemId, bool relativeLeft);
  void ReleasePortraits();
  engine::Ref<UIWidgetBinds> mono;
  bool horizontal_ = true;
};
