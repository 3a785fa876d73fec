/*
 * Runs the error and warning checks of five kinds of payment line against one table of cases. The
 * fixture stores series, accounts, a posting kind and two summary headers, then detaches the table
 * events so that the checks act alone. For each case and kind, begin() appends a line that passes,
 * the case changes it, and errors() or warnings() calls the check function of that kind. The line
 * is never posted: it is checked in the insert state and then cancelled. Company type, rights and
 * the form flag are shared between cases and are set back before each line.
 */
#include "AgendaFixture.h"

#include "ledger/BankaPChecks.h"
#include "ledger/IntDoklChecks.h"
#include "ledger/PokladnaChecks.h"

#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/rights/TAccessRight.h"
#include "data/rights/TGrantedRights.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/StoreEvents.h"

#include <QDate>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace {

const QDate kCheckDay(2026, 3, 2);

// The payment lines whose record checks are built from the same rows: the cash voucher and its item,
// the bank statement line, the internal document and its item.
enum TLineKind
{
    // The values serve as indexes into kLineNames, tables() and TCheckCase::expected, so a new or
    // moved kind has to change in all of them. lkCount gives the array sizes and ends the loops.
    lkVoucher,
    lkVoucherItem,
    lkBankLine,
    lkDocument,
    lkDocumentItem,
    lkCount
};

const char *const kLineNames[lkCount] = {"cash voucher", "cash voucher item", "bank statement line",
                                         "internal document", "internal document item"};

// What a case expects of one kind of line: the entry on the case's field, nothing at all (the line
// passes), or nothing asked (the line has no such thing).
struct TExpected
{
    enum
    {
        Entry,
        Passes,
        NotAsked
    } what;
    // UTF-8 text that must equal the whole text of the entry. It is read only for Entry and is
    // null in the two shared constants below.
    const char *text;
};

TExpected entry(const char *text)
{
    return {TExpected::Entry, text};
}
const TExpected kPasses{TExpected::Passes, nullptr};
const TExpected kNotAsked{TExpected::NotAsked, nullptr};

const char *const kRequiredKind = "Nezadaná hodnota údaje Druh. Údaj musí obsahovat nějakou hodnotu, zadejte ji.";
// The rejected value stands between two blanks, so an empty mode leaves the blanks side by side.
// The second blank is part of the expected text; kModeS and kModeX have their letter there.
const char *const kEmptyMode = "Chybný způsob účtování  (seznam možných hodnot zobrazíte klávesou F12).";
const char *const kModeS = "Chybný způsob účtování S (seznam možných hodnot zobrazíte klávesou F12).";
const char *const kModeX = "Chybný způsob účtování X (seznam možných hodnot zobrazíte klávesou F12).";
const char *const kEmptyDirection = "Chybný směr platby  (seznam možných hodnot zobrazíte klávesou F12).";
const char *const kDirectionOfKind =
    "Směr platby neodpovídá zadanému druhu. Opravte směr platby nebo zkontrolujte směr platby v seznamu druhů.";
const char *const kNoPostingRight =
    "Nemáte právo automaticky zaúčtovat do deníku. Změňte způsob účtování nebo upravte uživatelská práva.";
const char *const kSeriesOfAgenda = "Chybná řada dokladů, můžete použít pouze řadu odpovídající zpracovávané agendě. "
                                    "Agenda je určena v seznamu dokladových řad.";
const char *const kColumnNotListed =
    "Chybný sloupec peněžního deníku deníku Z9. Opravte sloupec nebo jej vyberte ze seznamu.";
const char *const kZeroAmount = "Nulová častka.";

// Each kind of line checked on a double-entry company in the own currency, starting from a line that
// passes every check: series "PO" of cash, "BU" of the bank, "ID" of internal documents, the posting
// kind "PRI" of receipts. The rules of the tables are left out: the checks themselves are asked.
class LineChecks : public AgendaFixture
{
public:
    void SetUp() override
    {
        AgendaFixture::SetUp();
        // A failed ASSERT in the base only returns from the base's SetUp, so the failure has to be
        // asked for here before its tables are used.
        if (HasFatalFailure())
            return;
        addRada(QStringLiteral("PO"), QStringLiteral("P"), QStringLiteral("0001"));
        addRada(QStringLiteral("BU"), QStringLiteral("B"), QStringLiteral("0001"));
        addRada(QStringLiteral("ID"), QStringLiteral("ID"), QStringLiteral("0001"));
        // 211000 and 602000 are the accounts of the kind PRI; 221000 replaces 211000 on the bank
        // lines that begin() makes.
        addAccounts({"211000", "221000", "602000"});
        addKind(QStringLiteral("PRI"), QStringLiteral("P"), QStringLiteral("211000"), QStringLiteral("602000"));
        // the summary headers of the items, their items posting themselves
        addRow(*dmC->taPokladna, {{"DoklRada", QStringLiteral("PO")},
                                  {"DoklCislo", QStringLiteral("0001")},
                                  {"Doklad", QStringLiteral("PO0001")},
                                  {"KdyVystaveno", kCheckDay},
                                  {"ZpusobUctovani", QStringLiteral("S")},
                                  {"Druh", QStringLiteral("PRI")},
                                  {"SmerPlatby", QStringLiteral("P")}});
        addRow(*dmC->taIntDokl, {{"DoklRada", QStringLiteral("ID")},
                                 {"DoklCislo", QStringLiteral("0001")},
                                 {"Doklad", QStringLiteral("ID0001")},
                                 {"KdyVystaveno", kCheckDay},
                                 {"ZpusobUctovani", QStringLiteral("S")},
                                 {"Druh", QStringLiteral("PRI")},
                                 {"SmerPlatby", QStringLiteral("P")}});
        // Remembered because singleEntry() changes the company object itself. The case loop and
        // TearDown both write this value back.
        typOrganizace = CurrentFirma()->TypOrganizace;
        // This comes last: the rows above are stored with the events still attached, while begin()
        // and the changes of the cases run without them.
        for (TFTable *t : tables()) {
            parked.push_back(std::make_unique<TStoreEvents>(*t));
            parked.back()->DetachAll();
        }
    }
    void TearDown() override
    {
        // A test that stopped early may leave a line unsaved. It is cancelled before the events
        // are attached again, and the items are cancelled before their headers.
        cancelPending({dmC->taPokladnaSD, dmC->taPokladna, dmC->taBankaP, dmC->taIntDoklSD, dmC->taIntDokl});
        for (auto &events : parked)
            events->AttachAll();
        parked.clear();
        // GoogleTest calls TearDown even after a fatal failure in SetUp, so an open company is not
        // taken for granted here.
        if (CurrentFirma())
            CurrentFirma()->TypOrganizace = typOrganizace;
        AgendaFixture::TearDown();
    }

    // The order is that of TLineKind, because table() picks by the numeric value of the kind.
    std::vector<TFTable *> tables()
    {
        return {dmC->taPokladna, dmC->taPokladnaSD, dmC->taBankaP, dmC->taIntDokl, dmC->taIntDoklSD};
    }
    // The vector is a temporary, but the reference is to the table itself and not to an element of
    // the vector, so it stays valid after the call.
    TFTable &table(TLineKind kind) { return *tables()[kind]; }

    // A new line of the kind that passes every check, as the current record of its table.
    void begin(TLineKind kind)
    {
        // An item needs its header as the current record. First() returns to the summary document
        // stored by SetUp, after other cases have appended and cancelled headers of their own.
        if (kind == lkVoucherItem || kind == lkDocumentItem)
            table(kind == lkVoucherItem ? lkVoucher : lkDocument).First();
        TFTable &t = table(kind);
        // Nothing posts this line. The caller must end with Cancel(), or the next begin() on the
        // same table would meet an unfinished record.
        t.Append();
        // Hides the member set() within this method; that one takes the kind as its first
        // argument.
        const auto set = [&](const char *name, const QVariant &v) {
            t.FieldByName(QString::fromLatin1(name))->SetValue(v);
        };
        // Only the two header kinds carry a designation. SetUp has used number 0001, so the new
        // line takes 0002, which gives PO0002 for a voucher and ID0002 for an internal document.
        if (kind == lkVoucher || kind == lkDocument) {
            const QString rada = kind == lkVoucher ? QStringLiteral("PO") : QStringLiteral("ID");
            set("DoklRada", rada);
            set("DoklCislo", QStringLiteral("0002"));
            set("Doklad", QString(rada + QStringLiteral("0002")));
            set("KdyVystaveno", kCheckDay);
        }
        set("KdyUcPripad", kCheckDay);
        set("ZpusobUctovani", QStringLiteral("A"));
        set("Druh", QStringLiteral("PRI"));
        set("SmerPlatby", QStringLiteral("P"));
        set("UcetMD", kind == lkBankLine ? QStringLiteral("221000") : QStringLiteral("211000"));
        set("UcetD", QStringLiteral("602000"));
        set("Castka", 100.0);
        set("CastkaVlastni", 100.0);
    }

    void set(TLineKind kind, const char *name, const QVariant &v)
    {
        table(kind).FieldByName(QString::fromLatin1(name))->SetValue(v);
    }

    // Asks the error check that belongs to the kind. A null field asks for the whole record, a
    // given one for that field. Only the voucher and the internal document are told whether the
    // form is open, so formOpen has no effect on the other three.
    TCheckList errors(TLineKind kind, TField *field)
    {
        TCheckList list;
        switch (kind) {
        case lkVoucher:
            CheckPokladnaErrors(*dmC, list, field, true, formOpen);
            break;
        case lkVoucherItem:
            CheckPokladnaSDErrors(*dmC, list, field, true);
            break;
        case lkBankLine:
            CheckBankaPErrors(*dmC, list, field, true);
            break;
        case lkDocument:
            CheckIntDoklErrors(*dmC, list, field, true, formOpen);
            break;
        case lkDocumentItem:
            CheckIntDoklSDErrors(*dmC, list, field, true);
            break;
        default:
            break;
        }
        return list;
    }

    // The counterpart of errors() for warnings. None of these checks takes formOpen.
    TCheckList warnings(TLineKind kind, TField *field)
    {
        TCheckList list;
        switch (kind) {
        case lkVoucher:
            CheckPokladnaWarnings(*dmC, list, field, true);
            break;
        case lkVoucherItem:
            CheckPokladnaSDWarnings(*dmC, list, field, true);
            break;
        case lkBankLine:
            CheckBankaPWarnings(*dmC, false, list, field, true);
            break;
        case lkDocument:
            CheckIntDoklWarnings(*dmC, list, field, true);
            break;
        case lkDocumentItem:
            CheckIntDoklSDWarnings(*dmC, list, field, true);
            break;
        default:
            break;
        }
        return list;
    }

    // The company keeps single-entry books (a trader's cash book).
    static void singleEntry() { CurrentFirma()->TypOrganizace = QStringLiteral("J"); }
    // The user loses the posting right on the entity, in this company and in all.
    static void withoutPostingRight(int entity)
    {
        // The change stays with the current user after the case ends, so the case loop grants both
        // states again before every line.
        CurrentUser().SetRightState(5, entity, rsNotGranted, frPosting);
        CurrentUser().SetRightState(1, entity, rsNotGranted, frPosting);
    }

    // Handed to the header checks by errors(). A case that needs an open form sets it in its
    // change, before the check is asked.
    bool formOpen = false;
    QString typOrganizace;
    // Holds one object for each table from the end of SetUp until TearDown has attached the events
    // again.
    std::vector<std::unique_ptr<TStoreEvents>> parked;
};

// Formats the entries for a failure message, one to a line with the field in brackets, such as
// "Nulová častka. [CastkaVlastni]". An entry without a field ends in empty brackets.
QString listed(const TCheckList &list)
{
    QStringList lines;
    for (const TCheckEntry &e : list)
        lines << e.Text + QStringLiteral(" [") + (e.Field ? e.Field->FieldName() : QString()) + QLatin1Char(']');
    return lines.join(QLatin1Char('\n'));
}

TEST_F(LineChecks, ALineThatPassesGivesNoEntry)
{
    for (int k = 0; k < lkCount; ++k) {
        const auto kind = static_cast<TLineKind>(k);
        SCOPED_TRACE(kLineNames[kind]);
        begin(kind);
        // Errors and warnings are both asked for the whole record. The case table relies on this
        // result: an entry found there comes from the change made by the case and not from the
        // starting line.
        const TCheckList found = errors(kind, nullptr) + warnings(kind, nullptr);
        EXPECT_TRUE(found.isEmpty()) << listed(found).toStdString();
        table(kind).Cancel();
    }
}

// One case over every kind of line: what it changes on a line that passes, the field checked (none: the
// whole record), whether the warnings or the errors are asked, the field the entry names, and what
// each kind of line gives.
struct TCheckCase
{
    const char *name;
    // Called after begin(), with the new line current and in insert state. It may also alter the
    // company, the rights or formOpen, which the loop sets back before the next line.
    std::function<void(LineChecks &, TLineKind)> change;
    // The name is resolved in the table of the kind being checked, so it must exist in each table
    // whose outcome is not kNotAsked.
    const char *checkedField;
    bool warning;
    // Compared with the field of the entry and not always the same as checkedField: the column
    // case asks about Druh and expects its entry on Sloupec.
    const char *on;
    std::array<TExpected, lkCount> expected; // voucher, voucher item, bank line, document, document item
};

// An example of reading a row: PRI is stored with direction P and begin() sets P, so the line
// passes. The case "a direction against the posting kind" sets V and asks about SmerPlatby. The
// voucher and the bank line then give kDirectionOfKind, while both items and the internal document
// pass. The same change in single-entry books adds the entry for the internal document.
const TCheckCase kCases[] = {
    {"a line without a posting kind",
     [](LineChecks &t, TLineKind k) { t.set(k, "Druh", QVariant()); },
     nullptr,
     false,
     "Druh",
     {entry(kRequiredKind), kPasses, entry(kRequiredKind), kPasses, kPasses}},
    {"a line without a posting kind in single-entry books",
     [](LineChecks &t, TLineKind k) {
         // Compared with the case before, only the outcome of the internal document changes: it
         // may lack a kind in double-entry books but not in single-entry ones.
         LineChecks::singleEntry();
         t.set(k, "Druh", QVariant());
     },
     nullptr,
     false,
     "Druh",
     {entry(kRequiredKind), kPasses, entry(kRequiredKind), entry(kRequiredKind), kPasses}},
    {"an empty posting mode",
     [](LineChecks &t, TLineKind k) { t.set(k, "ZpusobUctovani", QVariant()); },
     nullptr,
     false,
     "ZpusobUctovani",
     {entry(kEmptyMode), kPasses, kPasses, entry(kEmptyMode), kPasses}},
    {"the posting mode of a summary document",
     [](LineChecks &t, TLineKind k) { t.set(k, "ZpusobUctovani", QStringLiteral("S")); },
     nullptr,
     false,
     "ZpusobUctovani",
     {kPasses, kPasses, entry(kModeS), kPasses, entry(kModeS)}},
    {"an unknown posting mode, typed",
     [](LineChecks &t, TLineKind k) { t.set(k, "ZpusobUctovani", QStringLiteral("X")); },
     "ZpusobUctovani",
     false,
     "ZpusobUctovani",
     {entry(kModeX), entry(kModeX), entry(kModeX), entry(kModeX), entry(kModeX)}},
    {"an empty direction",
     [](LineChecks &t, TLineKind k) { t.set(k, "SmerPlatby", QVariant()); },
     nullptr,
     false,
     "SmerPlatby",
     // The kind's direction differs from the empty one, too.
     {entry(kEmptyDirection), kPasses, entry(kEmptyDirection), kPasses, kPasses}},
    {"a direction against the posting kind",
     [](LineChecks &t, TLineKind k) { t.set(k, "SmerPlatby", QStringLiteral("V")); },
     "SmerPlatby",
     false,
     "SmerPlatby",
     {entry(kDirectionOfKind), kPasses, entry(kDirectionOfKind), kPasses, kPasses}},
    {"a direction against the posting kind in single-entry books",
     [](LineChecks &t, TLineKind k) {
         LineChecks::singleEntry();
         t.set(k, "SmerPlatby", QStringLiteral("V"));
     },
     "SmerPlatby",
     false,
     "SmerPlatby",
     {entry(kDirectionOfKind), kPasses, entry(kDirectionOfKind), entry(kDirectionOfKind), kPasses}},
    {"automatic posting without the posting right on cash",
     [](LineChecks &, TLineKind) { LineChecks::withoutPostingRight(1010); },
     nullptr,
     false,
     "ZpusobUctovani",
     {entry(kNoPostingRight), entry(kNoPostingRight), kPasses, kPasses, kPasses}},
    {"automatic posting without the posting right on bank statements",
     [](LineChecks &, TLineKind) { LineChecks::withoutPostingRight(1020); },
     nullptr,
     false,
     "ZpusobUctovani",
     {kPasses, kPasses, entry(kNoPostingRight), kPasses, kPasses}},
    {"automatic posting without the posting right on internal documents",
     [](LineChecks &, TLineKind) { LineChecks::withoutPostingRight(1040); },
     nullptr,
     false,
     "ZpusobUctovani",
     {kPasses, kPasses, kPasses, entry(kNoPostingRight), entry(kNoPostingRight)}},
    {"a designation in the bank's series, the form open",
     [](LineChecks &t, TLineKind k) {
         auto &c = t;
         // errors() passes the flag to the check after this change. The line keeps the number 0002
         // and only its series moves, from PO or ID to BU, which SetUp registered for the bank.
         c.formOpen = true;
         c.set(k, "DoklRada", QStringLiteral("BU"));
         c.set(k, "Doklad", QStringLiteral("BU0002"));
     },
     "Doklad",
     false,
     "Doklad",
     {entry(kSeriesOfAgenda), kNotAsked, kNotAsked, entry(kSeriesOfAgenda), kNotAsked}},
    {"a designation in the bank's series, the form closed",
     [](LineChecks &t, TLineKind k) {
         // The same change with formOpen left false, so that the difference in outcome comes from
         // the open form alone.
         auto &c = t;
         c.set(k, "DoklRada", QStringLiteral("BU"));
         c.set(k, "Doklad", QStringLiteral("BU0002"));
     },
     "Doklad",
     false,
     "Doklad",
     {kPasses, kNotAsked, kNotAsked, kPasses, kNotAsked}},
    {"a cash-book column not in the list, while the posting kind is typed",
     [](LineChecks &t, TLineKind k) {
         // Only Druh is asked, yet the entry is on Sloupec: checking the kind also checks the
         // column. This holds for the voucher and the internal document; the bank line and both
         // items pass.
         LineChecks::singleEntry();
         t.set(k, "Sloupec", QStringLiteral("Z9"));
     },
     "Druh",
     false,
     "Sloupec",
     {entry(kColumnNotListed), kPasses, kPasses, entry(kColumnNotListed), kPasses}},
    {"a zero amount being typed",
     [](LineChecks &t, TLineKind k) {
         auto &c = t;
         // Both amounts go from 100 to zero, because the line is in the own currency and its two
         // amounts agree. Of all the kinds, only the internal document passes with zero.
         c.set(k, "Castka", 0.0);
         c.set(k, "CastkaVlastni", 0.0);
     },
     nullptr,
     true,
     "CastkaVlastni",
     {entry(kZeroAmount), entry(kZeroAmount), entry(kZeroAmount), kPasses, entry(kZeroAmount)}},
};

TEST_F(LineChecks, EachKindOfLineGivesWhatItsRulesAsk)
{
    // The 15 cases over 5 kinds make 75 pairs. Six of them are kNotAsked, three in each
    // designation case, which leaves 69 checks.
    for (const TCheckCase &c : kCases) {
        for (int k = 0; k < lkCount; ++k) {
            const auto kind = static_cast<TLineKind>(k);
            const TExpected &expected = c.expected[kind];
            if (expected.what == TExpected::NotAsked)
                continue;
            SCOPED_TRACE(std::string(kLineNames[kind]) + ": " + c.name);
            // Set back before begin(), since a change may have altered any of these. Otherwise
            // single-entry books or a lost right would carry over into the following lines and
            // cases.
            CurrentFirma()->TypOrganizace = typOrganizace;
            formOpen = false;
            for (int entity : {1010, 1020, 1040}) {
                CurrentUser().SetRightState(5, entity, rsGranted, frPosting);
                CurrentUser().SetRightState(1, entity, rsGranted, frPosting);
            }
            begin(kind);
            c.change(*this, kind);
            // Looked up in the table of this kind, so the pointer can be compared with the fields
            // the entries carry.
            TField *field = c.checkedField ? table(kind).FieldByName(QString::fromLatin1(c.checkedField)) : nullptr;
            const TCheckList found = c.warning ? warnings(kind, field) : errors(kind, field);
            if (expected.what == TExpected::Passes) {
                EXPECT_TRUE(found.isEmpty()) << listed(found).toStdString();
            } else {
                // One matching entry is enough and others may stand beside it. An empty direction,
                // for instance, also differs from the direction of the kind and may be reported
                // twice. A line that should pass is held to an empty list instead.
                const bool hit = std::any_of(found.begin(), found.end(), [&](const TCheckEntry &e) {
                    return e.Text == QString::fromUtf8(expected.text) &&
                           e.Field == table(kind).FieldByName(QString::fromLatin1(c.on));
                });
                EXPECT_TRUE(hit) << listed(found).toStdString();
            }
            table(kind).Cancel();
        }
    }
}

} // namespace
