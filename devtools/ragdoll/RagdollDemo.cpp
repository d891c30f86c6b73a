/*
 * Builds a jointed figure and its floor, draws them as flat outlines in a window and turns clicks
 * there into rays for the tester. Show builds what is absent and adds the GUI pass; each pass
 * reads a click, hands it to Press and then draws the parts where physics has left them. ToWorld
 * and ToView convert in opposite directions and share one scale and floor height, so they must
 * change together.
 */
#include "devtools/ragdoll/RagdollDemo.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/devgui/DevGui.h"
#include "engine/device/DeveloperGate.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace {

const char* const kTexts = "布娃娃演示点击鼠标左键右键中键受击死亡全身受力死亡按住或移动相机距离调整滚轮上次击中部位";

// A parent has to stand earlier in the list than its children, because Build looks it up among the
// objects already made. local is relative to that parent: the head's centre is at 1.0 + 0.32 +
// 0.36 = 1.68.
struct FigurePart {
  const char* name;
  int id;
  int parent;  // index in the list, -1 for the hips
  engine::Vector3 local;
  engine::Vector3 box;  // box size; a capsule when radius > 0
  float radius, height;
  std::uint32_t color;
};

// A standing figure about 1.7 units tall, hips first.
const FigurePart kParts[] = {
    {"Hips", 1, -1, {0, 1.0f, 0}, {0.36f, 0.22f, 0.22f}, 0, 0, 0xFF3B7BD8},
    {"Chest", 2, 0, {0, 0.32f, 0}, {0.42f, 0.38f, 0.24f}, 0, 0, 0xFF4A8FE8},
    {"Head", 3, 1, {0, 0.36f, 0}, {0.24f, 0.26f, 0.24f}, 0, 0, 0xFF9CC8F5},
    {"ArmL", 4, 1, {-0.3f, -0.05f, 0}, {}, 0.06f, 0.5f, 0xFF2F6BC0},
    {"ArmR", 5, 1, {0.3f, -0.05f, 0}, {}, 0.06f, 0.5f, 0xFF2F6BC0},
    {"LegL", 6, 0, {-0.11f, -0.45f, 0}, {}, 0.08f, 0.7f, 0xFF24508F},
    {"LegR", 7, 0, {0.11f, -0.45f, 0}, {}, 0.08f, 0.7f, 0xFF24508F},
};

// Jumps from an opening angle bracket to the next closing one, and the loop's own increment steps
// past it. An opening bracket that is never closed is kept as ordinary text.
std::string Plain(const std::string& rich) {
  // The overlay text without its colour tags.
  std::string out;
  for (std::size_t i = 0; i < rich.size(); ++i) {
    if (rich[i] == '<') {
      const std::size_t close = rich.find('>', i);
      if (close != std::string::npos) {
        i = close;
        continue;
      }
    }
    out += rich[i];
  }
  return out;
}

}  // namespace

void RagdollDemo::Awake() { engine::DevGui::UseText(kTexts); }

// The pass goes first, since its callback holds this object and draws the figure.
void RagdollDemo::OnDestroy() {
  pass.Reset();
  if (figure) engine::DestroyImmediate(figure.Get());
  if (floor) engine::DestroyImmediate(floor.Get());
}

// Does nothing while both objects exist. If either is gone, the other is destroyed too, so that a
// fresh figure always starts on a fresh floor.
void RagdollDemo::Build() {
  if (figure && floor) return;
  if (figure) engine::DestroyImmediate(figure.Get());
  if (floor) engine::DestroyImmediate(floor.Get());
  floor = engine::SceneObject::Create("RagdollFloor");
  floor->SetLayer(kLayer);
  // The box is 0.5 high and centred at -0.25, which puts its top at 0, the height at which the
  // view draws the floor line.
  floor->GetTransform().SetPosition({kX, -0.25f, kZ});
  auto* ground = floor->AddComponent<engine::RigidBody>();
  ground->boxSize = {20, 0.5f, 20};
  ground->SetKinematic(true);
  ground->Reshape();

  figure = engine::SceneObject::Create("RagdollFigure");
  figure->SetLayer(kLayer);
  figure->GetTransform().SetPosition({kX, 0, kZ});
  std::vector<engine::SceneObject*> made;
  for (const FigurePart& p : kParts) {
    engine::Transform* parent = p.parent < 0 ? &figure->GetTransform() : &made[static_cast<std::size_t>(p.parent)]->GetTransform();
    engine::Ref<engine::SceneObject> o = engine::SceneObject::Create(p.name, parent);
    o->SetLayer(kLayer);
    o->GetTransform().SetLocalPosition(p.local);
    auto* body = o->AddComponent<engine::RigidBody>();
    body->mass = p.radius > 0 ? 3 : 8;
    body->boxSize = p.box;
    body->capsuleRadius = p.radius;
    body->capsuleHeight = p.height;
    body->Reshape();
    auto* collider = o->AddComponent<engine::BoxCollider>();
    // A capsule gets the box around it: an arm of radius 0.06 and height 0.5 becomes 0.12 by 0.5
    // by 0.12.
    collider->size = p.radius > 0 ? engine::Vector3{p.radius * 2, p.height, p.radius * 2} : p.box;
    // Only the hips go without a joint, and NonPhysicalPosition tells the root by that. The joint
    // is therefore added before that component.
    if (p.parent >= 0) {
      auto* joint = o->AddComponent<engine::CharacterJoint>();
      joint->connectedBody = engine::Ref<engine::RigidBody>(made[static_cast<std::size_t>(p.parent)]->Locate<engine::RigidBody>());
    }
    o->AddComponent<NonPhysicalPosition>()->bodyPartID = p.id;
    made.push_back(o.Get());
  }
  // Added after the parts are complete, because its Awake collects their bodies and records from
  // the tree.
  tools = engine::Ref<RagdollTools>(figure->AddComponent<RagdollTools>());
  tools->dieResetTime = 3.5f;
  tester = engine::Ref<RagdollTester>(figure->AddComponent<RagdollTester>());
  tester->defaultTarget = tools;
  // The tester's own mouse handling is for a scene with a camera; here the view's presses drive it.
  tester->SetEnabled(false);
}

void RagdollDemo::Show() {
  if (!engine::DeveloperGate::IsOn() || shown) return;
  Build();
  shown = true;
  passes = 0;
  pass = engine::DevGui::AddPass([this] { OnGUI(); });
}

// Ends only the drawing. The figure and floor stay, and the next Show uses them again if they
// still exist.
void RagdollDemo::Hide() {
  shown = false;
  pass.Reset();
}

// The floor lies 20 pixels above the view's lower edge and 120 pixels make one unit: (330, 220)
// becomes x = 5000 + 120 / 120 = 5001 and y = 120 / 120 = 1.
engine::Vector3 RagdollDemo::ToWorld(engine::Vector2 p) const {
  return {kX + (p.x - kViewW / 2) / kPixelsPerUnit, (kViewH - 20 - p.y) / kPixelsPerUnit, kZ};
}

// The reverse mapping, plus the view's place on the screen; z is dropped, which gives the flat
// side view.
engine::Vector2 RagdollDemo::ToView(engine::Vector3 w) const {
  return {viewOrigin.x + kViewW / 2 + (w.x - kX) * kPixelsPerUnit, viewOrigin.y + kViewH - 20 - w.y * kPixelsPerUnit};
}

// The button number is cast straight to RagdollType, so the enum's values have to stay 0, 1 and 2.
// The ray starts 10 units before the figure's plane and meets only the demo's layer. A bad button
// or an absent tester returns -1 and leaves lastKind as it was.
int RagdollDemo::Press(int button, engine::Vector2 viewPoint) {
  if (!tester || button < 0 || button > 2) return -1;
  engine::Ray ray;
  ray.origin = ToWorld(viewPoint) - engine::Vector3{0, 0, 10};
  ray.direction = {0, 0, 1};
  lastKind = tester->RayHit(static_cast<RagdollTester::RagdollType>(button), ray, 1 << kLayer);
  return lastKind;
}

void RagdollDemo::OnGUI() {
  using engine::DevGui;
  if (!shown) return;
  // Builds the scene again if the figure was destroyed while the window stayed open.
  if (!figure || !tools) Build();
  DevGui::Begin("布娃娃演示", windowRect, 7002);
  ++passes;
  // Canvas also fills viewOrigin, so the click and the drawing below must come after it.
  const int clicked = DevGui::Canvas(kViewW, kViewH, &viewOrigin);
  if (clicked >= 0) {
    const engine::Vector2 m = DevGui::Pointer();
    Press(clicked, {m.x - viewOrigin.x, m.y - viewOrigin.y});
  }
  // The floor line, then each part as its side outline.
  DevGui::Line(ToView({kX - 3, 0, kZ}), ToView({kX + 3, 0, kZ}), 0xFF6FBF73, 3);
  if (figure)
    for (std::size_t i = 0; i < std::size(kParts); ++i) {
      const FigurePart& p = kParts[i];
      engine::SceneObject* o = nullptr;
      for (NonPhysicalPosition* rec : figure->LocateAllInTree<NonPhysicalPosition>(true))
        if (rec->bodyPartID == p.id) o = &rec->GetSceneObject();
      if (!o) continue;
      engine::Transform& t = o->GetTransform();
      // For a capsule the quad covers only the straight middle, and circles at both ends complete
      // it: an arm reaches 0.25 - 0.06 = 0.19 each way from its centre.
      const engine::Vector3 half = p.radius > 0 ? engine::Vector3{p.radius, p.height / 2 - p.radius, 0} : p.box * 0.5f;
      std::vector<engine::Vector2> quad;
      for (const engine::Vector3 c : {engine::Vector3{-half.x, -half.y, 0}, engine::Vector3{half.x, -half.y, 0},
                                      engine::Vector3{half.x, half.y, 0}, engine::Vector3{-half.x, half.y, 0}})
        quad.push_back(ToView(t.position() + t.rotation() * c));
      DevGui::FillPolygon(quad, p.color);
      if (p.radius > 0)
        for (float end : {-half.y, half.y})
          DevGui::FillCircle(ToView(t.position() + t.rotation() * engine::Vector3{0, end, 0}), p.radius * kPixelsPerUnit,
                             p.color);
    }
  if (tester) {
    DevGui::Label(Plain(tester->Label()));
    if (!tester->colliderName.empty()) DevGui::Label("上次击中部位 : " + tester->colliderName);
  }
  if (DevGui::Button("x")) Hide();
  DevGui::End();
}

std::string RagdollDemo::Dump() const {
  nlohmann::json j;
  j["shown"] = shown;
  // Reports ready only from the second GUI pass after Show, which sets the count back to zero.
  j["ready"] = shown && passes >= 2;
  j["ragdoll"] = tools && tools->isRagdoll;
  // Stays -2 until a press reaches the tester; after that it is -1 for no effect or the kind
  // applied, 0 to 2.
  j["kind"] = lastKind;
  j["part"] = tester ? tester->colliderName : "";
  engine::SceneObject* hips = tools ? tools->GetHipsRoot() : nullptr;  // null once the figure is gone
  // Rounded to hundredths, so 0.9967 is reported as 1; without a figure the height is 0.
  j["hipsY"] = hips ? std::round(hips->GetTransform().position().y * 100) / 100 : 0.0;
  return j.dump();
}
