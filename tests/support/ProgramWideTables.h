#pragma once

#include <QString>

#include <functional>

class TDatabase;

// The program-wide module's empty tables (GDATA/L and GDATA/S) with the program's catalogues merged in,
// as a fresh module has them once it has opened them.
void MakeProgramWideTables(TDatabase &local, TDatabase &shared);

using ProgramWideMake = std::function<void(TDatabase &local, TDatabase &shared)>;

// The program-wide module's two databases under Root as Make fills them, made once per run under Key and
// copied where the engine allows (FolderImage.h): building them costs more than most cases. Answers
// false on the server, where the caller runs Make on its module's databases itself.
bool CopyProgramWideTables(const QString &root, const QString &key = QStringLiteral("program-wide empty tables"),
                           const ProgramWideMake &make = MakeProgramWideTables);
