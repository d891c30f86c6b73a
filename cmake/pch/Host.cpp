// The host of the shared precompiled header (cmake/Pch.cmake).
