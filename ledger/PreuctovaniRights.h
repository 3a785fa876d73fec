#pragma once

#include <QStringList>

class TBoUser;

// The access entity that guards the records of a table re-posting rewrites, 0 when none does.
int PreuctovaniEntity(const QString &table);

// Re-posting rewrites records of every user in many agendas: it needs everything on the chart of accounts,
// the settings right where company settings hold the account, and the right to edit all records of every
// other agenda whose table holds it. Shows the refusal and aborts otherwise.
void RequirePreuctovaniRights(const TBoUser &user, const QStringList &tables);
