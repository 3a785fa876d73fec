#pragma once

// Removes the views every user chose, so that each form shows as after installation.
void ResetAllUsersViews();
