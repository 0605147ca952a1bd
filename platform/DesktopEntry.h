#pragma once

// The program's name on the desktop: its desktop entry (example.vantreo.brevolo.desktop), the AppStream id and
// the Wayland app id are all this reverse-DNS name, taken from the maker's domain.

namespace platform {

inline constexpr char DesktopId[] = "example.vantreo.brevolo";

} // namespace platform
