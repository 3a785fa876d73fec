#pragma once

// The access entity of the users manager: its rights allow creating, changing and deleting users.
inline constexpr int UsersManager = 7020;
