#pragma once
// Draws the developer window's last pass over the game's frame with the GL
// renderer that ships with Dear ImGui. Made lazily on the first frame that
// has a window to draw; the font texture is reloaded when the font changes.
namespace engine {

class DevGuiGl {
 public:
  ~DevGuiGl();
  // After the game's frame, into the current GL context.
  void Draw();

 private:
  bool ready_ = false;
  int fontVersion_ = -1;
};

}  // namespace engine
