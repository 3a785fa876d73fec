#pragma once

#include "data/CheckLists.h"
#include "ledger/DocumentModule.h"
#include "ledger/DocumentSaveProfile.h"
#include "ledger/SeriesProposal.h"
#include "ledger/posting/PostingEngine.h"
#include "platform/db/TDataSet.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

class TdmL;
class TPostingService;
class TFTable;
class TField;
class TForm;
class TFTable;
struct TPostingKey;

// What a document agenda tells the rules that all agendas share; the rest of its rules it binds itself.
struct TDocumentAgenda
{
    int Entity = 0;                   // access entity of the agenda
    // The access entity when it follows what the program works on (the stock operations of a window
    // that shows one kind of them); empty: Entity.
    std::function<int()> EntityNow;
    std::function<QString()> Caption; // of its message boxes; follows the kind of subject
    QStringList PeriodFields;         // dates that must lie in the processed period
    bool ZeroEmptyDph = true;         // the record has the VAT date and the five VAT amounts
    std::function<TForm *()> Form;    // the agenda form while it is open, else null
    // The record checks: (list, field or null for the whole record, full) → whether an entry was added.
    std::function<bool(TCheckList &, TField *, bool)> ErrorCheck;
    std::function<bool(TCheckList &, TField *, bool)> WarningCheck;
    // Moves the totals that follow the document (series turnovers, paid amounts) inside the open unit
    // of work; sets Context to the readable name of the table it is changing and throws on failure.
    std::function<void(bool deleting, QString &context)> UpdateRelated;
    // Writes the document's journal lines through the posting engine, which joins the open unit, and
    // says whether they were posted or refused; a failure throws. An agenda without journal lines of
    // its own leaves it empty.
    std::function<TPostResult()> PostLines;
    // Moves the document's items and journal lines from one designation to another (rada, cislo →
    // rada, cislo); a cancelled change of the designation moves them back.
    std::function<void(const QString &, const QString &, const QString &, const QString &)> MoveDependents;
    // The key the document's journal lines stand under when the save removes them; empty: the key of
    // its stored values (an agenda that moves its lines inside the save's unit names the new one).
    std::function<TPostingKey()> PostedKey;
    // The fields whose typed value the record checks judge at once, and the VAT fields that a closed
    // VAT period guards.
    QStringList CheckedFields;
    QStringList DphFields;
    // The designation and its series and number (the receivables and payables name them DokladS …);
    // empty for a record known by its key alone, which has no series.
    QString DokladField = QStringLiteral("Doklad");
    QString RadaField = QStringLiteral("DoklRada");
    QString CisloField = QStringLiteral("DoklCislo");
    // A list guarded by another right than its entity's (the opening balances are company settings):
    // refuses insert, edit and delete in place of the entity's rights.
    std::function<void()> RequireChangeRight;
    // Whether a save raises the series' next number past the record's own.
    bool RaisesSeries = true;
    // Whether the agenda's window picks the series of a new record in its navigator (a plain list
    // window does not).
    bool SeriesFromNavigator = true;

    // Where the agenda's save differs from the books' documents, and its own steps on the shared path
    // (each empty: none).
    TDocumentSaveProfile Profile;
    // Whether the agenda's window is open; empty: while Form gives one.
    std::function<bool()> InWindow;
    // The agenda's own defaults of how a new record is posted (its posting mode and VAT flag), in place
    // of the shared ones and set before the designation, where the series' kind of document may change
    // them (an advance invoice is never posted). Empty: the shared ones, after the designation.
    std::function<void()> PostingDefaults;
    // The agenda's own part when a new record (true) or an edit (false) begins: its defaults, what its
    // field reactions compare with.
    std::function<void(bool)> Began;
    // Completes the record's derived fields before its checks.
    std::function<void()> Normalize;
    // The agenda's own refusals and questions before the unit opens, in place of the books' posting
    // hand-over: what they decide, UpdateRelated does inside the unit. A new record filled from another
    // document may be stored here with its fill in one unit of the fill's own: the save then ends.
    std::function<void()> BeforeUnit;
    // After the record's write: after its commit, or inside the unit of an item's save that wrote it.
    std::function<void()> AfterWrite;
    // The agenda's own questions before a delete's unit opens.
    std::function<void()> BeforeDeleteUnit;
};

// Whether a program's store of a record runs the agenda's record checks: Skip for a program that answers
// for the values it wrote itself (a generation, an import that checked them, an advance's deduction); a
// user's save always runs them.
enum class TRecordChecks
{
    Run,
    Skip
};

// The rules every document header follows, whichever data module (Module) it belongs to: guards on
// insert, edit and delete, the defaults of a new record, and the save (Save: checks, unit of work, related totals, posting, then
// the record's write and the commit). A failure anywhere undoes the whole unit, so a save tried again
// never counts the totals twice. When the user chooses to save the document without its related
// updates, it is saved alone and marked not posted.
class TDocumentRules
{
public:
    TDocumentRules(TDocumentModule module, TFTable &table, TDocumentAgenda agenda);
    // The table keeps none of the handlers the rules bound.
    ~TDocumentRules();
    TDocumentRules(const TDocumentRules &) = delete;
    TDocumentRules &operator=(const TDocumentRules &) = delete;

    TFTable &Table() const { return m_table; }
    QString Caption() const;

    // The record's values when its edit (or delete) began; none for a new record.
    const std::optional<QVariantList> &OldValues() const { return m_old; }
    QVariant OldValue(const QString &fieldName) const;
    // The key of the journal lines the record stands under before this save.
    TPostingKey OldKey() const;

    // Whether every date of the record lies in the processed period.
    bool IsInPeriod() const;
    // The posting hand-over of the current record inside the open unit: posts it, removes its journal
    // lines or keeps hand-made ones as the posting mode and the user's answer before the unit say. False
    // after a refusal.
    bool HandOver();

    // The agenda's record checks of the whole current record, as its save runs them; true when an entry
    // was added to List. Data maintenance runs them over every record.
    bool CheckErrors(TCheckList &list);
    bool CheckWarnings(TCheckList &list);

    // The steps bound to the table's events, each usable alone.
    void BeforeInsert();
    void NewRecord();
    // A new document written without its form takes the number of series Rada as one the form's
    // navigator proposes: its save takes the series' next free number inside the unit.
    void ProposeDoklad(const QString &rada);
    // The new record still carries the series' proposal, which its save numbers.
    bool HasProposedDoklad() const;
    // A new record under a designation the user typed that is stored already is refused before the
    // unit, the user offered the next number.
    void RefuseUsedDoklad();
    // Inside an item's open unit, for a new record saved with its first item: the number its own save
    // takes in its unit (the series' next free number for a record that keeps the proposal, else the
    // series raised past the typed number).
    void TakeNumberInUnit();
    // After a commit that stored a new record: the designation it got, when another station took the one
    // offered. No box while a unit is open.
    void TellNumberAfterSave();
    void BeforeEdit();
    // The save, bound to the table's before-post event; the table's write and commit follow it.
    void Save();
    // A program's store of the record being inserted or edited: the same save, without the user's
    // confirmation and, with Skip, without the record checks.
    void Store(TRecordChecks checks);
    // The save of a header whose item is being saved: after the item's write, in the item's unit, the
    // header's related totals, posting and write (the header's values already follow its items).
    void SaveAfterItems();
    // The questions of the header's part in an item's save (see SaveAfterItems), asked by the item's
    // save or delete before it opens its unit.
    void AskBeforeItemUnit();
    void BeforeDelete();
    void BeforeCancel();
    void PostError(EDatabaseError &e, TDataAction &action);
    void ValidateField(TField &field);
    void ValidateDphField(TField &field);

    // The first steps of the designation rule: the typed designation split into series and number and,
    // when it names another document, the next free number offered (or the designation the edit began
    // with put back). True when the rule ends there.
    bool SplitDokladOrOffer();

    // The designation the record had when its edit began, and the one its items and journal lines
    // stand under now (they differ while the designation is being changed).
    const QString &EditRada() const { return m_editRada; }
    const QString &EditCislo() const { return m_editCislo; }
    QString DependentsRada, DependentsCislo;
    // Whether the user answered the picker of the paid document in this edit, and took its data over.
    bool TakeOverAsked = false;
    bool TakeOverAccepted = false;

private:
    void bind();
    void clearTakeOver();
    void proposeFromNavigator();
    void sharedDefaults();
    void askRaiseNumber();
    bool journalBusy() const;
    bool inWindow() const;
    bool refuseOnBusyJournal() const;
    int entity() const;
    const TCheckLists &fillChecks(TField *field);
    bool runChecks();
    bool updateAndPost(QString &context);
    void passChecks();
    void beginUnit();
    void numberInUnit();
    void afterSave();
    void askHandOver(bool mayAsk = true);
    void rollback();
    [[noreturn]] void postingRefused();
    QString str(const QString &fieldName) const;
    TPostingService &posting() const;

    TDocumentModule m_module;
    TFTable &m_table;
    TDocumentAgenda m_agenda;
    std::optional<QVariantList> m_old;
    QString m_editRada, m_editCislo;
    // The designation a new record was given from its series, and whether the save takes its number so.
    TSeriesProposal m_proposal;
    bool m_numberFromSeries = false;
    // Set while SaveAfterItems writes the record: the save bound to its write has run already.
    bool m_savingAfterItems = false;
    // Set while a program's Store that skips the record checks writes the record.
    bool m_skippingChecks = false;
    // What the posting hand-over does, as decided (with the user's answers) before the unit opened.
    enum class THandOver
    {
        Nothing,
        Post,
        Unpost
    };
    std::optional<THandOver> m_handOver;
};

// Refuses a change of a line's VAT data (its VAT flag set) that touches a closed VAT period, by its VAT
// date now or when its edit began, in the discrepancy window under Caption.
void RefuseClosedDphChange(TdmL &dm, TDataSet &line, const QVariant &oldDatumDph, const QString &caption);
