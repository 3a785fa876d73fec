#pragma once

// The pseudo-company whose rights are common to every company.
inline constexpr int CommonRights = 1;
