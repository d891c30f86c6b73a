/*
 * Each component polls the current language in Update and, when it differs from the one it
 * recorded, replaces its widget's font or sprite through the hooks. The language is recorded after
 * the attempt whether or not anything was replaced, so there is one attempt per change.
 */
#include "assets/lang/LanguageTools.h"

#include <cstring>

#include "engine/resources/Asset.h"
#include "engine/scene/SceneObject.h"

// Alive is tested first, so TypeName is not called on a null or dead asset.
bool IsFontAsset(const std::shared_ptr<engine::Asset>& asset) {
  return engine::Alive(asset) && std::strcmp(asset->TypeName(), "Font") == 0;
}

void UIFontLanguageTool::Update() {
  ELanguageType current = LanguageManager::Instance().CurLanguage();
  if (fontLanguage == current) return;
  ReplaceFont();
  fontLanguage = current;
}

void UIFontLanguageTool::ReplaceFont() {
  if (LanguageManager::getFontID.IsSet()) {
    int id = LanguageManager::getFontID();
    // font and fontID are static: the first widget to see a new id loads the font, and later ones
    // reuse it.
    if (id != fontID) {
      auto loaded = LanguageManager::loadObject(id);
      font = IsFontAsset(loaded) ? loaded : nullptr;
      fontID = id;
    }
  }
  if (font) LanguageManager::setFont(GetSceneObject(), font);
}

void UIImageFontLanguageTool::Update() {
  ELanguageType current = LanguageManager::Instance().CurLanguage();
  if (fontImageLanguage == current) return;
  ReplaceImageFont();
  fontImageLanguage = current;
}

void UIImageFontLanguageTool::ReplaceImageFont() {
  if (!LanguageManager::getImageFontID.IsSet() || !LanguageManager::loadObject.IsSet() || !currentFontName.IsSet())
    return;
  // The asset id is a base plus the language's number: with base 500, English (3) gives 503.
  int id = LanguageManager::getImageFontID(currentFontName(GetSceneObject())) +
           static_cast<int>(LanguageManager::Instance().CurLanguage());
  auto loaded = LanguageManager::loadObject(id);
  if (IsFontAsset(loaded)) LanguageManager::setFont(GetSceneObject(), loaded);
}

void UIImageLanguageTool::Update() {
  ELanguageType current = LanguageManager::Instance().CurLanguage();
  if (imageLanguage == current) return;
  ReplaceSprite();
  imageLanguage = current;
}

void UIImageLanguageTool::ReplaceSprite() {
  if (!LanguageManager::getTextureID.IsSet() || !LanguageManager::loadSprite.IsSet() || !currentSprite.IsSet()) return;
  auto sprite = currentSprite(GetSceneObject());
  // A widget without a sprite has no name to look up, so it is left alone.
  if (!sprite) return;
  std::string textureName = sprite->texture() ? sprite->texture()->name() : std::string();
  int id = LanguageManager::getTextureID(textureName) + static_cast<int>(LanguageManager::Instance().CurLanguage());
  auto replaced = LanguageManager::loadSprite(id, sprite->name());
  if (replaced) setSprite(GetSceneObject(), replaced);
}
