/*
 * Keeps the chart of accounts and its account classes consistent: checks, default values,
 * calculated balances and the totals that a synthetic account carries for its analytic accounts.
 * The first three characters of an account name its synthetic account and the first one its class,
 * and the lookups are built on that split. Before a write, the table events run the checks, note
 * the old and new account in a shared state and open a unit. The commit handler then recomputes
 * the affected synthetic rows inside that unit, and the refresh afterwards rereads the table. The
 * order matters, since the commit handler relies on what the preceding post or delete handler
 * stored.
 */
#include "ledger/codelists/RozvrhRules.h"

#include "ledger/AnalytickyUcet.h"
#include "ledger/DataModL.h"
#include "ledger/RecordChecks.h"
#include "ledger/WhereUsed.h"
#include "ledger/codelists/CalcFields.h"
#include "ledger/codelists/CodeListChecks.h"

#include "data/Nesrovnalosti.h"
#include "data/PostingRoutines.h"
#include "data/RecordErrors.h"
#include "data/SharedCalc.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/TableFiles.h"
#include "lib/util/DatabaseInUse.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/SqlTables.h"
#include "lib/util/StringRoutines.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/sys/Exception.h"

#include <memory>

namespace {

const QString kRozvrhCaption = QStringLiteral("Účtový rozvrh");
const QString kTridyCaption = QStringLiteral("Účtové třídy");
const QString kRozvrhForm = QStringLiteral("TfmLRozvrh");
const QString kTridyForm = QStringLiteral("TfmLTridy");
const QString kUcet = QStringLiteral("Ucet");
constexpr int kEntityRozvrh = 1110;
constexpr int kEntityTridy = 1120;

// A class or synthetic account of type "R" admits accounts "A" and "P" beside its own type.
bool typeFits(const QString &typ, const QString &parentTyp)
{
    // The rule works one way only: "A" fits under a parent "R", but "R" does not fit under a
    // parent "A".
    return typ == parentTyp || (parentTyp == u"R" && (typ == u"A" || typ == u"P"));
}

QString syntetikaValue(TdmL &dm, const QString &ucet, const QString &field)
{
    // For 221001 this reads the row of 221; a synthetic account reads its own row.
    return CodeValue(*dm.taRozvrh, kUcet, ucet.left(3), field).toString();
}

QString firstUpper(const QString &text)
{
    // Types are compared by one upper-case letter, so "a" and "Aktiva" both count as "A"; the
    // empty test protects at(0).
    return text.isEmpty() ? QString() : QString(text.at(0).toUpper());
}

void checkAllRozvrh(TdmL &dm, TCheckLists &lists, TField *field)
{
    CheckRozvrhErrors(dm, lists.Errors, field);
    CheckRozvrhWarnings(dm, lists.Warnings, field);
    CheckRozvrhHints(dm, lists.Tips, field);
}

void checkTridy(TdmL &dm, TCheckLists &lists, TField *field)
{
    TFTable &t = *dm.taTridy;
    TField *trida = t.FieldByName(QStringLiteral("Trida"));
    TField *typ = t.FieldByName(QStringLiteral("TypUctu"));
    TField *nazev = t.FieldByName(QStringLiteral("Nazev"));
    // Without a field the whole record is checked, otherwise only the rules of the given field
    // run.
    const auto checks = [field](const TField *x) { return !field || field == x; };
    const QString tridaText = trida->AsString().toUpper();
    // Only the first character has to be a digit, and the empty test must come first because at(0)
    // needs a character.
    if (checks(trida) && (tridaText.isEmpty() || !tridaText.at(0).isDigit()))
        lists.Errors << TCheckEntry{
            QStringLiteral("Chybná účtová třída (seznam možných hodnot zobrazíte klávesou F12)."), trida};
    const QString typText = firstUpper(typ->AsString());
    // An empty type is allowed for a class. "A" and "P" are not accepted here; a class of type "R"
    // admits such accounts through typeFits.
    if (checks(typ) && !typText.isEmpty() && !QStringLiteral("NORVZ").contains(typText))
        lists.Errors << TCheckEntry{QStringLiteral("Chybný typ účtu (seznam možných hodnot zobrazíte klávesou F12)."),
                                    typ};
    int count = 0;
    if (!field)
        CheckRequiredField(*trida, lists.Errors, count, false);
    if (checks(nazev) && nazev->AsString().isEmpty())
        lists.Tips << TCheckEntry{QStringLiteral("Název je prázdný (pro identifikaci je vhodné název vyplnit)"), nazev};
}

QString synteticWithAnalyticsText(const QString &ucet)
{
    return QStringLiteral("Syntetický účet (%1) nelze změnit ani smazat, má analytické účty. Pokud chcete účet změnit "
                          "nebo smazat, smažte nejprve analytické účty.")
        .arg(ucet);
}

// Derives the balance columns of one row. With an opening MD of 100 and turnovers of 50 MD and 200
// D, the sides are 150 and 200, so "D" prevails and an account of type "R" shows as "P". The
// signed values are then 100 and -150 times the sign, and their sum is the balance. An account can
// be posted to only while it has no analytic accounts.
void calcRozvrhFields(TDataSet &ds)
{
    if (!ds.FindField(QStringLiteral("CaTrida")))
        return; // opened with its events detached: no calculated fields
    const auto num = [&ds](const char *name) { return ds.FieldByName(name)->AsFloat(); };
    const auto set = [&ds](const char *name, const QVariant &value) {
        ds.FieldByName(name)->SetValue(value);
    };
    const QString ucet = ds.FieldByName(kUcet)->AsString();
    const QString typ = ds.FieldByName(QStringLiteral("TypUctu"))->AsString();
    const double psMD = num("PSMD"), psD = num("PSD"), obratMD = num("ObratMD"), obratD = num("ObratD");
    set("CaTrida", ucet.left(1));
    const double zustatekMD = psMD + obratMD;
    const double zustatekD = psD + obratD;
    set("CaZustatekMD", zustatekMD);
    set("CaZustatekD", zustatekD);
    // Equal sides, including an account without any amounts, count as "M", so an "R" account then
    // shows as "A".
    const QString prevStr = zustatekD > zustatekMD ? QStringLiteral("D") : QStringLiteral("M");
    set("CaPrevStr", prevStr);
    const QString caTyp = typ == u"R" ? (prevStr == u"M" ? QStringLiteral("A") : QStringLiteral("P")) : typ;
    set("CaTyp", caTyp);
    // Takes the stored type, not the one derived above. The one sign is applied to both opening
    // balance and turnover, which keeps their sum consistent.
    const int sign = GetZnamenkoUctu(typ, psMD, obratMD, psD, obratD);
    set("CaSign", sign);
    const double ps = (psMD - psD) * sign;
    const double obrat = (obratMD - obratD) * sign;
    set("CaPS", ps);
    set("CaObrat", obrat);
    set("CaZustatek", ps + obrat);
    set("CaNazevTypu", caTyp == u"A"   ? QStringLiteral("Aktiva")
                       : caTyp == u"P" ? QStringLiteral("Pasiva")
                       : caTyp == u"N" ? QStringLiteral("Náklady")
                       : caTyp == u"V" ? QStringLiteral("Výnosy")
                                       : QString());
    set("CaLzeUctovat", ds.FieldByName(QStringLiteral("PocetAU"))->AsInteger() == 0);
}

// Carries data between the events of one write: the edit handler fills the edited account, and the
// post and delete handlers fill the old and new account that the commit handler reads.
struct TRozvrhState
{
    QString editedUcet;
    // Set while the change handler puts the old account back, so that the nested change event does
    // not repeat the questions.
    bool restoring = false;
    bool newAnalytic = false;
    // The account before and after the write (empty after a delete, before an insert).
    QString oldUcet, newUcet;
};

} // namespace

QString GetTypUctuSyntetiky(TdmL &dm, const QString &ucet)
{
    return syntetikaValue(dm, ucet, QStringLiteral("TypUctu"));
}

QString GetNazevSyntetiky(TdmL &dm, const QString &ucet)
{
    return syntetikaValue(dm, ucet, QStringLiteral("Nazev"));
}

bool IsDanovySyntetiky(TdmL &dm, const QString &ucet)
{
    const QVariant danovy = CodeValue(*dm.taRozvrh, kUcet, ucet.left(3), QStringLiteral("Danovy"));
    // A null value counts as taxable; only a stored false turns it off.
    return danovy.isNull() || danovy.toBool();
}

bool ExistsSyntetika(TdmL &dm, const QString &ucet)
{
    return CodeExists(*dm.taRozvrh, kUcet, ucet.left(3));
}

// Recomputes the totals of a synthetic account from scratch instead of adding differences, so
// repeating the call does no harm. With 221001 opening at 100 MD and 221002 at 50 MD, the row 221
// gets PSMD 150 and PocetAU 2.
void UpdateSyntetickyUcet(TdmL &dm, const QString &ucet, bool deleting)
{
    // A synthetic account has no parent whose totals could change.
    if (!IsAnalytickyUcet(ucet))
        return;
    const QString su = ucet.left(3);
    TTable &t = *dm.taRozvrh;
    // Takes the rows sharing the first three characters that have something from the fourth
    // character on; this leaves out the synthetic row itself, which would otherwise be added into
    // its own total.
    QString sql =
        QStringLiteral("SELECT SUM(%1), SUM(%2), SUM(%3), SUM(%4), COUNT(*) FROM %5 WHERE substr(%6, 1, 3) = ? "
                       "AND COALESCE(substr(%6, 4, 3), '') <> ''")
            .arg(QuoteIdentifier(QStringLiteral("PSMD")), QuoteIdentifier(QStringLiteral("PSD")),
                 QuoteIdentifier(QStringLiteral("ObratMD")), QuoteIdentifier(QStringLiteral("ObratD")),
                 GetSqlTableName(t), QuoteIdentifier(kUcet));
    // For a caller that runs while the row still exists: the account about to go is left out of
    // the sums.
    if (deleting)
        sql += QStringLiteral(" AND %1 <> ?").arg(QuoteIdentifier(kUcet));
    TSqlStatement sums(*t.Database(), sql);
    sums.bind(1, su);
    if (deleting)
        sums.bind(2, ucet);
    // Without any analytic account left, the sums come back as NULL and the count as 0. The
    // conversions below turn NULL into 0, so the synthetic row is reset and can be posted to
    // again.
    QVariantList values;
    if (sums.step())
        for (int i = 0; i < 5; ++i)
            values << sums.column(i);
    // The synthetic row is written through a second table object, so the main table is not moved
    // off the record being stored.
    std::unique_ptr<TTable> clone = CreateTableClone(t);
    try {
        clone->Open();
        // When the synthetic row does not exist, nothing is written and no error is raised.
        if (clone->FindKey({su})) {
            clone->Edit();
            // The names must stay in the order of the SELECT columns, because the values are
            // matched by position; the count is the fifth, at index 4.
            int i = 0;
            for (const char *name : {"PSMD", "PSD", "ObratMD", "ObratD"})
                clone->FieldByName(name)->SetAsFloat(values.value(i++).toDouble());
            clone->FieldByName(QStringLiteral("PocetAU"))->SetAsInteger(values.value(4).toInt());
            clone->Post();
        }
    } catch (const EDBEngineError &e) {
        // The pending edit is dropped before the error goes on. A lock conflict is reported with
        // the name of the user holding the record, any other database error is passed on
        // unchanged.
        if (clone->State() == dsEdit)
            clone->Cancel();
        QString user;
        if (IsLockConflict(e, user))
            throw ERecordLocked(QStringLiteral("Záznam uzamčen uživatelem %1.").arg(user));
        throw;
    }
    clone->Close();
}

void CheckRozvrhErrors(TdmL &dm, TCheckList &errors, TField *field)
{
    TFTable &t = *dm.taRozvrh;
    TField *ucetField = t.FieldByName(kUcet);
    TField *typField = t.FieldByName(QStringLiteral("TypUctu"));
    const auto checks = [field](const TField *x) { return !field || field == x; };
    const QString ucet = ucetField->AsString();
    const QString su = ucet.left(3);
    const QString typ = firstUpper(typField->AsString());
    if (checks(ucetField)) {
        // "22" and "2A1" both fail here. The lookup of the synthetic account follows in the else
        // branch, so it runs only for a well-formed number.
        if (su.size() < 3 || !IsDigitsOnly(su))
            errors << TCheckEntry{
                QStringLiteral("Chybný syntetický účet - nenumerický znak. Použijte účet v rozsahu 000 "
                               "- 999."),
                ucetField};
        else if (IsAnalytickyUcet(ucet) && !ExistsSyntetika(dm, ucet))
            errors << TCheckEntry{QStringLiteral("V účtovém rozvrhu není odpovídající syntetický účet %1. Opravte účet "
                                                 "nebo jej doplňte do účtového rozvrhu.")
                                      .arg(su),
                                  ucetField};
    }
    if (checks(typField)) {
        // The empty test is needed because contains() answers true for an empty string. Unlike a
        // class, an account must have a type.
        if (typ.isEmpty() || !QStringLiteral("ANOPRVZ").contains(typ))
            errors << TCheckEntry{QStringLiteral("Chybný typ účtu (seznam možných hodnot zobrazíte klávesou F12)."),
                                  typField};
        else if (IsAnalytickyUcet(ucet)) {
            const QString typSyntetiky = GetTypUctuSyntetiky(dm, ucet);
            // An empty type of the synthetic account sets no limit; a missing synthetic account is
            // reported by the account check above.
            if (!typSyntetiky.isEmpty() && !typeFits(typ, typSyntetiky))
                errors << TCheckEntry{QStringLiteral("Typ účtu %1 neodpovídá typu syntetického účtu %2. Sjednoťte typ "
                                                     "účtu s typem syntetického účtu.")
                                          .arg(typ, typSyntetiky),
                                      typField};
        }
    }
    int count = 0;
    if (!field)
        CheckRequiredField(*ucetField, errors, count, false);
}

void CheckRozvrhWarnings(TdmL &dm, TCheckList &warnings, TField *field)
{
    TFTable &t = *dm.taRozvrh;
    TField *psMD = t.FieldByName(QStringLiteral("PSMD"));
    TField *psD = t.FieldByName(QStringLiteral("PSD"));
    TField *typField = t.FieldByName(QStringLiteral("TypUctu"));
    const auto checks = [field](const TField *x) { return !field || field == x; };
    const QString typ = firstUpper(typField->AsString());
    // An opening balance on the MD side is expected only for "A" and "R", and on the D side below
    // only for "P" and "R"; other types get a warning but can still be stored.
    if (checks(psMD) && psMD->AsFloat() != 0 && typ != u"A" && typ != u"R")
        warnings << TCheckEntry{QStringLiteral("Na účtu typu %1 by neměl být počáteční stav na straně MD.").arg(typ),
                                psMD};
    if (checks(psD) && psD->AsFloat() != 0 && typ != u"P" && typ != u"R")
        warnings << TCheckEntry{QStringLiteral("Na účtu typu %1 by neměl být počáteční stav na straně Dal.").arg(typ),
                                psD};
    const QString ucet = t.FieldByName(kUcet)->AsString();
    const QString su = ucet.left(3);
    // A text comparison, which orders three-digit numbers correctly: 750 is still compared with
    // its class, 751 and above are not. This test does not look at the field, so it also runs when
    // another single field is checked.
    if (su < QLatin1String("751")) {
        const QString typTridy = firstUpper(
            CodeValue(*dm.taTridy, QStringLiteral("Trida"), ucet.left(1), QStringLiteral("TypUctu")).toString());
        // A class without a type, or one not found in the list, gives no warning.
        if (!typTridy.isEmpty() && !typeFits(typ, typTridy))
            warnings << TCheckEntry{
                QStringLiteral("Typ účtu %1 neodpovídá seznamu účtových tříd. Zadejte typ účtu podle "
                               "typu třídy uvedeném v seznamu účtových tříd.")
                    .arg(ucet),
                typField};
    }
}

void CheckRozvrhHints(TdmL &dm, TCheckList &hints, TField *field)
{
    TField *nazev = dm.taRozvrh->FieldByName(QStringLiteral("Nazev"));
    if ((!field || field == nazev) && nazev->AsString().isEmpty())
        hints << TCheckEntry{QStringLiteral("Název je prázdný (pro identifikaci je vhodné název vyplnit)"), nazev};
}

bool CheckRozvrh(TdmL &dm, TField *field)
{
    return RunRecordCheck(dm.Company(), [&](TCheckLists &lists) { checkAllRozvrh(dm, lists, field); });
}

bool CheckTridy(TdmL &dm, TField *field)
{
    return RunRecordCheck(dm.Company(), [&](TCheckLists &lists) { checkTridy(dm, lists, field); });
}

// Offers the name and type of the synthetic account to an analytic one: 221001 takes its type from
// 221. A synthetic account takes its type from its class, so 221 looks up class 2. For other
// fields the value is left as it came.
void GetRozvrhDefaultValue(TdmL &dm, const TField &field, QVariant &value)
{
    const QString ucet = dm.taRozvrh->FieldByName(kUcet)->AsString();
    if (field.FieldName().compare(QLatin1String("Nazev"), Qt::CaseInsensitive) == 0) {
        value = GetNazevSyntetiky(dm, ucet);
    } else if (field.FieldName().compare(QLatin1String("TypUctu"), Qt::CaseInsensitive) == 0) {
        value =
            IsAnalytickyUcet(ucet)
                ? GetTypUctuSyntetiky(dm, ucet)
                : CodeValue(*dm.taTridy, QStringLiteral("Trida"), ucet.left(1), QStringLiteral("TypUctu")).toString();
    }
}

void HookRozvrh(TdmL &dm)
{
    auto &t = static_cast<TFTable &>(*dm.taRozvrh);
    auto state = std::make_shared<TRozvrhState>();
    // The synthetic rows' totals follow the stored account in the unit its write commits.
    t.BeforeCommit = [&dm, state] {
        // Moving 221001 to 311001 recomputes 221 here and 311 below; a change within 221 needs
        // only the second call. After a delete the new account is empty, so only the old side is
        // recomputed. The deleting flag stays false because the write has already been made when
        // this runs.
        if (!state->oldUcet.isEmpty() && state->oldUcet.left(3) != state->newUcet.left(3))
            UpdateSyntetickyUcet(dm, state->oldUcet, false);
        if (!state->newUcet.isEmpty())
            UpdateSyntetickyUcet(dm, state->newUcet, false);
    };
    t.BeforeOpen = [](TDataSet &ds) {
        AddCalcFields(static_cast<TTable &>(ds), {{"CaTrida", ftString, 1},
                                                  {"CaZustatekMD", ftFloat},
                                                  {"CaZustatekD", ftFloat},
                                                  {"CaPrevStr", ftString, 1},
                                                  {"CaTyp", ftString, 1},
                                                  {"CaSign", ftInteger},
                                                  {"CaPS", ftFloat},
                                                  {"CaObrat", ftFloat},
                                                  {"CaZustatek", ftFloat},
                                                  {"CaNazevTypu", ftString, 10},
                                                  {"CaLzeUctovat", ftBoolean}});
    };
    t.AfterOpen = [&dm, state](TDataSet &ds) {
        ds.FieldByName(kUcet)->OnChange = [&dm, state](TField &ucet) {
            TDataSet &table = *ucet.DataSet();
            // Applies to edits only: a new record has no stored account to protect.
            if (!state->restoring && table.State() == dsEdit && ucet.AsString() != state->editedUcet) {
                // An account in use keeps its number. The count of analytic accounts is tested
                // only if that did not already decide it, so the user sees one refusal at most.
                bool putBack = IsUcetUsed(dm, state->editedUcet);
                if (!putBack && table.FieldByName(QStringLiteral("PocetAU"))->AsInteger() > 0) {
                    ShowErrorMsg(kRozvrhCaption, synteticWithAnalyticsText(ucet.AsString()));
                    putBack = true;
                }
                if (putBack) {
                    // The assignment raises this event again; the flag skips the tests there, but
                    // the nested call still fills the derived fields below.
                    state->restoring = true;
                    ucet.SetAsString(state->editedUcet);
                    state->restoring = false;
                }
            }
            // Read again because the account may just have been put back. From 221001 the fields
            // get SU "221" and AU "001"; for 221 the AU stays empty.
            const QString value = ucet.AsString();
            table.FieldByName(QStringLiteral("Danovy"))->SetAsBoolean(IsDanovySyntetiky(dm, value));
            table.FieldByName(QStringLiteral("SU"))->SetAsString(value.left(3));
            table.FieldByName(QStringLiteral("AU"))->SetAsString(value.mid(3, 3));
        };
        // Passes the field on, so typing is checked against the rules of that field and not the
        // required fields of an unfinished record.
        const auto validate = [&dm](TField &field) {
            ValidateTypedField(dm.Company(), field, kRozvrhCaption,
                               [&dm, &field](TCheckLists &lists) { checkAllRozvrh(dm, lists, &field); });
        };
        for (const char *name : {"Ucet", "TypUctu", "PSMD", "PSD"})
            ds.FieldByName(name)->OnValidate = validate;
    };
    t.OnCalcFields = calcRozvrhFields;
    // The totals start at zero, not null, and a new account starts with no analytic accounts.
    t.OnNewRecord = [](TDataSet &ds) {
        ds.FieldByName(QStringLiteral("Saldokontni"))->SetAsBoolean(false);
        for (const char *name : {"PSMD", "PSD", "ObratMD", "ObratD"})
            ds.FieldByName(name)->SetAsFloat(0);
        ds.FieldByName(QStringLiteral("PocetAU"))->SetAsInteger(0);
    };
    t.BeforeInsert = [&dm](TDataSet &) {
        dm.Company().RequireAppend(kEntityRozvrh);
        // Account checks and defaults read the types of the classes, so unsaved changes there must
        // be settled before an account is entered.
        if (CheckUnsavedTable(*dm.taTridy))
            Abort();
    };
    t.BeforeEdit = [&dm, state](TDataSet &ds) {
        dm.Company().RequireEdit(kEntityRozvrh, ds);
        state->editedUcet = ds.FieldByName(kUcet)->AsString();
        if (CheckUnsavedTable(*dm.taTridy))
            Abort();
    };
    // The unit is opened last, after every step that can abort, so a refused post leaves no unit
    // open.
    t.BeforePost = [&dm, &t, state](TDataSet &ds) {
        if (CheckUnsavedTable(*dm.taTridy))
            Abort();
        if (RefuseAfterRecordCheck(dm.Company(), kRozvrhForm, kRozvrhCaption,
                                   [&dm](TCheckLists &lists) { checkAllRozvrh(dm, lists, nullptr); }))
            Abort();
        const QString ucet = ds.FieldByName(kUcet)->AsString();
        if (ds.State() == dsInsert && IsAnalytickyUcet(ucet))
            ShowNotice(kRozvrhCaption,
                       QStringLiteral("Byl založen nový analytický účet, pokud máte účtováno na syntetickém "
                                      "účtu %1, proveďte přeúčtování na analytický účet. Můžete použít v "
                                      "účtovém rozvrhu funkci (F10) Globální přeúčtování.")
                           .arg(ucet.left(3)));
        // While the edit is pending, OldValue still holds the stored account, which tells the
        // commit handler which synthetic account is losing a row. An insert has none.
        state->oldUcet = ds.State() == dsEdit ? ds.FieldByName(kUcet)->OldValue().toString() : QString();
        state->newUcet = ucet;
        t.BeginUnit();
    };
    // The synthetic row was changed through another table object, so the rows are reread to show
    // its new totals.
    t.AfterPost = [](TDataSet &ds) { ds.Refresh(); };
    t.BeforeDelete = [&dm, &t, state](TDataSet &ds) {
        dm.Company().RequireFull(kEntityRozvrh);
        const QString ucet = ds.FieldByName(kUcet)->AsString();
        if (IsUcetUsed(dm, ucet))
            Abort();
        // A synthetic account cannot go before its analytic accounts, which would be left without
        // a parent row.
        if (ds.FieldByName(QStringLiteral("PocetAU"))->AsInteger() > 0) {
            ShowErrorMsg(kRozvrhCaption, synteticWithAnalyticsText(ucet));
            Abort();
        }
        // An empty new account marks a delete for the commit handler. It must be cleared, since
        // the state may still hold the account of an earlier post.
        state->oldUcet = ucet;
        state->newUcet.clear();
        t.BeginUnit();
    };
    t.AfterDelete = [](TDataSet &ds) { ds.Refresh(); };
}

void HookTridy(TdmL &dm)
{
    TFTable &t = *dm.taTridy;
    GuardByRights(dm.Company(), t, kEntityTridy);
    // Runs the whole-record check, the same one CheckTridy offers for a single field, and gives up
    // the post when it refuses.
    t.BeforePost = [&dm](TDataSet &) {
        if (RefuseAfterRecordCheck(dm.Company(), kTridyForm, kTridyCaption,
                                   [&dm](TCheckLists &lists) { checkTridy(dm, lists, nullptr); }))
            Abort();
    };
}
