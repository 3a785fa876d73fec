#pragma once

#include <QString>

#include <functional>
#include <memory>

class ServerConnection;

// The program's connections to a server's database for its databases (TDatabase), kept open from one
// database to the next. Each new connection is a new server process whose first statements read the
// catalogue afresh (tens of milliseconds), and the program opens and closes databases on the same server
// many times, its start alone several. A connection whose last holder lets go waits, idle, for the next
// database of the same connection string: a transaction still open on it is undone first, as the server
// undoes one whose connection closes, and the next database's opening sets its session anew. The shared
// lock tables' connection never comes from here: its sessions hold the server's session locks.
namespace ServerConnectionPool {

// A connection to the server, made ready by Prepare. A connection that waited and fails Prepare because
// the server dropped it meanwhile is closed, and the next one (a new one at last) is tried instead.
std::shared_ptr<ServerConnection> Take(const QString &connectionInfo,
                                       const std::function<void(ServerConnection &)> &prepare);

// Closes the connections that wait: a database the server is to copy must have none.
void CloseIdle();

} // namespace ServerConnectionPool
