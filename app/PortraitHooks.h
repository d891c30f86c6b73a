#pragma once
// The dialog screen's live portraits: the placed character's or animal's
// portrait model, filmed into its render texture.
#include <vector>

#include "engine/core/Hook.h"

[[nodiscard]] std::vector<engine::HookToken> InstallPortraitHooks();
