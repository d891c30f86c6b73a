#pragma once
// Connects the panel manager to the asset and table layers: a panel's ui row,
// its template by asset id and the UI root (asset 101).
void InstallGameServices();
