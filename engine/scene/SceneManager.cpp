/*
 * Queues scene loads by name and carries them out later, one after another. LoadScene and
 * LoadSceneAsync only append a Request to a shared queue; ProcessLoads works from its front, reads
 * the file through ReadScene and passes the parsed data to Activate, which swaps the scenes and
 * emits the signals. A request waits at least until the next frame, so the scene is not torn down
 * inside the call that asked for the load.
 */
#include "engine/scene/SceneManager.h"

#include <deque>
#include <fstream>
#include <sstream>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/device/Log.h"
#include "engine/scene/TemplateData.h"
#include "engine/scene/World.h"

namespace engine {

using detail::World;

Signal<const std::string&> SceneManager::sceneLoaded;
Signal<const std::string&> SceneManager::sceneUnloaded;
Signal<const std::string&, const std::string&> SceneManager::activeSceneChanged;

namespace {

struct Request {
  std::string name;
  std::shared_ptr<AsyncOperation> op;  // null for a sync load
  std::int64_t frame = 0;              // frame it was asked in
  int framesLeft = 0;
  int totalFrames = 1;
  // Set once the file has been tried, since data is null both before the read and after a failed
  // one. Without it a broken file would be read and logged again in each phase while activation is
  // held back.
  bool read = false;
  std::shared_ptr<detail::TemplateData> data;
};

struct State {
  std::filesystem::path folder;
  std::deque<Request> queue;
  std::vector<std::string> build;
  int asyncFrames = 1;
  bool resetHook = false;
};

State& S() {
  static State s;
  // The flag is set before World::Get and AddResetHook run, so a nested call to S() would not
  // register the hook twice.
  if (!s.resetHook) {
    s.resetHook = true;
    World::Get();  // the world drives ProcessLoads
    Runtime::AddResetHook([] { S().queue.clear(); }, 5);
  }
  return s;
}

// The name becomes part of a path under the scene folder, with slashes for subfolders. "ui/menu"
// passes; "", "/menu", "ui//menu" and "ui/../menu" are refused.
bool SafeSceneName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
  std::string_view rest(name);
  while (!rest.empty()) {
    auto slash = rest.find('/');
    std::string_view part = rest.substr(0, slash);
    if (part.empty() || part == "." || part == "..") return false;
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
  }
  return true;
}

std::shared_ptr<detail::TemplateData> ReadScene(const std::string& name) {
  if (!SafeSceneName(name)) {
    Log(LogLevel::Error, "Scene \"" + name + "\" could not be loaded: not a valid scene name");
    return nullptr;
  }
  const auto path = S().folder / (name + ".json");
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log(LogLevel::Error, "Scene \"" + name + "\" could not be loaded: no file " + path.string());
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  auto data = detail::TemplateData::Parse(text.str(), path.string(), true);
  if (!data) Log(LogLevel::Error, "Scene \"" + name + "\" could not be loaded: its file is broken");
  return data;
}

void Activate(const std::string& name, const std::shared_ptr<detail::TemplateData>& data) {
  if (!data) return;  // logged by ReadScene; nothing changes
  World::Call call;
  auto& w = World::Get();
  detail::SceneRecord* oldActive = w.ActiveScene();
  const std::string oldName = oldActive ? oldActive->name : std::string();

  // Collected before the new record exists, so that one is not in the list, and RemoveScene below
  // does not disturb a walk over Scenes().
  std::vector<detail::SceneRecord*> old;
  for (auto& s : w.Scenes())
    if (!s->persistent) old.push_back(s.get());
  // The new scene is active first, so that objects made while the old one
  // goes (by OnDestroy or sceneUnloaded handlers) land in it.
  detail::SceneRecord* fresh = w.NewActiveScene(name, SceneManager::BuildIndexOf(name));
  // The front is fetched anew each time, because OnDestroy code may remove other roots too.
  for (detail::SceneRecord* s : old) {
    while (!s->roots.empty()) w.DestroyObjectNow(*s->roots.front());
    // Copied because the signal goes out after the record is removed.
    std::string unloaded = s->name;
    w.RemoveScene(s);
    if (!unloaded.empty()) SceneManager::sceneUnloaded.Emit(unloaded);
  }
  (void)fresh;
  // The new scene is active here, but the objects from its file are not built yet; handlers that
  // need them belong on sceneLoaded.
  SceneManager::activeSceneChanged.Emit(oldName, name);
  detail::Build(*data, nullptr, true);
  SceneManager::sceneLoaded.Emit(name);
}

}  // namespace

void SceneManager::SetSceneFolder(std::filesystem::path folder) { S().folder = std::move(folder); }
const std::filesystem::path& SceneManager::SceneFolder() { return S().folder; }

void SceneManager::LoadScene(std::string name) {
  Request r;
  r.name = std::move(name);
  r.frame = Time::frameCount();
  S().queue.push_back(std::move(r));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string name) {
  auto& s = S();
  Request r;
  r.name = std::move(name);
  r.op = std::make_shared<AsyncOperation>();
  r.frame = Time::frameCount();
  // The count is fixed per request, so a later SetAsyncLoadFrames does not affect queued loads. It
  // is at least 1, which ProcessLoads needs for its division.
  r.totalFrames = r.framesLeft = s.asyncFrames;
  auto op = r.op;
  s.queue.push_back(std::move(r));
  return op;
}

void SceneManager::ProcessLoads() {
  auto& s = S();
  const std::int64_t frame = Time::frameCount();
  while (!s.queue.empty()) {
    Request& r = s.queue.front();
    if (r.frame >= frame) break;  // asked this frame: the next one
    if (r.op) {
      // With 3 frames, progress goes 0.3, 0.6, 0.9, and the third phase falls through to the read.
      // Only the request at the front counts down.
      if (r.framesLeft > 0) {
        --r.framesLeft;
        r.op->SetProgress(0.9f * static_cast<float>(r.totalFrames - r.framesLeft) / static_cast<float>(r.totalFrames));
        if (r.framesLeft > 0) break;
      }
      if (!r.read) {
        r.read = true;
        r.data = ReadScene(r.name);
        r.op->SetProgress(0.9f);
      }
      if (!r.op->allowSceneActivation()) break;  // later loads wait behind it
    } else {
      r.data = ReadScene(r.name);
    }
    // Taken off the queue before activation, because handlers run there may queue loads or clear
    // the queue.
    Request done = std::move(s.queue.front());
    s.queue.pop_front();
    Activate(done.name, done.data);
    if (done.op) done.op->Complete();
  }
}

std::string SceneManager::ActiveSceneName() {
  auto* a = World::Get().ActiveScene();
  return a ? a->name : std::string();
}

std::vector<std::string> SceneManager::LoadedSceneNames() {
  std::vector<std::string> out;
  for (auto& s : World::Get().Scenes())
    if (!s->persistent && !s->name.empty()) out.push_back(s->name);
  return out;
}

bool SceneManager::IsSceneLoaded(const std::string& name) {
  for (auto& s : World::Get().Scenes())
    if (!s->persistent && s->name == name) return true;
  return false;
}

bool SceneManager::IsLoading() { return !S().queue.empty(); }

void SceneManager::SetBuildScenes(std::vector<std::string> names) { S().build = std::move(names); }

int SceneManager::BuildIndexOf(const std::string& name) {
  const auto& b = S().build;
  for (std::size_t i = 0; i < b.size(); ++i)
    if (b[i] == name) return static_cast<int>(i);
  return -1;
}

// The index is the one stored when the scene was activated; SetBuildScenes does not update it.
int SceneManager::ActiveSceneBuildIndex() {
  auto* a = World::Get().ActiveScene();
  return a ? a->buildIndex : -1;
}

void SceneManager::SetAsyncLoadFrames(int frames) { S().asyncFrames = frames < 1 ? 1 : frames; }
int SceneManager::AsyncLoadFrames() { return S().asyncFrames; }

void SceneManager::ResetForTests() {
  auto& s = S();
  s.queue.clear();
  s.folder.clear();
  s.build.clear();
  s.asyncFrames = 1;
}

}  // namespace engine
