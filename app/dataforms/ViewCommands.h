#pragma once

// Registers the database window's commands of the views, the find dialog, the message list and the
// basic report.
void RegisterViewCommands();
// Takes them back (the tests register them for one case).
void UnregisterViewCommands();
