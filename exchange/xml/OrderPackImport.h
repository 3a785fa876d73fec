#pragma once

#include <QString>
#include <QStringList>

class TdmS;
class TQXMLDocument;
struct _xmlNode;

// The payment-method letter of an order for a pack's payment type (compared with its case); "N" for any
// other type.
QString OrderPaymentLetter(const QString &paymentType);

// A customer's order from a document pack as a new order of series Rada: the header filled from the
// pack, its texts above and below the items, its rows as items without a stock item in warehouse Sklad,
// the totals from the items; all through the orders' rules in one unit of work. False, with nothing
// stored, when the pack holds a number no field keeps, the header's checks refuse it or a write fails;
// Reason then says why where it can.
bool ImportOrderDocument(TdmS &dm, const TQXMLDocument &pack, const _xmlNode *document, const QString &rada,
                         const QString &sklad, QString *reason = nullptr);

// The checked documents (their indexes in the pack's list) of the pack in File; the texts of the
// documents not imported. Throws when the file is refused, before anything is stored.
QStringList ImportOrderPack(TdmS &dm, const QString &file, const QList<int> &checked, const QString &rada,
                            const QString &sklad);
