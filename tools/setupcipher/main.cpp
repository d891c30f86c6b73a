// setupcipher --in game_setup.xml --out packaged/game_setup.xml [--decipher]
// Enciphers the setup file with the game's file cipher (the key is the build's).
// The input must be well-formed XML with "Publish" and "IPConfig" elements, so a
// broken setup file fails the build instead of the first start.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <string>
#include <system_error>
#include <vector>

#include "framework/utils/AtomicFile.h"
#include "framework/utils/EncryptTool.h"

namespace fs = std::filesystem;

namespace {

// Works in strict order: read the whole input, get the plain text, check it as XML, and write
// last. A refused file therefore never reaches the output path. Returns 2 for bad arguments, 1 for
// other failures and 0 on success.
int Run(int argc, char** argv) {
  fs::path in, out;
  bool decipher = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // An option that needs a value matches only if another argument follows, so a trailing "--in"
    // falls through to the usage message.
    if (a == "--in" && i + 1 < argc) in = argv[++i];
    else if (a == "--out" && i + 1 < argc) out = argv[++i];
    else if (a == "--decipher") decipher = true;
    else {
      std::fprintf(stderr, "usage: setupcipher --in file --out file [--decipher]\n");
      return 2;
    }
  }
  if (in.empty() || out.empty()) {
    std::fprintf(stderr, "usage: setupcipher --in file --out file [--decipher]\n");
    return 2;
  }
  std::error_code ec;
  if (!fs::is_regular_file(in, ec)) {
    std::fprintf(stderr, "setupcipher: cannot read %s: not a file\n", in.c_str());
    return 1;
  }
  std::ifstream f(in, std::ios::binary);
  if (!f) {
    std::fprintf(stderr, "setupcipher: cannot read %s\n", in.c_str());
    return 1;
  }
  ZVK::Bytes bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (fs::is_directory(out, ec)) {
    std::fprintf(stderr, "setupcipher: cannot write %s: it is a folder\n", out.c_str());
    return 1;
  }
  // The check needs plain text in both directions: the input itself when enciphering, the
  // deciphered bytes otherwise.
  ZVK::Bytes plain = decipher ? ZVK::EncryptTool::Decrypt(bytes, "") : bytes;
  pugi::xml_document doc;
  // load_buffer parses a copy, so plain still holds the exact bytes that may be written below.
  auto parsed = doc.load_buffer(plain.data(), plain.size());
  if (!parsed) {
    std::fprintf(stderr, "setupcipher: %s is not well-formed XML: %s\n", in.c_str(), parsed.description());
    return 1;
  }
  auto root = doc.document_element();
  if (!root.child("Publish") || !root.child("IPConfig")) {
    std::fprintf(stderr, "setupcipher: %s lacks a Publish or an IPConfig element\n", in.c_str());
    return 1;
  }
  // Takes the original bytes rather than the parsed document, so comments and spacing in the XML
  // survive.
  ZVK::Bytes result = decipher ? plain : ZVK::EncryptTool::Encrypt(bytes, "");
  std::string error;
  if (!ZVK::AtomicFile::Write(out, std::string_view(reinterpret_cast<const char*>(result.data()), result.size()),
                              error)) {
    std::fprintf(stderr, "setupcipher: cannot write %s: %s\n", out.c_str(), error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "setupcipher: %s\n", e.what());
    return 1;
  }
}
