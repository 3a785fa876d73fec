#pragma once

#include <memory>

class TBoUser;
class TDbUser;
class TdbUsers;

// The user of this run and the data-access objects of users. The program creates them once at
// start-up, before anybody logs on; the user is then id 0, without a name and not logged on.
void CreateCurrentUser();
void FreeCurrentUser();

// Each throws when CreateCurrentUser has not run.
TBoUser &CurrentUser();
TDbUser &DbUser();
TdbUsers &DbUsers();
bool IsCurrentUser(const TBoUser &user);

// The logon puts the user who logged on in place of the user of this run.
void ReplaceCurrentUser(std::unique_ptr<TBoUser> user);
