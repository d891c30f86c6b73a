/*
 * Runs small scene components: a scene loader, a tappable model, a self-removing tip and a set of
 * dissolving portraits. The portraits take the longest path: Awake builds a base material for each
 * image, Start listens for the animator's events, SetDissolve copies a base and tweens a number,
 * and Update writes that number into the copy. OnDestroy undoes the listening and the tweens.
 */
#include "devtools/debug/TestComponents.h"

#include "engine/input/Input.h"
#include "engine/resources/Asset.h"
#include "engine/scene/FieldReader.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Graphic.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/Animator.h"
#include "framework/core/GameRandom.h"
#include "map/camera/CameraManager.h"

void EditorStatsTips::Start() { engine::Destroy(this); }

void LoadExamples::LoadExample(const std::string& level) { engine::SceneManager::LoadScene(level); }

void TempModelAni::Start() {
  ani = Locate<engine::Animator>();
  if (!ani) ani = AddComponent<engine::Animator>();
}

void TempModelAni::Update() {
  if (!engine::Input::MousePressed(0)) return;
  const engine::Vector3 p = engine::Input::mousePosition();
  TapAt(p.x, p.y);
}

// A miss, another object, or a lacking camera or animator gives false and leaves lastDance_ as it
// was.
bool TempModelAni::TapAt(float screenX, float screenY) {
  CameraManager* cams = CameraManager::instance;
  engine::SceneObject* camObject = cams ? cams->MainCamera.Get() : nullptr;
  engine::Camera* cam = camObject ? camObject->Locate<engine::Camera>() : nullptr;
  if (!cam || !ani) return false;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(cam->ScreenPointToRay({screenX, screenY, 0}), hit)) return false;
  if (!hit.object || hit.object->Name() != "Seagull") return false;
  lastDance_ = ZVK::GameRandom::Range(0, 2) == 0 ? "Dance1" : "Dance2";
  ani->CrossFade(lastDance_, 0.01f);
  return true;
}

void AnimatorEvent::ReadFields(const engine::FieldReader& f) {
  for (int i = 0; i < kPortraits; ++i) {
    const std::string key = "hero" + std::to_string(i + 1) + "Mat";
    // Absent keys leave their slots as they were. The layout's names count from 1, so heroMat[0]
    // comes from "hero1Mat".
    if (f.Has(key)) heroMat[i] = engine::Ref<engine::Image>(f.Locate<engine::Image>(key));
  }
  if (f.Has("BG")) BG = engine::Ref<engine::CanvasGroup>(f.Locate<engine::CanvasGroup>("BG"));
}

void AnimatorEvent::Awake() {
  for (int i = 0; i < kPortraits; ++i) {
    isHeroStart[i] = false;
    heroValue[i] = 0;
    hero[i] = nullptr;
    engine::Image* image = heroMat[i].Get();
    if (!image) continue;
    // An image that names no material falls back to the dissolve shader.
    const std::string shader = image->material.empty() ? "UI/Dissolve" : image->material;
    base_[i] = std::make_shared<engine::Material>(shader, engine::Shader::Find(shader));
    base_[i]->SetFloat(kDissolve, 0);
  }
}

void AnimatorEvent::Start() {
  // The animation's events name the methods to run.
  auto* animator = Locate<engine::Animator>();
  if (!animator) return;
  // The listener holds a Ref, not a plain pointer, since the event may come after this component
  // is gone.
  engine::Ref<AnimatorEvent> self = SelfRef<AnimatorEvent>();
  auto listener = [self](const std::string& name) {
    if (!self) return;
    static const std::string kPrefix = "SetDissolve";
    // The length test admits one character after the prefix: "SetDissolve3" gives 3, while
    // "SetDissolve12" is ignored. SetDissolve itself refuses digits outside its range.
    if (name == "SetBG") self->SetBG();
    else if (name.size() == kPrefix.size() + 1 && name.rfind(kPrefix, 0) == 0) self->SetDissolve(name.back() - '0');
  };
  const auto id = animator->onEvent.AddListener(listener);
  engine::Ref<engine::Animator> anim(animator);
  // Keeps what OnDestroy needs to take the listener off; the animator is checked first because it
  // may be destroyed earlier.
  unlisten_ = [anim, id] {
    if (anim) anim->onEvent.RemoveListener(id);
  };
}

void AnimatorEvent::SetDissolve(int n) {
  if (n < 1 || n > kPortraits) return;
  const int i = n - 1;
  isHeroStart[i] = true;
  if (base_[i]) hero[i] = engine::Material::CopyOf(*base_[i]);
  // A repeated event ends the running tween, so two never write the same heroValue; the new one
  // goes on from the value reached, say 0.4, to 1.
  if (tweens_[i]) tweens_[i]->Kill();
  engine::Ref<AnimatorEvent> self = SelfRef<AnimatorEvent>();
  tweens_[i] = engine::Tweens::Value(heroValue[i], 1.0f, kDissolveSeconds, [self, i](float v) {
    if (self) self->heroValue[i] = v;
  });
}

void AnimatorEvent::Update() {
  for (int i = 0; i < kPortraits; ++i)
    if (isHeroStart[i] && hero[i]) hero[i]->SetFloat(kDissolve, heroValue[i]);
}

void AnimatorEvent::OnDestroy() {
  if (unlisten_) unlisten_();
  unlisten_ = nullptr;
  for (auto& t : tweens_)
    if (t) t->Kill();
  for (int i = 0; i < kPortraits; ++i) {
    heroMat[i] = {};
    hero[i] = nullptr;
  }
}
