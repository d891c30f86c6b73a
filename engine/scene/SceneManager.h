#pragma once
// Scenes by name, from "<scene folder>/<name>.json" (the node format of
// templates: {"objects": [node, ...]} or a bare array of nodes).
//
// Single-mode loads: the loaded scene replaces every scene except the objects
// kept across loads. Both kinds complete in the "scene loads" phase of a later
// frame:
//   LoadScene(name), called during Step N or after it and before Step N+1,
//     takes effect in the scene-loads phase of Step N+1: the old
//     scene's objects are destroyed, sceneUnloaded(old) is emitted, the new
//     objects are built (Awake/OnEnable), sceneLoaded(new) is emitted; their
//     Start runs in the start phase of that same frame, before its Updates.
//   LoadSceneAsync(name) in frame N: progress rises over the next
//     AsyncLoadFrames() scene-loads phases (0.9 when read); the scene is
//     activated in the phase of frame N + AsyncLoadFrames() (default 1), or
//     later while allowSceneActivation is false; then isDone is true.
// Requests complete in the order they were made; a load that cannot read its
// scene file logs an error, changes nothing and (async) still completes.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Signal.h"

namespace engine {

class SceneManager {
 public:
  static void SetSceneFolder(std::filesystem::path folder);
  static const std::filesystem::path& SceneFolder();

  static void LoadScene(std::string name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string name);

  // The scene that new root objects go to ("" before any load).
  static std::string ActiveSceneName();
  // Loaded scenes, the active one first ("KeptAcrossScenes" is not listed).
  static std::vector<std::string> LoadedSceneNames();
  static bool IsSceneLoaded(const std::string& name);
  // True while a load has been requested and not yet completed.
  static bool IsLoading();

  // Build order of scene names, for the scenes' build index.
  static void SetBuildScenes(std::vector<std::string> names);
  // -1 when the name is not in the build list.
  static int BuildIndexOf(const std::string& name);
  static int ActiveSceneBuildIndex();

  // Frames an async load takes before it can activate (at least 1).
  static void SetAsyncLoadFrames(int frames);
  static int AsyncLoadFrames();

  // Emitted in the scene-loads phase: the scene's name.
  static Signal<const std::string&> sceneLoaded;
  static Signal<const std::string&> sceneUnloaded;
  // The active scene changed: (old, new).
  static Signal<const std::string&, const std::string&> activeSceneChanged;

  // The runtime calls this in the scene-loads phase.
  static void ProcessLoads();
  // Tests: forget every request, folder and build list.
  static void ResetForTests();
};

inline constexpr const char* kKeptSceneName = "KeptAcrossScenes";

}  // namespace engine
