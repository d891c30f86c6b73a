#pragma once
// The upgrade screen's spends: handing in one material (from storage, or
// buying what storage lacks), buying and handing in every missing material at
// once, and starting the upgrade once everything is in.
#include "playerdata/actions/PlayerAction.h"

class BuildData;

namespace actions {

constexpr int kNoMaterialTip = 1007;  // a material is missing (or cannot be bought)
constexpr int kNoDiamondTip = 1002;

// One material of the building's upgrade. From storage it takes the whole
// need and refuses a shortfall; bought, it takes what storage holds of the
// need and the diamonds for the rest (`diam` each), and refuses a material
// without a price.
class HandInMaterialAction : public PlayerAction {
 public:
  HandInMaterialAction(BuildData& building, int material, bool buyMissing)
      : building_(building), material_(material), buy_(buyMissing) {}

 protected:
  Quote Check() const override;
  bool Apply(Quote&) override;

 private:
  BuildData& building_;
  int material_;
  bool buy_;
};

// Every material not handed in yet, in one payment: all of them or none. The
// missing ones are bought, or refused when `buyMissing` is false.
class HandInAllMaterialsAction : public PlayerAction {
 public:
  explicit HandInAllMaterialsAction(BuildData& building, bool buyMissing = true)
      : building_(building), buy_(buyMissing) {}

 protected:
  Quote Check() const override;
  bool Apply(Quote&) override;

 private:
  BuildData& building_;
  bool buy_;
};

// Starts the upgrade when every material is in: grants its experience.
class StartUpgradeAction : public PlayerAction {
 public:
  explicit StartUpgradeAction(BuildData& building) : building_(building) {}

 protected:
  Quote Check() const override;
  bool Apply(Quote&) override;

 private:
  BuildData& building_;
};

}  // namespace actions
