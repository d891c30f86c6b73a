/*
 * Checks the helpers that subscribe to the event bus, to widget events and to pointer events, and
 * the game's input field. A subscription returns a function that undoes it, and the tests call
 * that function twice, out of order and after its object has been destroyed. Bus events carry
 * loosely typed arguments, so a listener runs when they fit its own parameters and otherwise
 * leaves a warning.
 */
#include <gtest/gtest.h>

#include "engine/device/Log.h"
#include "framework/core/EventManager.h"
#include "tests/ui/UiFixture.h"
#include "ui/core/X2InputField.h"

namespace {

using uitest::UiTest;

TEST_F(UiTest, BusListenersReadTheirTypedArgumentsOrIgnoreTheEvent) {
  struct Case {
    const char* name;
    std::function<void()> raise;
    int calls;
  };
  int calls = 0;
  std::string got;
  auto undo = EventUtil::ListenMessage<int, std::string>(7001, [&](int n, std::string s) {
    ++calls;
    got = std::to_string(n) + s;
  });
  auto& bus = ZVK::EventManager::Instance();
  // Arguments are matched by type without conversion: the string "3" is not taken for the number
  // 3. Too few arguments keep the listener from running as well.
  const Case cases[] = {
      {"both arguments", [&] { bus.Notify(7001, 3, std::string("x")); }, 1},
      {"one argument too few", [&] { bus.Notify(7001, 3); }, 0},
      {"wrong type", [&] { bus.Notify(7001, std::string("3"), std::string("x")); }, 0},
      {"no arguments", [&] { bus.Notify(7001); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls = 0;
    // A fresh capture for each case, so that a warning from an earlier one cannot satisfy the
    // check.
    engine::LogCapture log;
    c.raise();
    EXPECT_EQ(calls, c.calls);
    if (!c.calls) EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "event 7001"));
  }
  // The refused events did not touch the result; it still comes from the first case.
  EXPECT_EQ(got, "3x");
  undo();
  undo();  // a second undo removes nothing more
  calls = 0;
  bus.Notify(7001, 3, std::string("x"));
  EXPECT_EQ(calls, 0);
}

TEST_F(UiTest, UndoingOneOfTwoEqualSubscriptionsKeepsTheOther) {
  engine::WidgetEvent<> click;
  int n = 0;
  auto fn = [&] { ++n; };
  // The same callable is subscribed twice, so an undo cannot go by comparing functions and has to
  // remember its own subscription. After the first undo one listener is left and n goes from 0 to
  // 1; after the second it stays there.
  auto a = EventUtil::ListenWidgetEvent(click, fn);
  auto b = EventUtil::ListenWidgetEvent(click, fn);
  a();
  click.Invoke();
  EXPECT_EQ(n, 1);
  b();
  click.Invoke();
  EXPECT_EQ(n, 1);
}

TEST_F(UiTest, PointerSubscriptionsRunInOrderAndCancelAttachesNothing) {
  engine::Ref<engine::SceneObject> obj = engine::SceneObject::CreateRect("Target");
  std::vector<int> order;
  auto first = EventUtil::ListenPointerEvent(obj.Get(), EventUtil::PointerClick,
                                             [&](engine::SceneObject*, engine::PointerEventData&) { order.push_back(1); });
  auto second = EventUtil::ListenPointerEvent(obj.Get(), EventUtil::PointerClick,
                                              [&](engine::SceneObject*, engine::PointerEventData&) { order.push_back(2); });
  // Cancel and the unknown id 42 give back an empty function. Callers that keep the result have to
  // test it before calling it.
  EXPECT_FALSE(EventUtil::ListenPointerEvent(obj.Get(), EventUtil::Cancel, [](engine::SceneObject*, engine::PointerEventData&) {}));
  EXPECT_FALSE(EventUtil::ListenPointerEvent(obj.Get(), 42, [](engine::SceneObject*, engine::PointerEventData&) {}));
  // The test did not add this component; subscribing attaches it to the object.
  EXPECT_NE(obj->Locate<UIEventListener>(), nullptr);
  engine::PointerEventData e;
  obj->Locate<UIEventListener>()->OnPointerClick(e);
  first();
  obj->Locate<UIEventListener>()->OnPointerClick(e);
  // The first click runs both listeners in the order they subscribed, the second only the one that
  // is left: 1, 2, then 2.
  EXPECT_EQ(order, (std::vector<int>{1, 2, 2}));
  engine::DestroyImmediate(*obj);
  second();  // the listener is gone: harmless
}

TEST_F(UiTest, APressOnTheGameInputFieldFocusesFirstThenPlacesTheCaret) {
  engine::ComponentRegistry::Register<X2InputField>("X2InputField");
  Panel(100012, R"({"name":"P","rect":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},"components":[{"type":"UIWidgetBinds"}],
    "children":[{"name":"Field","rect":{"sizeDelta":[400,60]},"components":[{"type":"Image"},
      {"type":"X2InputField","textComponent":"Field/Label","text":"abcd"}],
      "children":[{"name":"Label","rect":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},
                   "components":[{"type":"Text","text":"abcd","fontSize":20}]}]}]})");
  UIBase* p = ui()->OpenUI(100012);
  Frames();
  auto* field = p->Root()->Find("Field")->Locate<X2InputField>();
  auto* es = engine::EventSystem::current();
  // The caret is put at the end of "abc" first, away from where the clicks land, so a caret that
  // moved can be told from one that stayed.
  field->SetCaretPosition(3);
  field->SetSelectionAnchorPosition(3);
  // The field is 400 wide around x 960, so its left edge is at 760 and this point is 12 pixels in.
  const engine::Vector2 onB{960 - 200 + 12, 540};  // 'b' spans 10..20 pixels into the label
  // The right button must not give the field focus.
  es->PointerDown(onB, engine::PointerEventData::Button::Right);
  es->PointerUp(onB, engine::PointerEventData::Button::Right);
  EXPECT_FALSE(field->isFocused());
  es->Click(onB);
  EXPECT_TRUE(field->isFocused());
  // The click that brings the focus leaves the caret alone; the next one moves it. At 12 pixels
  // the nearest gap is the one before 'b', which is index 1.
  EXPECT_EQ(field->caretPosition(), 3);
  es->Click(onB);
  EXPECT_EQ(field->caretPosition(), 1);
  // The anchor moves with the caret, so a plain click leaves no text selected.
  EXPECT_EQ(field->selectionAnchorPosition(), 1);
}

}  // namespace
