#pragma once
// Connects the panel framework to the asset, table, network and player data
// layers: a panel's ui row, its layout by asset id, the UI root (asset 101),
// the screens by UI id and the framework's other hooks. The installs last
// until the next call (the launcher calls it once).
void InstallGameServices();
