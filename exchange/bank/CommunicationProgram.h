#pragma once

#include <QString>

// Starts the bank's communication program by its path: no shell, no arguments, without waiting for it.
// False when it could not be started.
bool StartCommunicationProgram(const QString &program);
