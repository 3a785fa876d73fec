#pragma once

// The longest password the password dialog lets a user set; the logon's password box takes as much.
inline constexpr int MaxPasswordLength = 15;
