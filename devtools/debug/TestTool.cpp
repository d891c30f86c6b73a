#include "devtools/debug/TestTool.h"

void TestTool::Awake() {
  CurLayer = 0;
  instance = engine::Ref<TestTool>(this);
}

void TestTool::OnDestroy() {
  if (instance.Get() == this) instance = {};
}
