#include "payroll/PayrollLookups.h"

#include "payroll/DataModM.h"

#include "ledger/DataModL.h"
#include "ledger/LedgerLookups.h"

#include "data/DataModG.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/LocateEx.h"
#include "lib/util/QGGenUtils.h"
#include "lib/util/RecExists.h"
#include "platform/sys/Exception.h"

namespace {

QVariant lookup(TFTable &table, const QString &keyFields, const QVariant &keyValues, const QString &field,
                const QVariant &defaultValue)
{
    return LookupEx(table, keyFields, keyValues, field, defaultValue, true, true);
}

// The stored record through a cursor of its own, so that the module's data set stays where it is.
bool readRecord(TFTable &table, const QString &keyFields, const QVariant &keyValues, QVariantMap &record)
{
    record.clear();
    if (!table.Active())
        throw ELocateEx(QStringLiteral("Nelze provést hledání nad zavřenou tabulkou (%1).").arg(table.Name));
    TTable cursor(table.Database());
    cursor.SetDatabaseName(table.DatabaseName());
    cursor.SetTableName(table.TableName());
    cursor.Open();
    if (!cursor.Locate(keyFields, keyValues, {}))
        return false;
    for (int i = 0; i < cursor.FieldCount(); ++i) {
        const TField *field = cursor.Fields(i);
        record.insert(field->FieldName(), field->Value());
    }
    return true;
}

} // namespace

QString PayrollText(TFTable &table, const QString &keyFields, const QVariant &keyValues, const QString &field)
{
    return lookup(table, keyFields, keyValues, field, QString()).toString();
}

double PayrollNumber(TFTable &table, const QString &keyFields, const QVariant &keyValues, const QString &field)
{
    return lookup(table, keyFields, keyValues, field, 0.0).toDouble();
}

bool PayrollFlag(TFTable &table, const QString &keyFields, const QVariant &keyValues, const QString &field)
{
    return lookup(table, keyFields, keyValues, field, false).toBool();
}

QString LookupPojistNazev(TdmM &dm, const QString &pojistovna)
{
    return PayrollText(*dm.taPojist, QStringLiteral("Pojistovna"), pojistovna, QStringLiteral("Nazev"));
}

QString LookupZamestPrijmeni(TdmM &dm, const QString &prac)
{
    return PayrollText(*dm.taZamest, QStringLiteral("Prac"), prac, QStringLiteral("Prijmeni"));
}

double GetZamestNaUcet(TdmM &dm, const QString &prac)
{
    return PayrollNumber(*dm.taZamest, QStringLiteral("Prac"), prac, QStringLiteral("NaUcet"));
}

double GetZamestPrumVydelek(TdmM &dm, const QString &prac)
{
    return PayrollNumber(*dm.taZamest, QStringLiteral("Prac"), prac, QStringLiteral("PrumVydelek"));
}

double GetPlankalKalDny(TdmM &dm, int rok, int mesic)
{
    return PayrollNumber(*dm.taPlankal, QStringLiteral("Rok;Mesic"), QVariantList{rok, mesic}, QStringLiteral("KalDny"));
}

double GetPlankalPracDny(TdmM &dm, int rok, int mesic)
{
    return PayrollNumber(*dm.taPlankal, QStringLiteral("Rok;Mesic"), QVariantList{rok, mesic},
                         QStringLiteral("PracDny"));
}

QString GetSkladbyTypSkladbyDef(TdmM &dm, const QString &skladba, const QString &defaultTyp)
{
    return lookup(*dm.taSkladby, QStringLiteral("Skladba"), skladba, QStringLiteral("TypSkladby"), defaultTyp)
        .toString();
}

QString GetParZprDenVyplaty(TdmM &dm)
{
    return QString::number(dm.taMParZpr->FieldByName(QStringLiteral("DenVyplaty"))->AsInteger())
        .rightJustified(2, QLatin1Char('0'));
}

QString LookupZamestCeleJmeno(TdmM &dm, const QString &prac)
{
    QVariantMap card;
    if (!readRecord(*dm.taZamest, QStringLiteral("Prac"), prac, card))
        return {};
    return FormatPersonName(card.value(QStringLiteral("Titul")).toString(),
                            card.value(QStringLiteral("KrestniJmeno")).toString(),
                            card.value(QStringLiteral("Prijmeni")).toString(), QString(),
                            card.value(QStringLiteral("ZaPrijmenim")).toString());
}

double GetZamestDenniUvazek(TdmM &dm, const QString &prac)
{
    QVariantMap card;
    if (!readRecord(*dm.taZamest, QStringLiteral("Prac"), prac, card))
        return 0;
    const double days = card.value(QStringLiteral("TydUvazDnu")).toDouble();
    return days > 0 ? card.value(QStringLiteral("TydUvazHod")).toDouble() / days : 0;
}

QString GetParUctSPFirma(TdmM &dm)
{
    return PayrollText(*dm.taMParUct, QStringLiteral("ID"), 3010, QStringLiteral("Firma"));
}

QString GetOsszMisto(TdmM &dm)
{
    const QString firma = GetParUctSPFirma(dm);
    if (firma.isEmpty())
        return {};
    auto *ledger = dynamic_cast<TdmL *>(dm.Company().Module(TCompanyModule::L));
    if (!ledger)
        throw Exception(QStringLiteral("Místo okresní správy sociálního zabezpečení nelze zjistit: adresář firem "
                                       "účetnictví není otevřen."));
    return GetAdresyMisto(*ledger, firma);
}

QString GetOsszVarSym(TdmM &dm)
{
    return dm.taMParZpr->FieldByName(QStringLiteral("VarSymUOSSZ"))->AsString();
}

bool GetZamestInfo(TdmM &dm, const QString &prac, QVariantMap &record)
{
    return readRecord(*dm.taZamest, QStringLiteral("Prac"), prac, record);
}

bool GetPojistInfo(TdmM &dm, const QString &pojistovna, QVariantMap &record)
{
    return readRecord(*dm.taPojist, QStringLiteral("Pojistovna"), pojistovna, record);
}

bool GetDovolInfo(TdmM &dm, const QString &prac, int rok, QVariantMap &record)
{
    return readRecord(*dm.taZa2Dovol, QStringLiteral("Prac;Rok"), QVariantList{prac, rok}, record);
}

bool HasZamestMzdy(TdmM &dm, const QString &prac)
{
    return RecExists(*dm.taMzdy, QStringLiteral("Prac"), prac);
}

bool ExistsDovol(TdmM &dm, const QString &prac, int rok)
{
    QVariantMap record;
    return readRecord(*dm.taZa2Dovol, QStringLiteral("Prac;Rok"), QVariantList{prac, rok}, record);
}

QVariant LookupInDataModule(const TCompanyContext &company, const QString &dataModuleName, const QString &tableName,
                            const QString &keyFields, const QVariant &keyValues, const QString &resultFields)
{
    for (int i = 0; i < CompanyModuleCount; ++i) {
        TdmAbs *module = company.Module(static_cast<TCompanyModule>(i));
        if (!module || module->ClassName().compare(dataModuleName, Qt::CaseInsensitive) != 0)
            continue;
        for (TFTable *table : module->Tables())
            if (module->ComponentName(*table).compare(tableName, Qt::CaseInsensitive) == 0)
                return table->Active() ? LookupEx(*table, keyFields, keyValues, resultFields, QVariant(), false, false)
                                       : QVariant();
    }
    return {};
}
