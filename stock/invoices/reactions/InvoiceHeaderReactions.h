#pragma once

#include <QString>
#include <QVariant>

class QDate;
class TField;
class TInvoiceReactionContext;

// What an invoice header derives when its designation, document type, posting kind, partner or
// recipient, postcodes or dates change, and the refusals of a VAT date or a cancelled flag inside a
// closed VAT period. Each chain is one routine; a field set inside one runs that field's own chain.
class TInvoiceHeaderReactions
{
public:
    explicit TInvoiceHeaderReactions(TInvoiceReactionContext &context);
    ~TInvoiceHeaderReactions();
    TInvoiceHeaderReactions(const TInvoiceHeaderReactions &) = delete;
    TInvoiceHeaderReactions &operator=(const TInvoiceHeaderReactions &) = delete;

    void DokladSChange();
    void TypDokladuChange();
    void DruhChange();
    void FirmaChange();
    // The partner of a document filled from another one (an order): the partner's data as a typed
    // partner brings them, without the question about the partner's due days, whose due date the fill
    // sets itself.
    void TakeFilledPartner(const QVariant &firma);
    void PrijemceChange();
    void FirmaPSCChange();
    void PrijemcePSCChange();
    void KdyVyhotUDChange();
    void DatumSplChange();
    void DatumDPHChange();
    void DatumDPHValidate(TField &datumDph);
    void StornovanoValidate(TField &stornovano);

private:
    bool declineDesignation();
    void takeFromSeries();
    void takeRate();
    void takePartner(bool askDueDays);
    void refuseClosedVatPeriod(const QDate &newDate, const QDate &oldDate);

    TInvoiceReactionContext &m_c;
    QString m_acceptedDoklad; // a renamed designation the user has agreed to
};
