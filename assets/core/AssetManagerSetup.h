#pragma once
// Start-up hook: the table reader loads its bytes through the asset manager, and
// the asset registry reads its rows from the `assets` table.
class AssetManagerSetup {
 public:
  // Installs both functions (the same ones on every call).
  static void Setup();
};
