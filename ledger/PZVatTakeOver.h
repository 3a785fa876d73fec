#pragma once

#include <QString>

class TdmC;
class TDataSet;

// Gives a payment line (cash voucher, its item, bank statement line, internal document or its item) the
// VAT data of the receivable or payable it pays: all of it for a full payment, the share of what is
// still open for a part payment of an advance, and in single-entry books the open VAT first. Reads the
// payment's fields KdyUcPripad, CastkaVlastni, DatumDPH, TypDPH, ZpracovatDPH and the five VAT amounts.
void TakeOverPZVat(TdmC &dm, const QString &doklSRada, const QString &doklSCislo, TDataSet &payment);

// Keeps the VAT-type question of a new posting kind off while data are taken over; restores it also when a
// field rule fails.
class TTypDphQuestionOff
{
public:
    explicit TTypDphQuestionOff(TdmC &dm);
    ~TTypDphQuestionOff();
    TTypDphQuestionOff(const TTypDphQuestionOff &) = delete;
    TTypDphQuestionOff &operator=(const TTypDphQuestionOff &) = delete;

private:
    TdmC &m_dm;
};
