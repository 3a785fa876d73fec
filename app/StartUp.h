#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// What a caller may change in the run of the program: the tests stop before the message loop.
struct TStartUpHooks
{
    // Called with everything started, just before the message loop; false skips the loop.
    std::function<bool()> BeforeMessageLoop;
    // Called when the splash window's bar is about to be filled, with its position and maximum.
    std::function<void(int position, int maximum)> SplashFinished;
};

// The program from its start to its end: checks, configuration, data connection, data modules, the
// main window and the logon, the message loop, and the clean-up. The message boxes are those installed
// by the caller. programDir is the folder of the program file, arguments the command line with the
// program first; isSoleInstance tells whether no other instance of this version runs. Answers the
// process exit code.
int RunProgram(const QString &programDir, const QStringList &arguments, bool isSoleInstance,
               const TStartUpHooks &hooks = {});

// A second start of the program was handed over to this one: its main window comes to the front,
// restored when minimised.
void BringRunningProgramToFront();

// What a second start tells the user when the running program works on another data root than the one
// it was asked for; empty when both are the same root.
QString SecondStartOnOtherRootText(const QString &runningRoot, const QString &requestedRoot);
