#include "exchange/bank/CommunicationProgram.h"

#include <QProcess>

bool StartCommunicationProgram(const QString &program)
{
    // The path comes from the company's data: as a program name with an empty argument list it is never
    // read by a shell, so nothing in it can become a command.
    return QProcess::startDetached(program, QStringList());
}
