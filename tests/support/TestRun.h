#pragma once

#include <QString>

// The CTest run a test process is part of. The run's fixture (tests/run) makes a scratch folder before
// the first test and removes it after the last, or once the run is killed; the run's processes share what
// is in it: the server of the server entries (TestServer.h) and what is made once per run (MadeOnce.h).
// CTest names the folder of the runs' notes (TOVREL_TEST_RUNS); the fixture notes the run's folder there
// under the id of the CTest process, the parent of every test of the run. A test executable started by
// hand is part of no run.
namespace TestRun {
// The run's folder; empty outside a run. Told to the process's child processes as well.
QString Folder();
// Where the run's folder is noted for this process (a test of the run or its fixture, whose parent is the
// run's CTest); empty when CTest did not start it.
QString Note();
} // namespace TestRun
