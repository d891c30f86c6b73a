#pragma once
// Registers the effect component types for templates.
void RegisterEffectComponents();
