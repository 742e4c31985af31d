#pragma once

namespace norvu {

// The application title (the message boxes' caption), and VersionText: the main window's
// caption and the first line of the raw log.
inline constexpr char kApplicationTitle[] = "NorvuIRC 2.00b3";
inline constexpr char kVersionText[] = "NorvuIRC v2.00b3";

} // namespace norvu
