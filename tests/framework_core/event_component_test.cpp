// Listeners that are scene components go dead with their component.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/scene/Object.h"
#include "framework/core/EventManager.h"

namespace {

using ZVK::EventArgs;
using ZVK::EventManager;

class Listener : public engine::Component {
 public:
  void On(const EventArgs&) { ++calls; }
  int calls = 0;
};

using EventComponentTest = EngineTest;

TEST_F(EventComponentTest, DestroyedComponentNeverRuns) {
  EventManager bus;
  auto a = engine::SceneObject::Create("a");
  auto b = engine::SceneObject::Create("b");
  auto* la = a->AddComponent<Listener>();
  auto* lb = b->AddComponent<Listener>();
  bus.AddEventListener(1, EventManager::EventDelegate(la, &Listener::On));
  bus.AddEventListener(1, EventManager::EventDelegate::Keyed(lb, 0, [lb](const EventArgs&) { ++lb->calls; }));

  engine::Destroy(*a);  // still alive until the end of the frame...
  bus.NotifyEvent(1);
  EXPECT_EQ(la->calls, 1);
  backend.Frame();  // ...now gone
  bus.NotifyEvent(1);
  EXPECT_EQ(bus.ListenerCount(1), 1u);

  engine::DestroyImmediate(*lb);  // a lambda bound to a component goes with it too
  bus.NotifyEvent(1);
  EXPECT_EQ(bus.ListenerCount(1), 0u);
}

}  // namespace
