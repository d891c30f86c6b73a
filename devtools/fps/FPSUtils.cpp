/*
 * Feeds the engine's frame time into the shared smoothed rate.
 */
#include "devtools/fps/FPSUtils.h"

#include "engine/core/Time.h"

void FPSUtils::Update() { Step(engine::Time::deltaTime()); }
