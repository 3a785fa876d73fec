#pragma once

#include "platform/sys/Exception.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>

class TdmC;

// The key of the journal lines of one document line.
struct TDenikKey
{
    QString Rada;
    QString Cislo;
    int Klic = 0;
};

// What both journal writers copy from the document line into its journal lines.
struct TDenikLineData
{
    TDenikKey OldKey; // the lines of the previous posting, replaced
    TDenikKey Key;    // the key of the new lines
    QDate KdyUcPripad;
    QString Agenda, Doklad, DokladS, TypDokladuS, DoklSRada, DoklSCislo, VarSym, Text, Druh, SmerPlatby, Firma,
        Stredisko, Vykon, Zakazka, Poznamka;
    // The caller's unit of work is open and holds the document's save: the engine joins it and passes a
    // failure on instead of asking, so that the caller rolls the whole save back (and asks itself).
    bool InTransaction = false;
    bool Uhrada = false; // the lines pay the receivable or payable DoklSRada/DoklSCislo
};

// A double-entry posting: a base line and the VAT lines of its VAT type.
struct TDenikPosting : TDenikLineData
{
    QString ParZnak;
    double Castka = 0; // own currency, VAT included
    bool ZpracovatDPH = false;
    QString UcetMD, UcetD, TypDPH;
    double DPHz = 0, DPHs = 0;
    bool Batch = false;     // a re-posting run of data maintenance: no frame, no totals
    bool ReplaceAll = true; // every line of the old key goes, else only the line Poradi
    int Poradi = 0;
};

// A single-entry posting: one line in a cash-book column.
struct TPenezniDenikPosting : TDenikLineData
{
    QString Sloupec;
    double Celkem = 0;
    double DPH = 0;
    bool Batch = false;
};

// A failure of the engine inside the caller's unit of work, naming the table it was changing (the
// journal, the chart of accounts, …) for the question whether to save the document without it.
class EPostingError : public Exception
{
public:
    EPostingError(QString tableName, QString message) : Exception(std::move(message)), m_tableName(std::move(tableName)) {}
    const QString &TableName() const { return m_tableName; }

private:
    QString m_tableName;
};

// The posting engine as the document rules see it: every saved document line reaches the journal
// through it. Each call answers true when the journal lines are stored (or the user chose to save the
// document without them), false when the engine refused (an unsaved line in the journal) after telling
// the user why; a "Ne" to the failure question is the silent abort.
class TPostingService
{
public:
    virtual ~TPostingService() = default;

    virtual bool PostToDenik(const TDenikPosting &posting) = 0;
    virtual bool PostToPenezniDenik(const TPenezniDenikPosting &posting) = 0;
    // Removes the lines of Key: all of them with WholeKey, else the line Poradi.
    virtual bool UnpostFromDenik(const TDenikKey &key, bool wholeKey, int poradi, bool inTransaction) = 0;
};

// The posting engine registers how it is made for an accounting data module; an empty factory removes it.
using TPostingServiceFactory = std::function<std::unique_ptr<TPostingService>(TdmC &dm)>;
void SetPostingServiceFactory(TPostingServiceFactory factory);
const TPostingServiceFactory &PostingServiceFactory();
