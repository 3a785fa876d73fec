#pragma once

#include "ledger/DocumentRules.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class TDatabase;
class TdmC;
class TField;
class TForm;

// A payment-order item's share in the payable it pays: the amount covered by orders and the order's
// due date. Leaving: the payable is left by the item and loses the date.
struct TPrevPrikShare
{
    QString Rada, Cislo;
    double Castka = 0;
    QDate DatumSpl;
    bool Leaving = false;
};
void ApplyPrevPrikShare(TDatabase &db, const TPrevPrikShare &share);

// The first stored order item paying DokladS: true and the order's designation, else false.
bool FindPrevPrikForDokladS(TDatabase &db, const QString &dokladS, QString &doklad);

// The payment-order agenda of the accounting module: the rules every document follows (guards,
// defaults, checks, the series counter) without a posting step; its related totals are the payables its
// items pay, taken back with the items when an order is deleted, in the delete's unit of work. Items
// move to a changed designation inside the save's unit.
class TPrevPrikRules
{
public:
    explicit TPrevPrikRules(TdmC &dm, std::function<TForm *()> form = {});
    ~TPrevPrikRules();
    TPrevPrikRules(const TPrevPrikRules &) = delete;
    TPrevPrikRules &operator=(const TPrevPrikRules &) = delete;

    TDocumentRules &Rules() { return *m_rules; }
    static QString Caption();

    // The day the checks take as today (a new order's due date must not lie before it).
    std::function<QDate()> Today = [] { return QDate::currentDate(); };

    // The parts the shared save runs inside its unit of work.
    void UpdateRelated(bool deleting, QString &context);
    void MoveDependents(const QString &fromRada, const QString &fromCislo, const QString &toRada,
                        const QString &toCislo);

    void NewRecord();
    void DokladChange();
    // Copies the bank data of the own account named in NazevUctu into the order.
    void NazevUctuChange();

    // The value the default-value key proposes for a field of the order, or for the item's KonSym.
    QVariant DefaultValue(const TField &field) const;

    // The order's part of its item's save, inside the item's unit of work: its total, item count and common
    // constant symbol from its stored items, then the shared save's part after the items
    // (TDocumentRules::SaveAfterItems) and its write.
    void SaveHeaderFromItems();

private:
    void bind();
    TField *field(const char *name) const;
    QString str(const char *name) const;
    void removeItems();

    TdmC &m_dm;
    std::unique_ptr<TDocumentRules> m_rules;
};
