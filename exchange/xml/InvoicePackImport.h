#pragma once

#include <QString>
#include <QStringList>

class TdmS;
class TQXMLDocument;
struct _xmlNode;

// A supplier's invoice from a document pack as a new received invoice: the header in the window's
// series with the kind of posting given, its items with the given warehouse, all through the received invoices' rules in one unit of
// work. False, with nothing stored, when the header's checks refuse it or a write fails, or when its
// currency is foreign to the currency list or its VAT rates are not those in force on its VAT date; Reason
// then says why where it can.
bool ImportInvoiceDocument(TdmS &dm, const TQXMLDocument &pack, const _xmlNode *document, const QString &druh,
                           const QString &sklad, QString *reason = nullptr);

// Every document of the pack in File; the texts of the documents not imported. Throws when the file is
// refused, before anything is stored.
QStringList ImportInvoicePack(TdmS &dm, const QString &file, const QString &druh, const QString &sklad);
