#pragma once

#include "ledger/posting/JournalTotals.h"
#include "ledger/posting/PostingSettings.h"
#include "platform/sys/Exception.h"

#include <QStringList>

#include <vector>

#include <functional>
#include <memory>

class TDatabase;

// The key of the journal lines of one document line.
struct TPostingKey
{
    QString Rada, Cislo;
    int Klic = 0;
};

// What both journal writers copy from the document line into its journal lines.
struct TPostingLineData
{
    TPostingKey OldKey; // the lines of the previous posting, replaced
    TPostingKey Key;    // the key of the new lines
    QDate KdyUcPripad;
    QString Agenda, Doklad, DokladS, TypDokladuS, DoklSRada, DoklSCislo, VarSym, ParZnak, Text, Druh, SmerPlatby, Firma,
        Stredisko, Vykon, Zakazka, Poznamka;
    bool Uhrada = false; // the lines pay the receivable or payable DoklSRada/DoklSCislo
    bool Batch = false;  // a re-posting run: lines only, no removal, no totals, errors to the protocol
    // The caller's unit of work holds the document's save: the engine joins it, and a failure rolls
    // the caller's whole save back.
    bool InTransaction = false;
};

// A double-entry posting: a base line and the VAT lines of its VAT type.
struct TPostToDenikArgs : TPostingLineData
{
    double Castka = 0; // own currency, VAT included
    bool ZpracovatDPH = false;
    QString UcetMD, UcetD, TypDPH;
    double DPHz = 0, DPHs = 0;
    bool ReplaceAll = true; // every line of the old key goes, else only the line Poradi
    int Poradi = 0;
};

// A single-entry posting: one line in a cash-book column, edited in place.
struct TPostToPenezniDenikArgs : TPostingLineData
{
    QString Sloupec;
    double Celkem = 0;
    double DPH = 0;
};

// What a posting call did; a failure is thrown as EPostingFailed (EAbort passes through), and the
// engine never asks the user: the caller's envelope (RunRelatedUpdates) does.
enum class TPostResult
{
    Posted, // the lines and their totals are stored
    Refused // nothing done (an unsaved line in the journal, or a batch error in the protocol)
};

// A posting the engine refused (an unsaved line in the journal) inside a save's unit: the save's envelope
// (RunRelatedUpdates) undoes the unit and only then shows the message, so no other station waits on it.
class EPostingRefused : public Exception
{
public:
    explicit EPostingRefused(const QString &message)
        : Exception(message)
    {}
};

// A failed posting, its unit of work undone; Context names the table that failed.
class EPostingFailed : public Exception
{
public:
    EPostingFailed(const QString &context, const QString &message)
        : Exception(message)
        , m_context(context)
    {}
    const QString &Context() const { return m_context; }

private:
    QString m_context;
};

// The posting engine: writes the journal lines of a document line into CDENIK, removes those of its
// previous posting, and moves every running total by the difference in the same unit of work.
class TPostingEngine
{
public:
    TPostingEngine(TDatabase &db, TPostingSettings settings);
    ~TPostingEngine();

    // The company's settings as they stand now (after a change of the tracked period, say).
    void SetSettings(const TPostingSettings &settings) { m_settings = settings; }

    // True while the journal holds an unsaved line: every call is then refused.
    std::function<bool()> JournalInEdit;
    // Where a batch call reports its errors; without it a batch error is thrown.
    QStringList *Protocol = nullptr;
    // While set, payment lines do not move the payments of receivables and payables.
    bool SkipUhrady = false;
    int UID = 0;

    TPostResult PostToDenik(const TPostToDenikArgs &args);
    TPostResult PostToPenezniDenik(const TPostToPenezniDenikArgs &args);
    TPostResult UnpostFromDenik(const TPostingKey &key, bool wholeKey, int poradi, bool inTransaction = false);
    // A document posted again in one call: every line of the removed keys goes, then the calls' lines
    // are written; the totals move once for each account, column and kind, the change time is stamped once.
    TPostResult RepostToDenik(const std::vector<TPostingKey> &removed, const std::vector<TPostToDenikArgs> &calls);

    // The removals, inside the caller's unit of work: every line of the key, the allocation lines
    // (order above 0), or the one line.
    void DeleteDenikByKey(const TPostingKey &key, QString &context);
    void DeleteRozuctovani(const TPostingKey &key, QString &context);
    void DeleteDenikLine(const TPostingKey &key, int poradi, QString &context);

    // The journal lines of a document line, in order.
    std::vector<TDenikLine> Lines(const TPostingKey &key);
    std::optional<TDenikLine> Line(const TPostingKey &key, int poradi);
    // Writes a new line with its totals, or (with a snapshot) rewrites the line of the snapshot's key.
    void InsertLine(const TDenikLine &line, bool withTotals, QString &context);
    void RewriteLine(const TDenikSnapshot &before, const TDenikLine &after, bool withTotals, QString &context);
    void RemoveLine(const TDenikLine &line, QString &context);

    // The company's time of the last change of the journal.
    void StampJournalChange();

    TJournalTotals &Totals() { return *m_totals; }
    const TPostingSettings &Settings() const { return m_settings; }
    TDatabase &Database() { return m_db; }

    // The agenda's name for the caption of a failure question: its row in LAGENDY, empty when missing.
    QString AgendaName(const QString &agenda);
    // Where the list of agendas lives apart from the company's data: the names are read through it.
    std::function<QString(const QString &)> AgendaNames;

private:
    TPostResult run(bool batch, const std::function<void(QString &)> &work);
    void writeDenikLines(const TPostToDenikArgs &args, QString &context, bool removeOld = true);
    void writePenezniLine(const TPostToPenezniDenikArgs &args, QString &context);
    void deleteWhere(const QString &selectSql, const QString &deleteSql, const QVariantList &params, QString &context);
    TSqlStatement &statement(const QString &sql);
    TDenikLine lineOf(const TPostingLineData &data) const;

    TDatabase &m_db;
    TPostingSettings m_settings;
    std::unique_ptr<TJournalTotals> m_totals;
    QHash<QString, std::shared_ptr<TSqlStatement>> m_statements;
};
