#pragma once
// Message handlers and connection listeners are removed by an equal delegate:
// the framework's comparable delegate serves here too.
#include "framework/core/Delegate.h"

namespace net {

template <class... Args>
using Delegate = ZVK::Delegate<Args...>;

}  // namespace net
