#include "ledger/PZOpakovani.h"

#include "ledger/AgendaBatchScope.h"
#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/DataSetStates.h"
#include "ledger/DocumentRules.h"
#include "ledger/PZRules.h"

#include "data/PostingRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

namespace {

// What a copy never takes over: its own designation, and what belongs to the stored row alone.
bool kept(const QString &name)
{
    static const QStringList own = {QStringLiteral("DokladS"), QStringLiteral("DoklSRada"),
                                    QStringLiteral("DoklSCislo"), QStringLiteral("UID"), QStringLiteral("Zmeneno")};
    return !own.contains(name, Qt::CaseInsensitive);
}

QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("d.M.yyyy"));
}

void fillCopy(TdmC &dm, const TPZVzor &vzor, const QString &rada, const QDate &datum)
{
    TFTable &t = *dm.taPZ;
    const auto f = [&t](const char *name) { return t.FieldByName(QString::fromLatin1(name)); };
    t.Append();
    // the save takes the series' number inside the unit
    dm.PZ().Rules().ProposeDoklad(rada);
    // twice: a field's rule may change one set before it (a kind its accounts, a partner the address)
    for (int pass = 0; pass < 2; ++pass)
        for (auto it = vzor.Hodnoty.cbegin(); it != vzor.Hodnoty.cend(); ++it) {
            TField *field = t.FindField(it.key());
            if (field && field->Value() != it.value())
                field->SetValue(it.value());
        }
    f("KdyVystaveno")->SetValue(datum);
    f("KdyUcPripad")->SetValue(datum);
    if (vzor.DatumDph)
        f("DatumDPH")->SetValue(datum);
    const int splatnost = dm.dmL().taFirma->FieldByName(QStringLiteral("SplatnostPohl"))->AsInteger();
    f("DatumSpl")->SetValue(datum.addDays(splatnost));
    for (const char *name : {"Uhrazeno", "UhrazVlastni", "UhrazenoDrive", "UhrazenoDriveVlastni"})
        f(name)->SetAsFloat(0);
    f("UhrazenoVse")->SetAsBoolean(false);
    f("DatumPoslUhrady")->Clear();
    f("DatumPrvniUhrady")->Clear();
    f("Uctovano")->SetAsString(QStringLiteral("N"));
    f("Stornovano")->SetAsBoolean(false);
}

} // namespace

TPZVzor PZVzorOf(const TFTable &pz)
{
    TPZVzor vzor;
    for (int i = 0; i < pz.FieldCount(); ++i) {
        const TField *field = pz.Fields(i);
        if (!field->Calculated() && kept(field->FieldName()))
            vzor.Hodnoty.insert(field->FieldName(), field->Value());
    }
    vzor.DatumDph = !pz.FieldByName(QStringLiteral("DatumDPH"))->IsNull();
    return vzor;
}

QString CheckOpakovaniDates(TdmC &dm, const QList<QDate> &dates, bool datumDph)
{
    TdmL &l = dm.dmL();
    for (const QDate &datum : dates)
        if (!l.IsDateInZpracObdobi(datum))
            return QStringLiteral("Datum (okamžik) některého záznamu je mimo zpracovávané období (%1 - %2).\r\nZadejte "
                                  "znovu způsob a rozsah opakování záznamu.")
                .arg(dateText(l.PeriodStart().date()), dateText(l.PeriodEnd().date()));
    if (!datumDph)
        return {};
    for (const QDate &datum : dates)
        if (l.IsInClosedObdobiDPH(datum, datum)) {
            const auto date = [&l](const char *name) {
                return dateText(l.taFirma->FieldByName(QString::fromLatin1(name))->AsDateTime().date());
            };
            return QStringLiteral("Datum některého záznamu je mimo zpracovávané období DPH (%1 - %2).\r\nZadejte znovu "
                                  "způsob a rozsah opakování záznamu.")
                .arg(date("ObdobiDPHOd"), date("ObdobiDPHDo"));
        }
    return {};
}

TVytvorenyDoklad CreateOpakovanyPZ(TdmC &dm, const TPZVzor &vzor, const QString &rada, const QDate &datum)
{
    TVytvorenyDoklad result;
    if (IsEditing(*dm.taPZ)) {
        result.Zprava = QStringLiteral("V agendě Pohledávky a závazky není uložen záznam. Nejprve jej uložte.");
        return result;
    }
    try {
        TAgendaBatchScope batch(dm, *dm.taPZ, {dm.taPZ});
        TUnitOfWork unit(*dm.dbS());
        fillCopy(dm, vzor, rada, datum);
        TCheckList errors;
        dm.PZ().CheckPZErrors(errors, nullptr, true);
        if (!errors.isEmpty())
            throw Exception(errors.front().Text);
        // the user confirmed the copies; a question would wait inside the unit
        PostWithoutConfirm(*dm.taPZ);
        const QString doklad = dm.taPZ->FieldByName(QStringLiteral("DokladS"))->AsString();
        unit.Commit();
        result.Ok = true;
        result.Doklad = doklad;
        result.Zprava = doklad;
    } catch (const Exception &e) {
        result.Zprava = e.Message().isEmpty() ? QStringLiteral("Záznam v řadě %1 nebyl vytvořen.").arg(rada)
                                              : e.Message();
    }
    return result;
}
