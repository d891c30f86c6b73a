#pragma once
// Components that swap a widget's font or sprite when the language changes.
// They act only while the language differs from the one they last applied;
// the game never changes the language, so they never act. Widget access goes
// through hooks so they stand apart from the widget toolkit.
#include <memory>
#include <string>

#include "assets/lang/LanguageManager.h"
#include "engine/core/Hook.h"
#include "engine/scene/Component.h"

namespace engine {
class Asset;
class Sprite;
}  // namespace engine

// Whether an asset is a font the text widgets can use.
bool IsFontAsset(const std::shared_ptr<engine::Asset>& asset);

class UIFontLanguageTool : public engine::Component {
 public:
  void Update() override;
  void ReplaceFont();

  ELanguageType fontLanguage = ELanguageType::ZH_Hans;
  // The font loaded last and its asset id, shared by every instance.
  static inline std::shared_ptr<engine::Asset> font;
  static inline int fontID = 0;
};

class UIImageFontLanguageTool : public engine::Component {
 public:
  void Update() override;
  void ReplaceImageFont();

  ELanguageType fontImageLanguage = ELanguageType::ZH_Hans;
  // The widget's current font name.
  static inline engine::Hook<std::string(engine::SceneObject& widget)> currentFontName{
      engine::Need::optional, "UIImageFontLanguageTool::currentFontName"};
};

class UIImageLanguageTool : public engine::Component {
 public:
  void Update() override;
  void ReplaceSprite();

  ELanguageType imageLanguage = ELanguageType::ZH_Hans;
  // The image widget's current sprite, and setting a new one.
  static inline engine::Hook<std::shared_ptr<engine::Sprite>(engine::SceneObject& widget)> currentSprite{
      engine::Need::optional, "UIImageLanguageTool::currentSprite"};
  static inline engine::Hook<void(engine::SceneObject& widget, const std::shared_ptr<engine::Sprite>&)> setSprite{
      engine::Need::optional, "UIImageLanguageTool::setSprite"};
};
