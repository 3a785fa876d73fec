#pragma once

#include <QString>

class TdmS;

// Serial numbers (SVYRCIS) follow pieces of goods from the document that received them (the receipt side,
// ...P) to the one that issued them (the issue side, ...V). When a document or one of its items is
// deleted, its side of each piece is loosened; a piece left with neither side is removed. Designations of
// different agendas never collide (every series belongs to one agenda), so the document is named by its
// series and number alone. The statements join the caller's unit of work; a failure raises its error, so
// the delete that called them does not happen.

// Every serial number tied to the document.
void UnlinkVyrCisDokladu(TdmS &dm, const QString &rada, const QString &cislo);

// The serial numbers of one warehouse and item tied to the document.
void UnlinkVyrCisPolozky(TdmS &dm, const QString &rada, const QString &cislo, const QString &sklad,
                         const QString &polozkaSkladu);
