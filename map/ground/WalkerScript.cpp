/*
 * Moves one map item cell by cell along a path and keeps the ground grid informed of the cells it
 * uses. WalkThePath copies the path, gives up the item's own cells, aims at the first node and
 * reserves the last one. From then on Update calls WalkUpdate, which steps and turns the item, and
 * _WalkNextNode picks the next node or ends in FinishWalk. FinishWalk and CancelWalk both release
 * the reserved end and register the item again. SetData has to run first, as the path searches
 * need the finder it makes.
 */
#include "map/ground/WalkerScript.h"

#include <cmath>
#include <string>

#include "map/ground/GroundManager.h"
#include "engine/core/Time.h"
#include "engine/device/Log.h"
#include "engine/math/Quaternion.h"
#include "playerdata/store/UserData.h"
#include "tables/GlobalValues.h"

namespace {

// Distance below which a target counts as reached; it also keeps near-zero lengths out of the
// division and the normalising below.
constexpr float kArrive = 0.00001f;

using Tables::GlobalFloat;

engine::Vector3 ToVector(Vec3i c) {
  return {static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.z)};
}

}  // namespace

WalkerScript::Hooks& WalkerScript::GetHooks() {
  static Hooks hooks;
  return hooks;
}

engine::Vector3 WalkerScript::ContainerForward() {
  if (_baseItem)
    if (engine::Transform* container = _baseItem->GetModelContainer()) return container->forward();
  return engine::Vector3::forward();
}

void WalkerScript::PlaceOn(engine::Vector3 position) { _baseItem->SetPosition(position); }

// An item without a model template returns early with the finder still null. The path searches
// test for that and answer with no path.
void WalkerScript::SetData(WalkerItem* baseItem, GroundGrid* grid) {
  rotate_speed = 0;
  _baseItem = baseItem;
  _speed = 0;
  _useRun = false;
  pathFinder.reset();
  searchParameter.reset();
  // A given grid wins over the scene's manager. With neither, ground stays null and the finder is
  // made for 0 by 0 cells.
  ground = grid ? grid : (GroundManager::HasInstance() ? static_cast<GroundGrid*>(GroundManager::Instance()) : nullptr);
  if (!_baseItem || _baseItem->GetModelTemplateId() < 1) return;
  _speed = _baseItem->GetSpeed();
  rotate_speed = GlobalFloat(67, 0);
  runFactor = GlobalFloat(62, 1);
  saveChance = GlobalFloat(79, 0);
  _targetPosition = _baseItem->GetPositionInt();
  _targetDirection = _curDirection = ContainerForward();
  searchParameter = std::make_unique<SearchParameters>();
  const int width = ground ? ground->nodeWidth() : 0, height = ground ? ground->nodeHeight() : 0;
  pathFinder = std::make_unique<PathFinder>(width, height);
  // Room for a city walk from the first stroll on.
  foundPath_.nodes.reserve(static_cast<std::size_t>(width + height));
  _path.nodes.reserve(static_cast<std::size_t>(width + height));
}

void WalkerScript::DoDestory() { CancelWalk(false); }

void WalkerScript::Update() {
  if (isWalking && _baseItem && (_baseItem->isRole() || _baseItem->isAnimal())) WalkUpdate(engine::Time::deltaTime());
}

// Covers the fraction deltaTime * _speed / d of what is left. At speed 2, a 0.1 s frame and 0.5 to
// go, the factor is 0.4 and the item moves 0.2; with 0.1 to go the factor is 2 and it lands on the
// target. The overshoot is not carried over, so a frame reaches one node at most.
void WalkerScript::WalkUpdate(float deltaTime) {
  if (!_baseItem) return;
  const engine::Vector3 position = _baseItem->GetPosition();
  const engine::Vector3 target = ToVector(_targetPosition);
  const float d = (target - position).Magnitude();
  if (d < kArrive) {
    // Already there: no step factor to divide by; snap and go on.
    PlaceOn(target);
  } else {
    const float factor = deltaTime * _speed / d;
    PlaceOn(factor >= 1 ? target : engine::Vector3::Lerp(position, target, factor));
  }
  if ((target - _baseItem->GetPosition()).Magnitude() < kArrive) _WalkNextNode();

  const float turn = deltaTime * rotate_speed;
  _curDirection = engine::Vector3::Lerp(_curDirection, _targetDirection, turn);
  // _curDirection can be zero, because MoveToPosition aims at zero when the item already stands on
  // the cell. A zero vector gives no facing, so the model then keeps its rotation.
  if (engine::Transform* container = _baseItem->GetModelContainer())
    if (_curDirection.SqrMagnitude() > kArrive * kArrive)
      container->SetLocalRotation(engine::Quaternion::LookRotation(_curDirection, engine::Vector3::up()));
}

void WalkerScript::_WalkNextNode() {
  if (!_path.nodes.empty() && _currentNodeIndex < static_cast<int>(_path.nodes.size()) - 1) {
    ++_currentNodeIndex;
    MoveToPosition(_path.nodes[static_cast<std::size_t>(_currentNodeIndex)], _useRun, false);
  } else {
    FinishWalk();
  }
}

// Run flag and speed are chosen only when no walk is under way; the nodes of one walk, and a walk
// started during another, keep the pace already set. is_first turns _curDirection at once instead
// of letting WalkUpdate ease it round.
void WalkerScript::MoveToPosition(Vec3i _pos, bool is_run, bool is_first) {
  if (!_baseItem) return;
  _targetPosition = _pos;
  if (!isWalking) {
    _useRun = is_run;
    _speed = _baseItem->GetSpeed() * (is_run ? runFactor : 1.0f);
  }
  isWalking = true;
  const engine::Vector3 towards = ToVector(_pos) - _baseItem->GetWorldPosition();
  _targetDirection = towards.Magnitude() < kArrive ? engine::Vector3::zero() : towards.Normalized();
  if (is_first) _curDirection = _targetDirection;
  _baseItem->RefreshQuadOrderByPosZ();
  _baseItem->PlayMoveAnimation(_useRun);
}

// Returns false for an empty path or a speed that is not above zero. For a bound item the callback
// still runs then, through FinishWalk, before this returns.
bool WalkerScript::WalkThePath(const GroundGrid::Path& path, std::function<void()> callback, bool is_run) {
  OnFinishWalk = std::move(callback);
  if (_baseItem && !path.nodes.empty()) {
    // Works out the speed as MoveToPosition will, so a hopeless walk is refused before any cell
    // changes hands.
    const float speed = isWalking ? _speed : _baseItem->GetSpeed() * (is_run ? runFactor : 1.0f);
    if (!(speed > 0)) {
      // It would never arrive: the walk ends where it starts.
      engine::Debug::LogError("WalkerScript: item " + std::to_string(_baseItem->GetInstanceId()) +
                              " has no walking speed; the walk ends at once");
      FinishWalk();
      return false;
    }
    ++walkSerial;
    // Copied into storage the walker keeps, not a new list.
    if (&path != &_path) {
      ReserveDoubling(_path.nodes, path.nodes.size());
      _path.nodes.assign(path.nodes.begin(), path.nodes.end());
    }
    _currentNodeIndex = 0;
    // The item's own cells go before the end is reserved: on a short walk the two footprints can
    // overlap, and a later removal would hit the reservation.
    if (ground) ground->UpdateBaseItemNodes(*_baseItem, GroundGrid::Action::REMOVE, false, false);
    MoveToPosition(_path.nodes[0], is_run, true);
    SetPathEndNodeOccupy();
    return true;
  }
  FinishWalk();
  return false;
}

void WalkerScript::SetPathEndNodeOccupy() {
  if (!_baseItem || !ground || _path.nodes.empty()) return;
  // A walk started during another still holds the earlier goal: let it go
  // first, or those cells would stay reserved for good.
  if (auto previous = std::move(OnCloseEndPointOccpuy)) {
    // A moved-from std::function has an unspecified state, so the member is emptied by hand.
    OnCloseEndPointOccpuy = nullptr;
    // The callback reads occupiedEnd_ when it runs, so it has to run before the new end is stored
    // there.
    previous();
  }
  // The cell lives in the walker, so the callback holds only `this` and
  // needs no allocation.
  occupiedEnd_ = _path.nodes.back();
  OnCloseEndPointOccpuy = [this] {
    if (_baseItem && ground) ground->UpdateBaseItemNodes(*_baseItem, occupiedEnd_, GroundGrid::Action::REMOVE, false);
  };
  ground->UpdateBaseItemNodes(*_baseItem, occupiedEnd_, GroundGrid::Action::ADD, false);
}

void WalkerScript::FinishWalk() {
  if (!_baseItem) return;
  if (auto release = std::move(OnCloseEndPointOccpuy)) {
    OnCloseEndPointOccpuy = nullptr;
    release();
  }
  // Skipped for a walk that was refused at rest, since that item never gave up its cells. An empty
  // path given in mid-walk does come through here, and the item snaps to the cell it was heading
  // for.
  if (isWalking) {
    if (ground) ground->UpdateBaseItemNodes(*_baseItem, GroundGrid::Action::ADD, false, false);
    PlaceOn(ToVector(_targetPosition));
    _targetPosition = _baseItem->GetPositionInt();
  }
  const unsigned serial = walkSerial;
  // Moved out and cleared before the call, so a callback that starts a walk can store its own
  // OnFinishWalk without losing it. isWalking is not reset yet, so such a walk keeps the pace of
  // the one that ended.
  if (auto finished = std::move(OnFinishWalk)) {
    OnFinishWalk = nullptr;
    finished();
  }
  if (auto randomFinished = std::move(OnRandomFinishWalk)) {
    OnRandomFinishWalk = nullptr;
    randomFinished();
  }
  // A callback that started the next walk keeps it going.
  if (serial != walkSerial && isWalking) return;
  _targetDirection = _curDirection = ContainerForward();
  isWalking = false;
  _baseItem->PlayIdleAnimation();
}

// Stops the item where it stands, without snapping it to the target, and drops OnFinishWalk
// uncalled.
void WalkerScript::CancelWalk(bool stop_anim) {
  if (!_baseItem) return;
  if (auto release = std::move(OnCloseEndPointOccpuy)) {
    OnCloseEndPointOccpuy = nullptr;
    release();
  }
  if (isWalking) {
    if (ground) ground->UpdateBaseItemNodes(*_baseItem, GroundGrid::Action::ADD, false, false);
    _targetPosition = _baseItem->GetPositionInt();
  }
  _path.nodes.clear();
  _currentNodeIndex = 0;
  isWalking = false;
  OnFinishWalk = nullptr;
  OnCloseEndPointOccpuy = nullptr;
  if (stop_anim) _baseItem->PlayIdleAnimation();
}

// Searches for a way to the cells around the target that suit this item's footprint; nullopt when
// the walker is not set up or there are no such cells.
std::optional<GroundGrid::Path> WalkerScript::GetPath(GroundItem& target_item) {
  if (!_baseItem || !ground || !pathFinder) return std::nullopt;
  const Vec3i size = _baseItem->GetSizeInt();
  std::vector<Vec3i>* cells =
      target_item.GetOuterCells(*ground, {size.x, size.z}, true, false, false, _baseItem->GetInstanceId());
  if (!cells) return std::nullopt;
  const std::vector<Vec3i> goals = *cells;
  return ground->GetPath(*pathFinder, *searchParameter, _baseItem->GetPositionInt(), goals,
                         target_item.GetPointsInt());
}

GroundGrid::Path WalkerScript::GetPath(Vec3i target) {
  if (!_baseItem || !ground || !pathFinder) return {};
  return ground->GetPath(*pathFinder, *searchParameter, _baseItem->GetPositionInt(), target, true);
}

const GroundGrid::Path& WalkerScript::FindPathTo(Vec3i target) {
  // Cleared first, so a walker that is not set up answers empty and not with its last path.
  foundPath_.nodes.clear();
  if (_baseItem && ground && pathFinder)
    ground->GetPath(*pathFinder, *searchParameter, _baseItem->GetPositionInt(), target, true, foundPath_);
  return foundPath_;
}

void WalkerScript::WalkToPositionWithoutCheck(Vec3i position, bool is_run) {
  if (!_baseItem) return;
  WalkThePath(GetPath(position), nullptr, is_run);
}

bool WalkerScript::WalkToPosition(Vec3i position, bool is_run) {
  if (!_baseItem) return false;
  const bool allowed = ground && ground->CheckPosActive(position.x, position.z, -1, false, -1, _baseItem->GetInstanceId()) &&
                       ground->CheckPath(_baseItem->GetPositionInt(), position, true, false);
  // A refused target also ends the walk in progress. Passing this test proves ground is not null
  // for the draw below.
  if (!allowed) {
    CancelWalk(true);
    return false;
  }
  WalkToPositionWithoutCheck(position, is_run);
  const float r = ground->RandomValue();
  // Starting a walk only sets the target, so this is still the cell the item leaves from.
  const Vec3i at = _baseItem->GetPositionInt();
  // With saveChance 0.25 a draw of 0.2 uploads and 0.3 does not; the record is written either way.
  const bool upload = r <= saveChance;
  Hooks& hooks = GetHooks();
  if (hooks.saveItemRecord.IsSet()) {
    hooks.saveItemRecord(*_baseItem, at.x, at.z, upload);
  } else {
    UserData::Instance().AddOrUpdateItemData(false, false, _baseItem->id(), _baseItem->GetInstanceId(),
                                             _baseItem->GetNum(), _baseItem->GetLayer(), at.x, at.z,
                                             _baseItem->GetProgress(), upload);
  }
  return true;
}
