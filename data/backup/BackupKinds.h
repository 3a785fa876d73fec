#pragma once

#include "data/PrgParam.h"

#include <QString>
#include <QStringList>

#include <array>

// The five kinds of program-wide data a backup may hold, by the codes stored in "obsah.ini".
namespace BackupKind {
constexpr int Sestavy = 10;
constexpr int Seznamy = 20;
constexpr int Uzivatele = 40;
constexpr int Pohledy = 50;
constexpr int Nastaveni = 60;
} // namespace BackupKind

// The order the dialogs list them in.
constexpr std::array<int, 5> BackupKindsInDialogOrder = {
    BackupKind::Nastaveni, BackupKind::Sestavy, BackupKind::Pohledy, BackupKind::Seznamy, BackupKind::Uzivatele};

bool IsBackupKind(int kind);
// The caption of a kind as the lists and the archive comment show it; empty for an unknown code.
QString BackupKindCaption(int kind);
// The data group under which the last use and last backup of a kind are remembered.
DataGroup BackupKindGroup(int kind);

// The tables of a table kind, each with its folder: "L" the station's program-wide folder, "S" the
// shared one.
struct TBackupTable
{
    const char *Name;
    char Folder;
};
QList<TBackupTable> BackupKindTables(int kind);
