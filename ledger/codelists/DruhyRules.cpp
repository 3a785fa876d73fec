/*
 * Checks and guards the records of the posting-kind table and computes its display fields.
 * HookDruhy installs the table events: opening prepares the calculated fields and then the field
 * handlers, starting an edit remembers the kind's code, and a store runs the rules and may be
 * refused. The rule functions take either the field being typed or null for the whole record,
 * which adds the comparison between fields. The open company's accounting type selects the rules:
 * accounts from the chart in one case, cash-book columns in the other.
 */
#include "ledger/codelists/DruhyRules.h"

#include "ledger/DataModL.h"
#include "ledger/LedgerLists.h"
#include "ledger/RecordChecks.h"
#include "ledger/WhereUsed.h"
#include "ledger/codelists/CalcFields.h"
#include "ledger/codelists/CodeListChecks.h"

#include "data/company/TBoFirma.h"
#include "lib/datasets/FDBTable.h"
#include "platform/sys/Exception.h"

#include <cmath>
#include <memory>

namespace {

const QString kDruhyForm = QStringLiteral("TfmLDruhy");
constexpr int kEntityDruhy = 1100;

bool isIncomeTyp(const QString &typ)
{
    return typ == u"P" || typ == u"OP";
}

bool isExpenseTyp(const QString &typ)
{
    return typ == u"V" || typ == u"OV";
}

QString smerChyba(const QString &smer)
{
    return QStringLiteral("Chybný směr platby %1 (seznam možných hodnot zobrazíte klávesou F12).").arg(smer);
}

void calcDruhyFields(TdmL &dm, TDataSet &ds)
{
    if (!ds.FindField(QStringLiteral("CaSUMD")))
        return; // opened with its events detached: no calculated fields
    const auto text = [&ds](const char *name) { return ds.FieldByName(name)->AsString(); };
    const auto set = [&ds](const char *name, const QVariant &value) {
        ds.FieldByName(name)->SetValue(value);
    };
    set("CaSUMD", text("UcetMD").left(3));
    set("CaSUD", text("UcetD").left(3));
    const QString smer = text("SmerPlatby");
    set("CaSmerPlatbyNazev", smer == u"P"   ? QStringLiteral("příjem")
                             : smer == u"V" ? QStringLiteral("výdej")
                                            : QString());
    // The name comes from a database query, made again at each calculation of a row that has a
    // column filled in.
    const QString sloupec = text("Sloupec");
    set("CaNazevSloupce", sloupec.isEmpty()
                              ? QVariant()
                              : CodeValue(*dm.taSloupce, QStringLiteral("Sloupec"), sloupec, QStringLiteral("Nazev")));
    const TField *rozpocet = ds.FieldByName(QStringLiteral("Rozpocet"));
    // Without a budget both figures stay null, which keeps "no budget" apart from a budget of
    // zero.
    if (rozpocet->IsNull()) {
        set("CaRozdil", QVariant());
        set("CaPlneni", QVariant());
        return;
    }
    const double plan = rozpocet->AsFloat();
    const double obrat = ds.FieldByName(QStringLiteral("Obrat"))->AsFloat();
    set("CaRozdil", plan - obrat);
    // A budget of 200 with a turnover of 50 gives a difference of 150 and a fulfilment of 50 / 200
    // * 100 = 25. A zero budget gives 0 here instead of a division by zero.
    const double plneni = plan != 0 && obrat != 0 ? obrat / plan * 100 : 0;
    set("CaPlneni", std::isfinite(plneni) ? QVariant(plneni) : QVariant());
}

void checkAllDruhy(TdmL &dm, TCheckLists &lists, TField *field)
{
    CheckDruhyErrors(dm, lists.Errors, field);
    CheckDruhyHints(dm, lists.Tips, field);
}

// The kind being edited, as it was when the edit began.
struct TDruhyState
{
    // The OnChange handler of Druh compares with this code and puts it back when the old code is
    // in use.
    QString editedDruh;
};

} // namespace

QString SloupecTyp(TdmL &dm, const QString &sloupec)
{
    // An empty code is answered without a query. Empty text is neither an income nor an expense
    // type, so callers draw no conclusion about the direction from it.
    if (sloupec.isEmpty())
        return {};
    return CodeValue(*dm.taSloupce, QStringLiteral("Sloupec"), sloupec, QStringLiteral("Typ")).toString();
}

void CheckDruhyErrors(TdmL &dm, TCheckList &errors, TField *field)
{
    if (!dm.Company().IsFirmaOpen())
        return;
    const TBoFirma &firma = dm.Company().Firma();
    TFTable &t = *dm.taDruhy;
    const auto f = [&t](const char *name) { return t.FieldByName(name); };
    const auto checks = [field](const TField *x) { return !field || field == x; };
    const auto error = [&errors](const QString &text, TField *x) { errors << TCheckEntry{text, x}; };
    TField *smer = f("SmerPlatby");
    const QString smerValue = smer->AsString();
    // In this branch empty accounts and an empty direction pass and only filled values are tested.
    // The other branch refuses an empty direction and looks up the column even when it is empty.
    if (firma.IsPU()) {
        TField *ucetMD = f("UcetMD");
        TField *ucetD = f("UcetD");
        if (checks(ucetMD) && !ucetMD->AsString().isEmpty() &&
            !CodeExists(*dm.taRozvrh, QStringLiteral("Ucet"), ucetMD->AsString()))
            error(QStringLiteral("Účet MD %1 není v účtovém rozvrhu. Opravte účet nebo jej doplňte do účtového "
                                 "rozvrhu.")
                      .arg(ucetMD->AsString()),
                  ucetMD);
        if (checks(ucetD) && !ucetD->AsString().isEmpty() &&
            !CodeExists(*dm.taRozvrh, QStringLiteral("Ucet"), ucetD->AsString()))
            error(QStringLiteral("Účet %1 není v účtovém rozvrhu. Opravte účet nebo jej doplňte do účtového rozvrhu.")
                      .arg(ucetD->AsString()),
                  ucetD);
        if (checks(smer) && !smerValue.isEmpty() && smerValue != u"P" && smerValue != u"V")
            error(smerChyba(smerValue), smer);
    } else {
        TField *sloupec = f("Sloupec");
        if (checks(sloupec) && !CodeExists(*dm.taSloupce, QStringLiteral("Sloupec"), sloupec->AsString()))
            error(firma.IsDomacnost()
                      ? QStringLiteral("Skupina není v seznamu skupin příjmů a výdajů. Opravte skupinu nebo ji doplňte "
                                       "do seznamu skupin.")
                      : QStringLiteral("Chybný sloupec peněžního deníku deníku %1. Opravte sloupec nebo jej vyberte ze "
                                       "seznamu.")
                            .arg(sloupec->AsString()),
                  sloupec);
        if (checks(smer) && smerValue != u"P" && smerValue != u"V")
            error(smerChyba(smerValue), smer);
        TField *typPrijmu = f("TypPrijmu");
        if (firma.IsJU() && checks(typPrijmu)) {
            const QString typ = typPrijmu->AsString();
            // The length is tested as well because contains() alone would accept an empty text,
            // and also a run of letters such as "PZ".
            if (typ.size() != 1 || !QStringLiteral("PZKNO").contains(typ))
                error(QStringLiteral("Chybný typ %1 (seznam možných hodnot zobrazíte klávesou F12).").arg(typ),
                      typPrijmu);
        }
        // Direction and column are compared only for the whole record, since while one of them is
        // being typed the other may still be waiting for its change. A column of type OP with
        // direction V is an error; a column whose type is neither income nor expense fits both
        // directions.
        if (!field) {
            const QString typ = SloupecTyp(dm, sloupec->AsString());
            if ((isIncomeTyp(typ) && smerValue != u"P") || (isExpenseTyp(typ) && smerValue != u"V"))
                error(QStringLiteral("Směr platby %1 neodpovídá typu sloupce peněžního deníku (příjmy nebo výdaje).")
                          .arg(smerValue),
                      smer);
        }
    }
    if (!firma.IsDomacnost()) {
        TField *typDph = f("TypDPH");
        if (checks(typDph) && !typDph->AsString().isEmpty() &&
            !CodeExists(*dm.taSDph, QStringLiteral("TypDPH"), typDph->AsString()))
            error(QStringLiteral("Typ DPH %1 není v seznamu typů DPH. Opravte typ DPH nebo jej doplňte do seznamu typů "
                                 "DPH.")
                      .arg(typDph->AsString()),
                  typDph);
    }
    // CheckRequiredField needs a counter to write to; its value is not read here, as the entries
    // in the error list are what counts.
    int count = 0;
    if (!field)
        CheckRequiredField(*f("Druh"), errors, count, false);
    if (firma.IsJU())
        CheckRequiredField(*f("TypPrijmu"), errors, count, false);
}

void CheckDruhyHints(TdmL &dm, TCheckList &hints, TField *field)
{
    TField *nazev = dm.taDruhy->FieldByName(QStringLiteral("Nazev"));
    // This goes to the tips, which the check before a store does not hand over for refusal, so a
    // kind without a name can be stored.
    if ((!field || field == nazev) && nazev->AsString().isEmpty())
        hints << TCheckEntry{QStringLiteral("Název je prázdný (pro identifikaci je vhodné název vyplnit)"), nazev};
}

bool CheckDruhy(TdmL &dm, TField *field)
{
    return RunRecordCheck(dm.Company(), [&](TCheckLists &lists) { checkAllDruhy(dm, lists, field); });
}

// Derives the direction from the type of the record's column: P or OP proposes P, V or OV proposes
// V. For any other type, field or company the caller's value stays untouched.
void GetDruhyDefaultValue(TdmL &dm, const TField &field, QVariant &value)
{
    if (!dm.Company().IsFirmaOpen() || dm.Company().IsPU() ||
        field.FieldName().compare(QLatin1String("SmerPlatby"), Qt::CaseInsensitive) != 0)
        return;
    const QString typ = SloupecTyp(dm, dm.taDruhy->FieldByName(QStringLiteral("Sloupec"))->AsString());
    if (isIncomeTyp(typ))
        value = QStringLiteral("P");
    else if (isExpenseTyp(typ))
        value = QStringLiteral("V");
}

void HookDruhy(TdmL &dm)
{
    TFTable &t = *dm.taDruhy;
    // Held by shared pointer because the handlers below outlive this call; BeforeEdit writes the
    // state and the OnChange handler of Druh reads it.
    auto state = std::make_shared<TDruhyState>();
    // AddCalcFields needs a closed table, so the fields are added before the open and not after
    // it.
    t.BeforeOpen = [](TDataSet &ds) {
        AddCalcFields(static_cast<TTable &>(ds), {{"CaSUMD", ftString, 3},
                                                  {"CaSUD", ftString, 3},
                                                  {"CaSmerPlatbyNazev", ftString, 10},
                                                  {"CaNazevSloupce", ftString, 30},
                                                  {"CaRozdil", ftFloat},
                                                  {"CaPlneni", ftFloat}});
    };
    t.AfterOpen = [&dm, state](TDataSet &ds) {
        ds.FieldByName(QStringLiteral("Druh"))->OnChange = [&dm, state](TField &druh) {
            // A new record has no earlier code to protect, so only edits count. The comparison
            // also ends the matter at once if putting the old code back below raises this event
            // again.
            if (druh.DataSet()->State() != dsEdit || druh.AsString() == state->editedDruh)
                return;
            if (IsDruhUsed(dm, state->editedDruh))
                druh.SetAsString(state->editedDruh);
        };
        const auto validate = [&dm](TField &field) {
            ValidateTypedField(dm.Company(), field, dm.TextDruhy,
                               [&dm, &field](TCheckLists &lists) { checkAllDruhy(dm, lists, &field); });
        };
        for (const char *name : {"TypDPH", "UcetMD", "UcetD", "Sloupec", "SmerPlatby"})
            ds.FieldByName(name)->OnValidate = validate;
    };
    t.OnCalcFields = [&dm](TDataSet &ds) { calcDruhyFields(dm, ds); };
    t.OnNewRecord = [](TDataSet &ds) {
        // A turnover of 0 gives the calculated fields a number to work with, and P is one of the
        // letters the check of TypPrijmu accepts.
        ds.FieldByName(QStringLiteral("Obrat"))->SetAsFloat(0);
        ds.FieldByName(QStringLiteral("TypPrijmu"))->SetAsString(QStringLiteral("P"));
    };
    t.BeforeInsert = [&dm](TDataSet &) {
        dm.Company().RequireAppend(kEntityDruhy);
        if (CheckUnsavedUcetLists(dm))
            Abort();
    };
    t.BeforeEdit = [&dm, state](TDataSet &ds) {
        dm.Company().RequireEdit(kEntityDruhy, ds);
        if (CheckUnsavedUcetLists(dm))
            Abort();
        // Taken only after the guards have let the edit start, and before the user can change the
        // code, so it is the code other records may refer to.
        state->editedDruh = ds.FieldByName(QStringLiteral("Druh"))->AsString();
    };
    t.BeforeDelete = [&dm](TDataSet &ds) {
        dm.Company().RequireFull(kEntityDruhy);
        // The right to delete is required first; then a kind that IsDruhUsed reports as used stops
        // the deletion, just as it stops a change of code.
        if (IsDruhUsed(dm, ds.FieldByName(QStringLiteral("Druh"))->AsString()))
            Abort();
        if (CheckUnsavedUcetLists(dm))
            Abort();
    };
    t.BeforePost = [&dm](TDataSet &) {
        if (CheckUnsavedUcetLists(dm))
            Abort();
        // Null asks for the whole record, so the required code and the match of direction and
        // column are tested here and not while typing.
        if (RefuseAfterRecordCheck(dm.Company(), kDruhyForm, dm.TextDruhy,
                                   [&dm](TCheckLists &lists) { checkAllDruhy(dm, lists, nullptr); }))
            Abort();
    };
    t.AfterPost = [&dm](TDataSet &ds) {
        // Runs after the store, once the record's new values are in the table, and only for a
        // household.
        if (dm.Company().IsDomacnost())
            UpdateRozpocetSloupce(dm, ds.FieldByName(QStringLiteral("Sloupec"))->AsString());
    };
}
