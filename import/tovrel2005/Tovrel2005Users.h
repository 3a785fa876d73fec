#pragma once

#include <QString>
#include <QStringList>

#include <map>

class TDbUser;

// The users of an installation of the previous Windows version and their rights, taken into this
// program's users. Old password signatures cannot be checked here, and the old company ids name the old
// register's companies, so the users are merged rather than copied over ours:
// - a user whose name this program has keeps his account, password and rights here;
// - another user is added with a new id, his full name and views; one who had a password gets one nobody
//   knows, which the administrator replaces, and a note says so;
// - rights of the common set come along, a company's rights and access only for a company this run
//   converted (Firms: old company id -> new company id); the others are left out.
// All of it is one unit of work on the users' tables. The old files are only read; a missing user table
// gives nothing. Notes hears one Czech line per user added.
void ImportTovrel2005Users(const QString &oldRoot, const std::map<int, int> &firms, TDbUser &users,
                           QStringList &notes);

// The rights an older installation's administrator lacks for functions it did not have: the averages for
// sickness benefits and the attendance, in the common rights of user 1. Raises with the reason when user 1
// cannot be read or saved.
void GrantImportedUserRights(TDbUser &users);
