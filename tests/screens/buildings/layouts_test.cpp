// Each building screen's shipped layout against the widgets its screen binds.
#include <gtest/gtest.h>

#include "screens/buildings/UIBuilding.h"
#include "screens/buildings/UICanteen.h"
#include "screens/buildings/UIFarm.h"
#include "screens/buildings/UIManufactory.h"
#include "tests/screens/buildings/ScreensFixture.h"
#include "ui/manager/LayoutValidator.h"

namespace {

class Layouts : public bstest::Screens {};

// The file name is built from each table's own layout name, so a renamed layout is looked up under
// its new name. The expectation does not stop the loop, so one run lists the problems of every
// table here, each traced by its layout.
TEST_F(Layouts, EveryBuildingScreenLayoutHasTheWidgetsItsScreenReads) {
  for (const UIScreenWidgets* table :
       {&UIBuilding::Widgets(), &UIManufactory::Widgets(), &UICanteen::Widgets(), &UIFarm::Widgets()}) {
    SCOPED_TRACE(table->layout);
    const std::string file = "templates/ui/buildings/" + table->layout + ".prefab";
    const auto problems = ValidateLayout(bstest::Shipped(file), *table, file);
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
  }
}

}  // namespace
