#pragma once

#include <QString>

class EDatabaseError;
class TDataSet;
class TdmL;
class TTable;

// The designation a new document is offered from its series (the series' next number) when it begins.
// A document that keeps the offer takes the series' next free number inside its save's unit of work:
// when another station stored the offered number meanwhile, it is stored under the next free one and
// the user is told so once the save is committed. A designation the user typed stays the user's (a used
// one is refused before the save).
class TSeriesProposal
{
public:
    TSeriesProposal(QString radaField, QString cisloField, QString dokladField);

    // A new record is offered Doklad; empty: none (a record begun outside its series' navigator).
    void Offer(const QString &doklad);
    // Whether the record being inserted still carries the offer.
    bool Kept(const TDataSet &record) const;
    // Inside the save's unit, for a record that keeps the offer: the series' next free number, shown in
    // its designation. Taken again by a save tried again.
    void Take(TdmL &dm, TTable &record);
    // After the commit: the notice of a number other than the one offered. The offer is spent.
    void TellAfterSave(const QString &caption);

private:
    QString m_radaField, m_cisloField, m_dokladField;
    QString m_offered; // the designation the record carries from the series (moved on by Take)
    QString m_first;   // the designation first offered
};

// The question of a save that finds its series and number stored already, before its unit or as a key
// violation at its write: true when the user moves the document on to the next number (the save stops
// either way).
bool AskRaiseUsedNumber(const QString &caption);
// Whether a failed write found its key used by another record.
bool IsKeyViolation(EDatabaseError &e);
