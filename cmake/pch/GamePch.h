// The precompiled header of everything that links the tables: the standard
// one and the few of our headers that half the tree includes and that rarely
// change (the table records, scene objects, routines, events). A header that
// changes often stays out: an edit to one here rebuilds all of these.
#pragma once

#include "StdPch.h"

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/EventManager.h"
#include "tables/CSVRecord.h"
