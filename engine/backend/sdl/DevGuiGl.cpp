/*
 * Renders ImGui's draw data with OpenGL, starting the renderer on the first frame that has data;
 * after a failed start, the next such Draw tries again.
 */
#include "engine/backend/sdl/DevGuiGl.h"

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include "engine/devgui/DevGui.h"
#include "engine/device/Log.h"

namespace engine {

DevGuiGl::~DevGuiGl() {
  // Shutdown works on the current ImGui context, so it is skipped once that is gone.
  if (ready_ && ImGui::GetCurrentContext()) ImGui_ImplOpenGL3_Shutdown();
}

void DevGuiGl::Draw() {
  auto* data = static_cast<ImDrawData*>(DevGui::DrawData());
  if (!data) return;
  if (!ready_) {
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
      Log(LogLevel::Error, "developer window: the GL renderer does not start; the window is not drawn");
      return;
    }
    ready_ = true;
  }
  if (fontVersion_ != DevGui::FontVersion()) {
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
    fontVersion_ = DevGui::FontVersion();
  }
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplOpenGL3_RenderDrawData(data);
}

}  // namespace engine
