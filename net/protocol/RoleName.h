#pragma once
// What a role name may hold, the same on both sides: the client strips a
// typed name before it sends it, and the server refuses any name that the
// stripping would change. Two names are the same name when their folded
// forms are equal (compatibility forms, so full-width letters are the plain
// ones; case; characters that show nothing).
// Pure functions; any thread.
#include <string>
#include <string_view>

namespace net::rolename {

// Repairs malformed bytes, then drops every character outside the Basic
// Multilingual Plane, private-use and unassigned characters, U+2702 to
// U+27B0, and control and format characters (a newline, NUL, the
// right-to-left override, zero-width characters).
std::string Strip(std::string_view text);

// True when the name survives the stripping unchanged, has no space
// (U+0020) and is not only blank characters.
bool Acceptable(std::string_view name);

// The name's form for telling names apart (NFKC with case folding); empty
// when it cannot be made.
std::string Fold(std::string_view name);

}  // namespace net::rolename
