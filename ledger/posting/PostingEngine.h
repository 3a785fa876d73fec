#pragma once

#include "ledger/PostingService.h"
#include "ledger/posting/JournalTotals.h"
#include "ledger/posting/PostingSettings.h"
#include "platform/sys/Exception.h"

#include <QStringList>

#include <functional>
#include <memory>

class TDatabase;

enum class TPostResult {
    Posted,        // the lines and their totals are stored
    SavedUnposted, // the posting failed and the user chose to save the document without it: not posted
    Refused        // nothing done (an unsaved line in the journal, or a batch error in the protocol)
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

    TPostResult PostToDenik(const TDenikPosting &args);
    TPostResult PostToPenezniDenik(const TPenezniDenikPosting &args);
    TPostResult UnpostFromDenik(const TDenikKey &key, bool wholeKey, int poradi, bool inTransaction = false);

    // The removals, inside the caller's unit of work: every line of the key, the allocation lines
    // (order above 0), or the one line.
    void DeleteDenikByKey(const TDenikKey &key, QString &context);
    void DeleteRozuctovani(const TDenikKey &key, QString &context);
    void DeleteDenikLine(const TDenikKey &key, int poradi, QString &context);

    // The journal lines of a document line, in order.
    std::vector<TDenikLine> Lines(const TDenikKey &key);
    std::optional<TDenikLine> Line(const TDenikKey &key, int poradi);
    // Writes a new line with its totals, or (with a snapshot) rewrites the line of the snapshot's key.
    void InsertLine(const TDenikLine &line, bool withTotals, QString &context);
    void RewriteLine(const TDenikSnapshot &before, const TDenikLine &after, bool withTotals, QString &context);
    void RemoveLine(const TDenikLine &line, QString &context);

    // The company's time of the last change of the journal.
    void StampJournalChange();

    TJournalTotals &Totals() { return *m_totals; }
    const TPostingSettings &Settings() const { return m_settings; }
    TDatabase &Database() { return m_db; }

    // The agenda's name for the failure question: its row in LAGENDY, empty when missing.
    QString AgendaName(const QString &agenda);
    QString AgendaOfRada(const QString &rada);

private:
    TPostResult run(const QString &agenda, bool batch, bool inTransaction, const std::function<void(QString &)> &work);
    void writeDenikLines(const TDenikPosting &args, QString &context);
    void writePenezniLine(const TPenezniDenikPosting &args, QString &context);
    void deleteWhere(const QString &condition, const QVariantList &params, QString &context);
    TSqlStatement &statement(const QString &sql);
    TDenikLine lineOf(const TDenikLineData &data) const;

    TDatabase &m_db;
    TPostingSettings m_settings;
    std::unique_ptr<TJournalTotals> m_totals;
    QHash<QString, std::shared_ptr<TSqlStatement>> m_statements;
};
