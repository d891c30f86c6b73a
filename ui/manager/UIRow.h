#pragma once
// A panel's row of the ui table, as the panel framework reads it. A flag
// counts as set when it is 1 or more.
#include <string>

struct UIRow {
  int id = 0;
  int layer_order = 0;
  std::string sortingLayerName;
  int OpenEffect = 0;
  int dontDestroy = 0;
  int isPopWindow = 0;
  int isUseAutoResetLayer = 0;
  int isMain = 0;
  int clearAsset = 0;
  int needMask = 0;
  int noNeedCache = 0;
  int needMaskClose = 0;
  int openAnimated = 0;
  int closeAnimated = 0;
  int ignoreStack = 0;
  int hideOther = 0;
  int fullFillScreen = 0;
  int isClearSpriteCache = 0;
};
