#pragma once
// A panel's row of the ui table: the table's own record, read once, as the
// panel framework reads it. A flag counts as set when it is 1 or more.
#include "tables/CSVUi.h"

using UIRow = CSVUi;
