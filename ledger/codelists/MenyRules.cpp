/*
 * Converts amounts into the own currency and attaches the rules of the currency table as dataset
 * events. The conversion takes the rate from its caller and reads only one switch of the company
 * record, opening that table if needed. The hook links its handlers through one shared state: the
 * edit handler remembers the stored code and the change handler can put it back. An explicit check
 * and a post run the same record check, so both apply one rule.
 */
#include "ledger/codelists/MenyRules.h"

#include "ledger/DataModL.h"
#include "ledger/RecordChecks.h"
#include "ledger/codelists/CalcFields.h"
#include "ledger/codelists/CodeListChecks.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/Rounding.h"
#include "platform/sys/Exception.h"

#include <cmath>
#include <memory>

namespace {

const QString kMenyCaption = QStringLiteral("Měny");
const QString kMenyForm = QStringLiteral("TfmLMeny");
constexpr int kEntityMeny = 7130;

void checkMeny(TdmL &dm, TCheckLists &lists, TField *field)
{
    // The required code is tested only for the whole record; a check of a single field adds
    // nothing here.
    int count = 0;
    if (!field)
        CheckRequiredField(*dm.taMeny->FieldByName(QStringLiteral("Mena")), lists.Errors, count, false);
}

// Held by a shared pointer that the event lambdas copy, so it lives as long as the handlers do.
struct TMenyState
{
    QString editedMena;
    bool restoring = false;
};

} // namespace

double ConvertAmount(double castka, double kurz, int kurzMn)
{
    // The rate is quoted for this many units: 250 at a rate of 17.5 per 100 gives 250 × 17.5 / 100
    // = 43.75.
    const long double unit = kurzMn == 0 ? 1 : kurzMn;
    return double(RoundEx(-6, static_cast<long double>(castka) * kurz / unit));
}

bool ConvertToVlastniMena(TdmL &dm, const QString &mena, int kurzMn, double kurz, double castka, double &vlastni,
                          QString &msg)
{
    msg.clear();
    vlastni = castka;
    if (mena.isEmpty())
        return true;
    vlastni = 0;
    try {
        if (!dm.taFirma->Active())
            dm.taFirma->Open();
        if (!dm.taFirma->FieldByName(QStringLiteral("PouzitCiziMeny"))->AsBoolean()) {
            vlastni = castka;
            return true;
        }
        const double result = ConvertAmount(castka, kurz, kurzMn);
        // Floating-point overflow or a NaN rate raises nothing by itself, so it is turned into an
        // exception here; the handler below replaces its text with the message for the user.
        if (!std::isfinite(result))
            throw Exception(QStringLiteral("přepočet"));
        vlastni = result;
        return true;
    } catch (...) {
        vlastni = 0;
        msg = QStringLiteral("Nelze provést přepočet měny %1, došlo k chybě při přepočtu, zkontrolujte seznam měn.")
                  .arg(mena);
        return false;
    }
}

bool CheckMeny(TdmL &dm, TField *field)
{
    return RunRecordCheck(dm.Company(), [&](TCheckLists &lists) { checkMeny(dm, lists, field); });
}

void GetMenyDefaultValue(const TField &field, QVariant &value)
{
    if (field.FieldName().compare(QLatin1String("Mnozstvi"), Qt::CaseInsensitive) == 0)
        value = 1;
}

void HookMeny(TdmL &dm)
{
    TFTable &t = *dm.taMeny;
    auto state = std::make_shared<TMenyState>();
    t.BeforeOpen = [](TDataSet &ds) { AddCalcFields(static_cast<TTable &>(ds), {{"CaKurz1", ftFloat}}); };
    t.AfterOpen = [state](TDataSet &ds) {
        ds.FieldByName(QStringLiteral("Mena"))->OnChange = [state](TField &mena) {
            // Only a real change of a stored code asks. The restoring flag stops the assignment
            // below, which changes the field again, from asking a second time.
            if (state->restoring || mena.DataSet()->State() != dsEdit || mena.AsString() == state->editedMena)
                return;
            if (!AskKeepKey(kMenyCaption))
                return;
            state->restoring = true;
            mena.SetAsString(state->editedMena);
            state->restoring = false;
        };
    };
    t.OnCalcFields = [](TDataSet &ds) {
        if (!ds.FindField(QStringLiteral("CaKurz1")))
            return; // opened with its events detached: no calculated fields
        const double kurz = ds.FieldByName(QStringLiteral("Kurz"))->AsFloat();
        const double mnozstvi = ds.FieldByName(QStringLiteral("Mnozstvi"))->AsFloat();
        // The rate of one unit: 17.5 for 100 units gives 0.175, while a quantity of 0 leaves the
        // rate as it stands.
        ds.FieldByName(QStringLiteral("CaKurz1"))->SetAsFloat(mnozstvi != 0 ? kurz / mnozstvi : kurz);
    };
    t.OnNewRecord = [](TDataSet &ds) { ds.FieldByName(QStringLiteral("EMU"))->SetAsBoolean(false); };
    t.BeforeInsert = [&dm](TDataSet &) { dm.Company().RequireAppend(kEntityMeny); };
    t.BeforeEdit = [&dm, state](TDataSet &ds) {
        dm.Company().RequireEdit(kEntityMeny, ds);
        // Kept before the user types, as the change handler compares with it and restores from it.
        state->editedMena = ds.FieldByName(QStringLiteral("Mena"))->AsString();
    };
    t.BeforeDelete = [&dm](TDataSet &) {
        dm.Company().RequireFull(kEntityMeny);
        if (AskKeepRecord(kMenyCaption))
            Abort();
    };
    t.BeforePost = [&dm](TDataSet &) {
        if (RefuseAfterRecordCheck(dm.Company(), kMenyForm, kMenyCaption,
                                   [&dm](TCheckLists &lists) { checkMeny(dm, lists, nullptr); }))
            Abort();
    };
}
