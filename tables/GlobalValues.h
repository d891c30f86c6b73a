#pragma once
// The `global` table's values read as numbers: most rows hold one number as
// text, and a missing row or a text that does not parse gives the fallback.
#include <string>

namespace Tables {

// The row's text; empty when there is no such row.
std::string GlobalText(int id);
float GlobalFloat(int id, float fallback = 0);
int GlobalInt(int id, int fallback = 0);

}  // namespace Tables
