#pragma once

#include "exchange/eshop/EShopFiles.h"

#include <QDateTime>
#include <QString>

class TdmS;

// The received records stored into the company's table of their kind, each file one unit of work:
// every record of it or, on any refusal, nothing.
// - customers: a record updates the first stored customer of the same CustomerNumber (from whichever
//   shop or partner), else it is added;
// - orders: all are added; an order stored already (or twice in the file) refuses the file;
// - the catalogue replaces the stored one as a whole.
// A refusal throws a Czech message naming the file, the line and the record. Answers the records stored.
int StoreEShopFile(TdmS &dm, const TEShopFile &file, const QString &fileName);

// The folder under the connector's folder the connector leaves its files in.
QString EShopInFolder(const QString &connectorFolder);

// Receives the kind's file from the connector's folder: read, checked and stored as above. A file last
// written before NotBefore (when it is valid: the start of the connector that was to write it) is refused
// as stale. Answers the records stored.
int ReceiveEShopFile(TdmS &dm, TEShopKind kind, const QString &connectorFolder, const QDateTime &notBefore = {});
