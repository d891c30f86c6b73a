#pragma once
// Callbacks of asynchronous loads. isOld is true when the requester no longer
// wants the result (its IsObjectOldFunc said so at delivery).
#include <functional>
#include <memory>

#include "engine/resources/Asset.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace ZVK {

using AssetPtr = std::shared_ptr<engine::Asset>;
using ObjectCallback = std::function<void(AssetPtr asset, bool isOld)>;
using SceneObjectCallback = std::function<void(engine::Ref<engine::SceneObject> go, bool isOld)>;
using IsObjectOldFunc = std::function<bool()>;

inline bool IsOld(const IsObjectOldFunc& func) { return func ? func() : false; }

}  // namespace ZVK
