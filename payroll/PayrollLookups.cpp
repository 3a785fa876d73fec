#include "payroll/PayrollLookups.h"

#include "payroll/DataModM.h"

#include "ledger/DataModL.h"
#include "ledger/LedgerLookups.h"

#include "data/DataModG.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/DateRoutines.h"
#include "lib/util/LocateEx.h"
#include "lib/util/QGGenUtils.h"
#include "lib/util/RecExists.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TSqlStatement.h"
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
    const QVariant value = lookup(table, keyFields, keyValues, field, 0.0);
    if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
        return static_cast<double>(DaySerial(value.toDate())); // a date as its day number
    return value.toDouble();
}

bool PayrollFlag(TFTable &table, const QString &keyFields, const QVariant &keyValues, const QString &field)
{
    return lookup(table, keyFields, keyValues, field, false).toBool();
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

// By a statement: every calculation of a wage asks, and a cursor of its own per question cost more than
// the calculation.
double GetZamestDenniUvazek(TdmM &dm, const QString &prac)
{
    TFTable &zamest = *dm.taZamest;
    if (!zamest.Active())
        throw ELocateEx(QStringLiteral("Nelze provést hledání nad zavřenou tabulkou (%1).").arg(zamest.Name));
    TSqlStatement read(*zamest.Database(), QStringLiteral("SELECT TydUvazHod, TydUvazDnu FROM %1 WHERE Prac = ?")
                                               .arg(GetSqlTableName(zamest)));
    read.bindAll({prac});
    if (!read.step())
        return 0;
    const double days = read.column(1).toDouble();
    return days > 0 ? read.column(0).toDouble() / days : 0;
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

namespace {
QString textOf(const QVariantMap &record, const char *field)
{
    return record.value(QLatin1String(field)).toString();
}

double numberOf(const QVariantMap &record, const char *field)
{
    return record.value(QLatin1String(field)).toDouble();
}
} // namespace

bool GetZamestJmeno(TdmM &dm, const QString &prac, TZamestJmeno &jmeno)
{
    QVariantMap card;
    const bool found = GetZamestInfo(dm, prac, card);
    jmeno = {textOf(card, "KrestniJmeno"), textOf(card, "Prijmeni"), textOf(card, "Titul"), textOf(card, "ZaPrijmenim")};
    return found;
}

bool GetZamestAdresa(TdmM &dm, const QString &prac, TZamestAdresa &adresa)
{
    QVariantMap card;
    const bool found = GetZamestInfo(dm, prac, card);
    adresa = {textOf(card, "Titul"), textOf(card, "KrestniJmeno"), textOf(card, "Prijmeni"), textOf(card, "ZaPrijmenim"),
              textOf(card, "Ulice"), textOf(card, "PSC"), textOf(card, "Misto")};
    return found;
}

bool GetZamestMzdoveUdaje(TdmM &dm, const QString &prac, TZamestMzdoveUdaje &udaje)
{
    QVariantMap card;
    const bool found = GetZamestInfo(dm, prac, card);
    udaje = {numberOf(card, "MesTarif"),
             numberOf(card, "HodTarif"),
             textOf(card, "Pojistovna"),
             textOf(card, "Odvod"),
             numberOf(card, "ZaklDanZv"),
             textOf(card, "ZdanitPrijemT"),
             numberOf(card, "ZdanitPrijem"),
             card.value(QStringLiteral("Prohlaseni")).toBool(),
             textOf(card, "Stredisko"),
             textOf(card, "Vykon"),
             textOf(card, "Zakazka"),
             numberOf(card, "Zaloha"),
             numberOf(card, "NaUcet")};
    return found;
}

bool GetPojistAdresa(TdmM &dm, const QString &pojistovna, TPojistAdresa &adresa)
{
    QVariantMap insurer;
    const bool found = GetPojistInfo(dm, pojistovna, insurer);
    adresa = {textOf(insurer, "Nazev"), textOf(insurer, "Ulice"), textOf(insurer, "PSC"), textOf(insurer, "Misto"),
              textOf(insurer, "Stat"),  textOf(insurer, "ICO"),   textOf(insurer, "DIC")};
    return found;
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
