/*
 * Turns rewards into icons that fly to a target in the menu while the menu's counters follow. The
 * tool splits an amount among several icons, asks for the target by event, and creates each icon,
 * whose own routine then plays the flight and announces the arrival. IconsInScene is shared by all
 * type one icons: whoever asks for an icon raises it, and a failed start, a takedown or the
 * arrival event lowers it once. Icons of one counter reward also share a RewardTally, which picks
 * the number shown at each landing. Type two icons are not counted and carry one point of
 * experience, which they store themselves.
 */
#include "ui/feedback/UIRewardTool.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <climits>
#include <limits>
#include <random>
#include <stdexcept>

#include "engine/device/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Graphic.h"
#include "framework/core/EventDefine.h"
#include "framework/core/RoutineRunner.h"
#include "platform/audio/WAudioManager.h"
#include "playerdata/store/UserData.h"
#include "ui/feedback/UIEffectSystem.h"
#include "ui/manager/UIManager.h"

namespace {
using ZVK::EventArgs;
using ZVK::EventManager;

// Curves of the icon templates: on 0..1 and ending at 1 so icons reach their targets.
float Drop(float t) { return std::sin(t * 3.14159265f); }
// The three curves differ in pace: at t = 0.5 Arc gives 0.75, Dip 0.25 and Late 0.125.
float Arc(float t) { return 1 - (1 - t) * (1 - t); }
float Dip(float t) { return t * t; }
float Late(float t) { return t * t * t; }

// The upper bound is exclusive: RandomInt(40, 120) gives 40 to 119.
int RandomInt(int min, int max) { return std::stoi(UIRewardTool::GenerateRandomCode(1, min, max)); }
float RandomFloat(float min, float max) {
  static std::mt19937 gen{std::random_device{}()};
  return std::uniform_real_distribution<float>(min, max)(gen);
}

// The ids 101 to 103 are counters with a running total in UserData; other ids are items without
// one.
eRewardType KindOf(int id) {
  switch (id) {
    case 101: return eRewardType::Exp;
    case 102: return eRewardType::Energy;
    case 103: return eRewardType::Diamond;
    default: return eRewardType::Item;
  }
}

// Takes alpha on a 0..255 scale and resets the tint to white. Null is accepted because tween
// callbacks pass Refs whose object may be gone by then.
void SetAlpha(engine::SceneObject* img, float alpha255) {
  if (!img) return;
  if (auto* g = img->Locate<engine::Image>()) g->color = engine::Color{1, 1, 1, alpha255 / 255.0f};
}
void SetSize(engine::SceneObject* img, float size) {
  if (!img) return;
  if (auto* r = img->GetRectTransform()) r->SetSizeDelta({size, size});
}

template <class T>
const T* ArgAs(const std::any& a) {
  // The pointer form of any_cast gives null on a type mismatch instead of throwing, and it matches
  // the exact type only: a long is not taken for an int.
  return std::any_cast<T>(&a);
}
// Accepts an int, a reward kind or a bool, since senders may use any of these for a number. Other
// types throw, which OnTypeOne catches and logs.
int IntArg(const std::any& a) {
  if (auto* i = ArgAs<int>(a)) return *i;
  if (auto* k = ArgAs<eRewardType>(a)) return static_cast<int>(*k);
  if (auto* b = ArgAs<bool>(a)) return *b ? 1 : 0;
  throw std::bad_any_cast();
}
}  // namespace

// ---- the tool ----

int RewardTally::Land() {
  // The number depends on how many icons have landed, not on which one, so a late starter cannot
  // make the counter jump back. With old 100, share 3, final 110 and three icons, the landings
  // give 103, 106 and 110; the last takes the remainder along.
  ++landed;
  remaining = remaining > 0 ? remaining - 1 : 0;
  if (remaining == 0) return finalValue;
  // Summed in 64 bits and then capped, so totals near INT_MAX cannot overflow.
  return static_cast<int>(std::min<long long>(finalValue, static_cast<long long>(old) + static_cast<long long>(landed) * share));
}

// Joins length random numbers without a separator, so length counts numbers, not characters: two
// numbers from 8 to 11 may give "910". max is exclusive, and a range with max <= min yields min.
std::string UIRewardTool::GenerateRandomCode(int length, int min, int max) {
  std::string out;
  for (int i = 0; i < length; ++i) {
    std::random_device rd;
    std::mt19937 gen(rd());
    out += std::to_string(max > min ? std::uniform_int_distribution<int>(min, max - 1)(gen) : min);
  }
  return out;
}

void UIRewardTool::Sound(int id) {
  if (hooks.playSound.IsSet()) {
    hooks.playSound(id);
    return;
  }
  WAudioManager::Instance().PostEvent(true, id, false);
}

// The caller gives the icon up here: it goes to the returnIcon hook if one is set, otherwise it is
// destroyed.
void UIRewardTool::GiveBack(engine::SceneObject& icon) {
  engine::Ref<engine::SceneObject> ref(&icon);
  if (hooks.returnIcon.IsSet()) {
    hooks.returnIcon(ref);
    return;
  }
  engine::Destroy(icon);
}

void UIRewardTool::Start() {
  EventManager& bus = EventManager::Instance();
  bus.AddEventListener(EventDefine::RewardRemoveIconInList, {this, &UIRewardTool::OnRemoveList});
  bus.AddEventListener(EventDefine::RewardFlyIconTypeOne, {this, &UIRewardTool::OnTypeOne});
  bus.AddEventListener(EventDefine::RewardFlyIconTypeTwo, {this, &UIRewardTool::OnTypeTwo});
  bus.AddEventListener(EventDefine::MenuFlyIconTargetPos, {this, &UIRewardTool::OnTarget});
  // OnDestroy unregisters only when this is set, so a tool that never started removes nothing. A
  // listener added above needs its counterpart there.
  listening = true;
}

void UIRewardTool::OnDestroy() {
  if (!listening) return;
  EventManager& bus = EventManager::Instance();
  bus.RemoveEventListener(EventDefine::RewardRemoveIconInList, {this, &UIRewardTool::OnRemoveList});
  bus.RemoveEventListener(EventDefine::RewardFlyIconTypeOne, {this, &UIRewardTool::OnTypeOne});
  bus.RemoveEventListener(EventDefine::RewardFlyIconTypeTwo, {this, &UIRewardTool::OnTypeTwo});
  bus.RemoveEventListener(EventDefine::MenuFlyIconTargetPos, {this, &UIRewardTool::OnTarget});
  listening = false;
}

// Clamped at zero, so a removal event without a matching icon cannot push the count negative and
// skew the indexes Split derives from it.
void UIRewardTool::RemoveList() { IconsInScene = std::max(0, IconsInScene - 1); }
void UIRewardTool::OnRemoveList(const EventArgs&) { RemoveList(); }

// Expects kind, start position, index, update flag, number and id, in that order; a flag above 0
// means on.
void UIRewardTool::OnTypeOne(const EventArgs& args) {
  if (args.size() != 6) {
    engine::Debug::LogError("rt args error");
    return;
  }
  try {
    const auto kind = static_cast<eRewardType>(IntArg(args[0]));
    const auto* pos = ArgAs<engine::Vector3>(args[1]);
    if (!pos) throw std::bad_any_cast();
    const int index = IntArg(args[2]), flag = IntArg(args[3]), num = IntArg(args[4]), id = IntArg(args[5]);
    // Raised only after all arguments have been converted, so a malformed event leaves the count
    // alone.
    ++IconsInScene;
    ShowFlyEffectTypeOne(flag > 0, kind, *pos, index, num, id, 0);
  } catch (const std::bad_any_cast&) {
    engine::Debug::LogError("rt args error");
  }
}

void UIRewardTool::OnTypeTwo(const EventArgs& args) {
  if (args.size() != 1) return;
  if (const auto* pos = ArgAs<engine::Vector3>(args[0])) ShowFlyEffectTypeTwo(*pos);
}

// Receives the answer to RewardGetFlyIconTargetPos, as a Transform pointer or an object Ref. A
// null or an unknown type leaves flyTarget untouched, which the spawners read as no target.
void UIRewardTool::OnTarget(const EventArgs& args) {
  if (args.size() != 1) return;
  engine::SceneObject* t = nullptr;
  if (const auto* p = ArgAs<engine::Transform*>(args[0])) t = *p ? &(*p)->GetSceneObject() : nullptr;
  else if (const auto* o = ArgAs<engine::Ref<engine::SceneObject>>(args[0])) t = o->Get();
  if (t) flyTarget = engine::Ref<engine::SceneObject>(t);
}

// Divides n among at most limit icons. For a counter going from 100 to 110 with limit 3, share is
// 3 and the values are 103, 106 and 110.
UIRewardTool::Flight UIRewardTool::Split(int id, int n, int old, int finalValue, int inFlight, int limit) {
  Flight f;
  f.kind = KindOf(id);
  const bool value = f.kind != eRewardType::Item;
  limit = std::max(1, limit);
  f.share = n / limit;
  // A counter moves by at least one per icon: n = 2 with limit 5 would otherwise give a share of
  // 0.
  if (value && f.share < 2) f.share = 1;
  // Once more than limit icons are in flight, a single icon carries the whole reward; exactly at
  // the limit the split still applies. n must be positive, which both callers ensure.
  f.count = inFlight > limit ? 1 : std::min(n, limit);
  f.finalValue = value ? finalValue : 0;
  for (int i = 1; i <= f.count; ++i) {
    const bool last = i == f.count;
    if (value)
      // The last icon carries the stored value, so the counter ends where the data is.
      f.values.push_back(last ? finalValue
                               : static_cast<int>(std::min<long long>(INT_MAX, static_cast<long long>(old) + i * f.share)));
    else
      f.values.push_back(last ? n - (f.count - 1) * f.share : i * f.share);
    // Motion delays each icon by its index, so diamonds queue behind those already flying: with 4
    // in flight the first gets index 5. Other kinds start again at 1.
    f.indexes.push_back(f.kind == eRewardType::Diamond ? inFlight + i : i);
  }
  return f;
}

// A counter is stored before any icon exists, so the total does not depend on icons arriving.
// Items go to the store at the end, unless notifyEvent is false because the caller stores them
// itself.
void UIRewardTool::FlyRewardIcon(bool update_data, engine::Vector3 startPos, int reward_id, int reward_num,
                                 bool notifyEvent) {
  if (reward_num < 1) return;
  UserData& store = UserData::Instance();
  const bool value = reward_id == 101 || reward_id == 102 || reward_id == 103;
  int old = 0, finalValue = 0;
  if (value) {
    old = store.GetValue(reward_id);
    // Sent before the store changes. With 90 points, a reward of 15 and the next level at 100, the
    // sum 105 triggers it; so does hitting 100 exactly.
    if (reward_id == 101 && static_cast<long long>(old) + reward_num >= store.GetNextLevelExp())
      EventManager::Instance().Notify(EventDefine::PreLevelUp, true);
    // Saturates: a huge reward must not wrap the counter negative.
    const long long sum = static_cast<long long>(old) + reward_num;
    store.SetValue(reward_id, sum > INT_MAX ? INT_MAX : static_cast<int>(sum), true);
    // Read back, so the icons end on what the store holds and not on the computed sum.
    finalValue = store.GetValue(reward_id);
  }
  const Flight f = Split(reward_id, reward_num, old, finalValue, IconsInScene, IconsLimition);
  std::shared_ptr<RewardTally> tally;
  // One tally for all icons of this reward, starting with every icon outstanding and none landed.
  // Items have no running total and go without.
  if (value) tally = std::make_shared<RewardTally>(RewardTally{old, f.share, finalValue, f.count, 0});
  for (int i = 0; i < f.count; ++i) {
    // Counted before the call, because ShowFlyEffectTypeOne takes the icon off again when it
    // cannot be made.
    ++IconsInScene;
    if (!value) Sound(kItemSound);
    ShowFlyEffectTypeOne(value ? update_data : false, f.kind, startPos, f.indexes[i], f.values[i], reward_id,
                         f.finalValue, tally);
  }
  if (!value && notifyEvent) store.SetRewardValue(reward_id, reward_num);
}

// Consumes the counters: on return the caller's dictionary holds only the items.
void UIRewardTool::FlyRewardIcon(bool update_data, engine::Vector3 startPos, IntDict* rewards) {
  if (!rewards || rewards->empty()) return;
  std::vector<std::pair<int, int>> pairs;
  for (const auto& [id, n] : *rewards) pairs.emplace_back(id, n);
  // Sorting by id fixes the order of flight, whatever order the dictionary iterates in.
  std::sort(pairs.begin(), pairs.end());
  for (const auto& [id, n] : pairs) FlyRewardIcon(update_data, startPos, id, n, false);
  // The calls above have stored the counters but not the items, so the items are gathered here and
  // stored together. An empty rest is passed on as well.
  IntDict rest;
  for (const auto& [id, n] : *rewards)
    if (id != 101 && id != 102 && id != 103) rest.insert(id, n);
  *rewards = std::move(rest);
  UserData::Instance().SetRewardValue(std::optional<IntDict>(*rewards));
}

// Plays the icons for rewards that are already stored and changes no total. The starting value is
// worked backwards: with 50 diamonds stored and a reward of 20, the counter runs from 30 to 50.
void UIRewardTool::ShowRewardIcons(engine::Vector3 startPos, const IntDict& rewards) {
  std::vector<std::pair<int, int>> pairs;
  for (const auto& [id, n] : rewards)
    if (n > 0) pairs.emplace_back(id, n);
  std::sort(pairs.begin(), pairs.end());
  UserData& store = UserData::Instance();
  for (const auto& [id, n] : pairs) {
    const bool value = id == 101 || id == 102 || id == 103;
    const int now = value ? store.GetValue(id) : 0;
    const int old = value ? now - n : 0;
    const Flight f = Split(id, n, old, now, IconsInScene, IconsLimition);
    std::shared_ptr<RewardTally> tally;
    if (value) tally = std::make_shared<RewardTally>(RewardTally{old, f.share, now, f.count, 0});
    for (int i = 0; i < f.count; ++i) {
      ++IconsInScene;
      if (!value) Sound(kItemSound);
      ShowFlyEffectTypeOne(false, f.kind, startPos, f.indexes[i], f.values[i], id, f.finalValue, tally);
    }
  }
}

void UIRewardTool::ShowFlyEffectTypeOne(bool update_data, eRewardType kind, engine::Vector3 startPoint, int index,
                                        int num, int id, int maxNum, std::shared_ptr<RewardTally> tally) {
  // Counted by the caller; every way out below that makes no moving icon uncounts it.
  flyTarget = {};
  // The target comes back while Notify runs: a listener must send MenuFlyIconTargetPos, which
  // OnTarget stores. Clearing flyTarget first keeps the answer to an earlier request from being
  // taken for this one.
  EventManager::Instance().Notify(EventDefine::RewardGetFlyIconTargetPos, kind);
  if (!flyTarget) {
    if (tally) tally->GiveUp();
    RemoveList();
    return;
  }
  // The burst points mostly upward, between 40 and 100 degrees; at 90 degrees and distance 100 the
  // offset is about (0, 100).
  const float angle = RandomFloat(40, 100) * 3.14f / 180;
  const float dist = static_cast<float>(RandomInt(40, 120));
  const engine::Vector3 offset{std::cos(angle) * dist, std::sin(angle) * dist, 0};
  engine::Transform* root = UIEffectSystem::Instance().GetRoot();
  engine::Ref<engine::SceneObject> go;
  if (root) {
    // The hook is given the start position, while an instantiated template has to be placed here.
    // With neither hook set, go stays empty and the icon is given up below.
    if (hooks.takeIcon.IsSet()) {
      go = hooks.takeIcon(kIconOneAsset, startPoint, root);
    } else if (UIManager::hooks.loadTemplate.IsSet()) {
      go = engine::Instantiate(UIManager::hooks.loadTemplate(kIconOneAsset), root);
      if (go) go->GetTransform().SetPosition(startPoint);
    }
  }
  IconFlyTypeOne* icon = go ? go->Locate<IconFlyTypeOne>() : nullptr;
  if (!icon) {
    // An object lacking the component must still go back, or it would stay under root with nothing
    // to remove it.
    if (go) GiveBack(*go);
    if (tally) tally->GiveUp();
    RemoveList();
    return;
  }
  // Must come before DoInit, whose failure exits go through Uncount, which tells the tally that
  // this icon will not land.
  icon->tally = std::move(tally);
  go->GetTransform().SetLocalScale({1, 1, 1});
  go->GetTransform().SetAsLastSibling();
  const float size = static_cast<float>(RandomInt(75, 90));
  icon->DoInit(update_data, kind, id, 0, offset, &flyTarget->GetTransform(), size, index, num, maxNum);
}

// A missing target is not refused here. Fly still gets the icon and takes it down, and the
// teardown pays its point.
void UIRewardTool::ShowFlyEffectTypeTwo(engine::Vector3 position) {
  flyTarget = {};
  EventManager::Instance().Notify(EventDefine::RewardGetFlyIconTargetPos, eRewardType::Exp);
  engine::Transform* root = UIEffectSystem::Instance().GetRoot();
  engine::Ref<engine::SceneObject> go;
  if (root) {
    if (hooks.takeIcon.IsSet()) {
      go = hooks.takeIcon(kIconTwoAsset, position, root);
    } else if (UIManager::hooks.loadTemplate.IsSet()) {
      go = engine::Instantiate(UIManager::hooks.loadTemplate(kIconTwoAsset), root);
      if (go) go->GetTransform().SetPosition(position);
    }
  }
  IconFlyTypeTwo* icon = go ? go->Locate<IconFlyTypeTwo>() : nullptr;
  if (!icon) {
    if (go) engine::Destroy(*go);
    return;
  }
  icon->Fly(flyTarget ? &flyTarget->GetTransform() : nullptr, eRewardType::Exp, UserData::Exp(), 1);
}

// ---- type one ----

void IconFlyTypeOne::Awake() {
  // Only curves that are still unset get a default, so one assigned earlier is kept.
  if (!DropCurve) DropCurve = Drop;
  if (!FlyCurve) FlyCurve = Arc;
  if (!FlyCurve2) FlyCurve2 = Dip;
  RecycleCor();
}

void IconFlyTypeOne::RecycleCor() {
  if (cor) ZVK::RoutineRunner::Stop(cor);
  cor = {};
}

void IconFlyTypeOne::KillTweens() {
  for (engine::TweenRef* t : {&t1, &t2, &t3, &t4, &t5}) {
    if (*t) (*t)->Kill(false);
    t->reset();
  }
}

// The counted flag lets an icon leave the count only once: a second call, such as OnDisable after
// a failed DoInit, returns at once. The tool may already be gone during shutdown, hence the
// instance check.
void IconFlyTypeOne::Uncount() {
  if (!counted) return;
  counted = false;
  if (tally) tally->GiveUp();
  tally.reset();
  if (UIRewardTool::HasInstance()) UIRewardTool::Instance()->RemoveList();
}

void IconFlyTypeOne::OnDisable() {
  // Taken down before it arrived: it no longer flies, so it no longer counts.
  RecycleCor();
  KillTweens();
  Uncount();
}

// Prepares the icon and starts its routine. On failure the icon has already been uncounted and
// given back, so the caller must not use it after false.
bool IconFlyTypeOne::DoInit(bool, eRewardType reward_type, int id_, int, engine::Vector3 initPos,
                            engine::Transform* tar_tran, float scale, int index, int changeCount, int maxNum) {
  // Takes over the count the spawner raised, before the first check, so that the failure exits
  // below can undo it.
  counted = true;
  if (!img) img = engine::Ref<engine::SceneObject>(GetSceneObject().Find("img"));
  if (!tar_tran || !img) {
    Uncount();
    UIRewardTool::GiveBack(GetSceneObject());
    return false;
  }
  try {
    num = changeCount;
    finalNum = maxNum;
    id = id_;
    type = reward_type;
    timer = 0;
    oriPos = GetSceneObject().GetTransform().position();
    std::optional<std::string> path =
        UIRewardTool::hooks.iconPath.IsSet() ? UIRewardTool::hooks.iconPath(id) : std::nullopt;
    // Thrown to share one exit with exceptions from the hooks: log, uncount, give back.
    if (!path) throw std::runtime_error("no data_info row");
    if (auto* image = img->Locate<engine::Image>()) image->sprite = *path;  // the ".png" is the loader's
    target = engine::Ref<engine::SceneObject>(&tar_tran->GetSceneObject());
  } catch (const std::exception& e) {
    engine::Debug::LogError("IconFlyTypeOne" + std::to_string(id_) + "  " + e.what());
    Uncount();
    UIRewardTool::GiveBack(GetSceneObject());
    return false;
  }
  // An earlier routine must stop before cor is overwritten, or two routines would move the same
  // icon.
  RecycleCor();
  cor = ZVK::RoutineRunner::Run(Motion(initPos, scale, index));
  return true;
}

// Plays a delayed start, a burst, a drift, the flight and the fade. The icon can be destroyed
// while the routine is suspended, so self and image are tested after waiting and before members
// are touched again.
engine::Routine IconFlyTypeOne::Motion(engine::Vector3 burst, float scale, int index) {
  engine::Ref<IconFlyTypeOne> self(this);
  engine::Ref<engine::SceneObject> image = img;
  SetSize(image.Get(), 30);
  SetAlpha(image.Get(), 0);
  // Index 1 starts at once, index 4 after 0.3 seconds, so the icons leave one by one.
  co_await engine::WaitSeconds{static_cast<float>(index - 1) * 0.1f};
  if (!self || !image) co_return;
  engine::Tweens::LocalMove(image, burst, 0.1f);
  co_await engine::WaitSeconds{0.1f};
  if (!self || !image) co_return;
  const float startAlpha = RandomFloat(120, 150);
  SetAlpha(image.Get(), startAlpha);
  t1 = engine::Tweens::Value(startAlpha, 255, 0.1f, [image](float a) { SetAlpha(image.Get(), a); });
  t2 = engine::Tweens::Value(30, scale, 0.2f, [image](float s) { SetSize(image.Get(), s); });
  const float rate = UserData::isHorizontal ? 1.0f : 0.4f;
  UIRewardTool* tool = UIRewardTool::Instance();
  const float X = tool ? tool->X : 9, Y = tool ? tool->Y : 35, drift = tool ? tool->time : 1.5f;
  // The drift moves the icon's root, while the burst and the later flight move its img child. With
  // X 9, Y 35, rate 1 and the default curve, the root is off by (4.5, 35) halfway.
  t3 = engine::Tweens::Value(0, 1, drift, [self, X, Y, rate](float v) {
    IconFlyTypeOne* me = self.Get();
    if (!me) return;
    me->timer = v;
    me->GetSceneObject().GetTransform().SetPosition(me->oriPos + engine::Vector3{v * X * rate, me->DropCurve(v) * Y * rate, 0});
  });
  co_await engine::WaitSeconds{drift};
  co_await engine::WaitSeconds{RandomFloat(0.1f, 0.3f)};
  if (!self || !image) co_return;
  UIRewardTool::Sound(UIRewardTool::kFlySound);
  const engine::Vector3 P = image->GetTransform().position();
  if (engine::SceneObject* tgo = target.Get()) {
    engine::Transform* tgt = &tgo->GetTransform();
    // Only distances are kept here; the flight tween picks the direction.
    OffsetX = std::fabs(tgt->position().x - P.x);
    OffsetY = std::fabs(tgt->position().y - P.y);
  }
  t4 = engine::Tweens::Value(0, 1, 1, [self, image, P](float f) {
    IconFlyTypeOne* me = self.Get();
    engine::SceneObject* tgo = me ? me->target.Get() : nullptr;
    if (!me || !tgo || !image) return;
    engine::Transform* tgt = &tgo->GetTransform();
    engine::Transform& tr = me->GetSceneObject().GetTransform();
    const engine::Vector3 to = tgt->position() - tr.position();
    // The sign comes from which side of the root the target lies on. For a target 300 to the left
    // and 200 up, halfway through with the default curve the image is 150 left and 150 up of P.
    const float s = engine::Vector3::Dot(tr.right(), to) < 0 ? -1.0f : 1.0f;
    const bool below = engine::Vector3::Dot(tr.up(), to) < 0;
    const float dy = below ? -me->FlyCurve2(f) * me->OffsetY : me->FlyCurve(f) * me->OffsetY;
    image->GetTransform().SetPosition(P + engine::Vector3{s * f * me->OffsetX, dy, 0});
  });
  co_await engine::WaitSeconds{0.7f};
  if (!self || !image) co_return;
  t5 = engine::Tweens::Value(255, 0, 0.5f, [image](float a) { SetAlpha(image.Get(), a); });
  // The arrival is announced 0.92 seconds into the one-second flight, just before the icon reaches
  // its target.
  co_await engine::WaitSeconds{0.22f};
  if (!self) co_return;
  ZVK::EventManager& bus = ZVK::EventManager::Instance();
  bus.Notify(EventDefine::MenuDoIconShakeEffect, type);
  // Asked at the landing itself, so the number follows the order of arrival. Dropping the tally
  // afterwards keeps a later Uncount from giving up a share that has already landed.
  if (counted && tally) num = tally->Land();
  tally.reset();
  bus.Notify(EventDefine::MenuDoSliderEffect, type, num, finalNum);
  // Tested again because a listener of the events above may have disabled the icon, which then has
  // uncounted itself.
  if (counted) {
    counted = false;  // the arrival event uncounts it
    bus.Notify(EventDefine::RewardRemoveIconInList);
  }
  // The fade ends 1.2 seconds after the flight began and this wait at 1.32, so the icon is
  // invisible when it is given back.
  co_await engine::WaitSeconds{0.4f};
  if (!self) co_return;
  // Cleared first, so that an OnDisable set off by GiveBack does not stop the routine that is
  // running this very code.
  cor = {};
  UIRewardTool::GiveBack(GetSceneObject());
}

// ---- type two ----

void IconFlyTypeTwo::Awake() {
  if (!FlyCurve) FlyCurve = Arc;
  if (!FlyCurveTwo) FlyCurveTwo = Dip;
  if (!FlyCurveThree) FlyCurveThree = Late;
  isSave = false;
}

void IconFlyTypeTwo::RecycleCor() {
  if (cor) ZVK::RoutineRunner::Stop(cor);
  cor = {};
}

// Pays the point unless isSave says it has been paid. This is the fallback for an icon taken down
// before Motion could store it.
void IconFlyTypeTwo::Grant() {
  if (isSave) return;
  isSave = true;
  UserData::Instance().PlusValue(101, 1);
}

void IconFlyTypeTwo::OnDisable() {
  RecycleCor();
  for (engine::TweenRef* t : {&t1, &t2, &t3}) {
    if (*t) (*t)->Kill(true);
    t->reset();
  }
  // started stays set after a flight, so it is isSave that prevents a second payment here and in
  // OnDestroy.
  if (started || cor) Grant();
}

void IconFlyTypeTwo::OnDestroy() {
  if (started) Grant();
}

// The debt is recorded before the null checks, so an icon without a target or image still pays its
// point while being destroyed.
void IconFlyTypeTwo::Fly(engine::Transform* tar, eRewardType, int, int) {
  RecycleCor();
  isSave = false;
  started = true;  // from here on this icon owes one point
  if (!img) img = engine::Ref<engine::SceneObject>(GetSceneObject().Find("img"));
  if (!tar || !img) {
    engine::Destroy(GetSceneObject());
    return;
  }
  target = engine::Ref<engine::SceneObject>(&tar->GetSceneObject());
  cor = ZVK::RoutineRunner::Run(Motion());
}

engine::Routine IconFlyTypeTwo::Motion() {
  engine::Ref<IconFlyTypeTwo> self(this);
  engine::Ref<engine::SceneObject> image = img;
  UserData& store = UserData::Instance();
  // Marked as paid before the store changes, so a teardown set off by that change cannot pay
  // again. Both happen before the first wait, so an interrupted flight loses nothing.
  isSave = true;
  store.SetValue(101, store.GetValue(101) + 1, true);
  const int newExp = store.GetValue(101);
  t1 = engine::Tweens::Value(0, 255, 0.3f, [image](float a) { SetAlpha(image.Get(), a); });
  co_await engine::WaitSeconds{0.3f};
  if (!self) co_return;
  const engine::Vector3 P = GetSceneObject().GetTransform().position();
  if (engine::SceneObject* tgo = target.Get()) {
    engine::Transform* tgt = &tgo->GetTransform();
    OffsetX = std::fabs(tgt->position().x - P.x);
    OffsetY = std::fabs(tgt->position().y - P.y);
  }
  // Truncation gives 0, 1 or 2; the modulo catches a draw that rounds up to exactly 3.
  const int pick = static_cast<int>(RandomFloat(0, 3)) % 3;
  std::function<float(float)> curve = pick == 0 ? FlyCurve : (pick == 1 ? FlyCurveTwo : FlyCurveThree);
  // The path runs left by the chosen curve and evenly upward. With offsets (200, 100) at f = 0.5,
  // the default curves give 150, 50 or 25 to the left, and each 50 up.
  t2 = engine::Tweens::Value(0, 1, 1, [self, P, curve](float f) {
    IconFlyTypeTwo* me = self.Get();
    if (!me) return;
    me->GetSceneObject().GetTransform().SetPosition(P + engine::Vector3{-curve(f) * me->OffsetX, f * me->OffsetY, 0});
  });
  co_await engine::WaitSeconds{0.7f};
  if (!self) co_return;
  t3 = engine::Tweens::Value(255, 0, 0.5f, [image](float a) { SetAlpha(image.Get(), a); });
  co_await engine::WaitSeconds{0.25f};
  if (!self) co_return;
  ZVK::EventManager& bus = ZVK::EventManager::Instance();
  bus.Notify(EventDefine::MenuDoIconShakeEffect, eRewardType::Exp);
  bus.Notify(EventDefine::MenuDoSliderEffect, eRewardType::Exp, newExp, newExp);
  // Ends 1.2 seconds after the flight began, together with the fade.
  co_await engine::WaitSeconds{0.25f};
  if (!self) co_return;
  // Emptied before Destroy, so RecycleCor in OnDisable finds no routine to stop while this one is
  // still running.
  cor = {};
  engine::Destroy(GetSceneObject());
}

void RegisterRewardIconComponents() {
  engine::ComponentRegistry::Register<IconFlyTypeOne>("IconFlyTypeOne");
  engine::ComponentRegistry::Register<IconFlyTypeTwo>("IconFlyTypeTwo");
}
