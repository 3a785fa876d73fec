#pragma once

#include <QStringList>

#include <functional>

class ScriptedMessages;
class TdmS;

// The child process of a stock stations' test: a second program on the parent's data root with the
// company the parent named in an environment variable ("root;company id;…"), as a second station has it.
namespace StockStationChild {

// The parts the parent passed, with a server root's server set up; empty when this process was not started
// as such a child.
QStringList Given(const char *variable, int parts);

enum class Turn
{
    BeforeTheLoop, // the work runs before the message loop starts
    InTheLoop      // the work runs in the loop's first turn, as a window's command does
};

// Runs the program on the root with the ledger and stock: opens the company with no confirmations of saves,
// hands its stock module to the work and closes the company. The parent's program runs on the root, so the
// start's question whether the data need a check is answered No. Answers the program's exit code.
int Run(const QStringList &given, ScriptedMessages &scripted, Turn turn, const std::function<void(TdmS &)> &work);

} // namespace StockStationChild
