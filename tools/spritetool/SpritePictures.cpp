// The pictures beside the builder sprite file: read, written whole, blank
// placeholders, and a sprite's picture written out.
#include <stb/stb_image.h>

#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/device/OutputFile.h"
#include "engine/render/SoftwareRaster.h"
#include "tools/spritetool/SpriteTool.h"

namespace spritetool {

namespace fs = std::filesystem;

// Accepts a bare name only, so that the result lies directly in folder: "hero" becomes
// folder/hero.png, while "a/b" and ".." are refused. out is left unchanged on false.
bool PicturePath(const fs::path& folder, const std::string& image, fs::path& out) {
  if (image.empty() || image == "." || image == ".." || image.find('/') != std::string::npos ||
      image.find('\\') != std::string::npos || image.find('\0') != std::string::npos)
    return false;
  out = folder / (image + ".png");
  return true;
}

bool ReadPicture(const fs::path& file, Picture& out, std::string& error) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    error = "cannot read " + file.string() + ": not a file";
    return false;
  }
  int w = 0, h = 0, n = 0;
  // The last argument makes stb return four channels whatever the file holds, which is why n is
  // not used and the size below multiplies by 4.
  unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 4);
  if (!data) {
    error = "cannot read " + file.string() + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "not a picture");
    return false;
  }
  out.width = w;
  out.height = h;
  out.rgba.assign(data, data + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(data);
  return true;
}

bool WritePicture(const fs::path& file, const Picture& picture, std::string& error) {
  std::string png;
  // EncodePng gets a bare pointer and no length, so the buffer must match the dimensions before
  // the call.
  if (picture.rgba.size() != static_cast<std::size_t>(picture.width) * picture.height * 4 ||
      !engine::EncodePng(picture.rgba.data(), picture.width, picture.height, png)) {
    error = "cannot encode " + file.string();
    return false;
  }
  // The caller named the file, so its folder may be made wherever it is.
  std::error_code ec;
  if (file.has_parent_path() && !fs::exists(file.parent_path(), ec)) fs::create_directories(file.parent_path(), ec);
  return engine::OutputFile::Write(file, png, &error);
}

// All bytes are zero, which in RGBA is fully transparent.
Picture BlankPicture() {
  Picture p;
  p.width = p.height = 256;
  p.rgba.assign(static_cast<std::size_t>(256) * 256 * 4, 0);
  return p;
}

// Never replaces a picture: if something is already there it returns true with made false, so
// callers must read made to learn whether a file was created.
bool MakePlaceholder(const fs::path& folder, const std::string& image, bool& made, std::string& error) {
  made = false;
  fs::path file;
  if (!PicturePath(folder, image, file)) {
    error = "\"" + image + "\" is not a picture name";
    return false;
  }
  std::error_code ec;
  // symlink_status does not follow links, so a link whose target is gone still counts as present.
  if (fs::exists(fs::symlink_status(file, ec))) return true;
  if (!WritePicture(file, BlankPicture(), error)) return false;
  made = true;
  return true;
}

// Looks up the image name for the id and facing, then decodes that picture and encodes it again at
// out, so the result is a new PNG and not a byte copy.
bool ExportPicture(const nlohmann::ordered_json& file, int id, int facing, const fs::path& folder, const fs::path& out,
                   std::string& error) {
  std::string image;
  fs::path source;
  Picture picture;
  if (!FacingImage(file, id, facing, image, error)) return false;
  if (!PicturePath(folder, image, source)) {
    error = "\"" + image + "\" is not a picture name";
    return false;
  }
  // A failed read skips the write, and error keeps the reason from the step that failed.
  return ReadPicture(source, picture, error) && WritePicture(out, picture, error);
}

}  // namespace spritetool
