/*
 * Gathers the widget tables of three panels into one list, built on the first call and then kept.
 */
#include "ui/panels/PanelWidgets.h"

#include "ui/panels/UILoading.h"
#include "ui/panels/UITipSimple.h"

const std::vector<const UIScreenWidgets*>& PanelWidgetTables() {
  static const std::vector<const UIScreenWidgets*> tables = {&UITipSimple::Widgets(), &UILoading::Widgets(),
                                                             &UITransition::Widgets()};
  return tables;
}
