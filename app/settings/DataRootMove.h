#pragma once

class TDataRootCopy;

// Runs a copy of the data root in the progress window: step by step, a long table in parts, until all
// is done or the user presses Storno. True when every step was done.
bool RunDataRootCopy(TDataRootCopy &copy);

// Moves the shared data between local files and a database server, asking where to: the server's
// connection when the data are in local files, a confirmation when they go back. True when moved.
bool MoveDataRootFromSettings();
