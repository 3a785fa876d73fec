/*
 * Fills one row of the company's payroll parameter table from the first record of two old settings
 * files. The two public functions just build a TVuvoConverter; reading and writing happen later,
 * when its Record callback runs. The callback pairs a list of target columns with a parallel list
 * of values and passes both to writeImportedParZpr, which creates the row if needed and updates
 * it. The two converters set different columns of that row, so neither overwrites the other's
 * values. Their callbacks keep references to the data module, the database and the period
 * variable, which must therefore outlive the converter.
 */
#include "import/vuvo/payroll/PayrollParamsImport.h"

#include "import/vuvo/LedgerCodeLists.h"
#include "import/vuvo/VuvoData.h"

#include "payroll/DataModM.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"

#include <QStringList>
#include <QVariantList>

#include <cmath>

namespace {

// The old program's date and time: days from 30 December 1899 with the time as the fraction.
QDateTime oldPeriodDateTime(const TVuvoField &field)
{
    // 86400000 is the number of milliseconds in a day, so 1.5 gives 129600000. Rounding matters
    // because a time fraction is seldom exact in binary, and cutting it off could lose a
    // millisecond.
    const qint64 ms = std::llround(field.AsFloat() * 86400000.0);
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0)).addMSecs(ms);
}

// Sets Columns of the first parameters row (by period) to Values; a company without the row gets one
// with its defaults first.
void writeImportedParZpr(TdmM &dm, TDatabase &company, const QStringList &columns, QVariantList values)
{
    const QString table = GetSqlTableName(*dm.taMParZpr);
    if (company.SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt() == 0)
        dm.EnsureOneMParZpr();
    // Both lookups use the same ordering, so year and month come from the same row and together
    // address it in the update below.
    const QVariant rok =
        company.SelectValue(QStringLiteral("SELECT Rok FROM %1 ORDER BY Rok, Mesic LIMIT 1").arg(table));
    const QVariant mesic =
        company.SelectValue(QStringLiteral("SELECT Mesic FROM %1 ORDER BY Rok, Mesic LIMIT 1").arg(table));
    QStringList sets;
    for (const QString &column : columns)
        sets << column + QStringLiteral(" = ?");
    // Placeholders are bound by position: one for each column, then the two of the WHERE clause.
    // Columns and values must therefore match in length and order. The list is passed by value, so
    // the caller's copy does not grow.
    values << rok << mesic;
    if (company.ExecSQL(QStringLiteral("UPDATE %1 SET %2 WHERE Rok = ? AND Mesic = ?").arg(table, sets.join(u',')),
                        values) != 1)
        throw Exception(QStringLiteral("Parametry zpracování mezd se nepodařilo uložit."));
}

} // namespace

TVuvoConverter MFirmaConverter(TdmM &dm, TDatabase &company, int version, QDateTime &mzOb)
{
    const QString obdobi = version < 8 ? QStringLiteral("MzdovéObdobí") : QStringLiteral("MzdovéObd");
    TVuvoConverter c;
    c.Caption = QStringLiteral("Import parametrů zpracování mezd");
    c.Required = {obdobi,
                  QStringLiteral("ZaokrPrům"),
                  QStringLiteral("DenVýplaty"),
                  QStringLiteral("Saldo_Mzdy"),
                  QStringLiteral("Saldo331"),
                  QStringLiteral("Saldo366"),
                  QStringLiteral("PrefDoklÚč"),
                  QStringLiteral("PrefDoklPZ"),
                  QStringLiteral("ZakPojZam")};
    c.FirstRecordOnly = true;
    c.Record = [&dm, &company, &mzOb, obdobi](TVuvoData &reader, QString &, QString &) {
        const QString den = VuvoSourceField(reader, QStringLiteral("DenVýplaty")).AsTrimString();
        bool whole = false;
        const int denVyplaty = den.toInt(&whole);
        // Empty text or a value such as "15.5" stops the record here, before the row is touched.
        if (!whole)
            throw Exception(QStringLiteral("'%1' není platné celé číslo").arg(den));
        const TVuvoField &period = VuvoSourceField(reader, obdobi);
        const auto flag = [&reader](const char *name) {
            return VuvoSourceField(reader, QString::fromUtf8(name)).AsBoolean();
        };
        // The sign of the rounding value is turned round on the way, so an old 2 is stored as -2.
        // MzOb is assigned only after this call, so a failed write leaves the caller's value
        // alone.
        writeImportedParZpr(dm, company,
                            {QStringLiteral("ZaokrPrumNahr"), QStringLiteral("DenVyplaty"),
                             QStringLiteral("UctovatZaPrac"), QStringLiteral("Saldo331"), QStringLiteral("Saldo366"),
                             QStringLiteral("DoklRadaU"), QStringLiteral("DoklRadaP")},
                            {-VuvoSourceField(reader, QStringLiteral("ZaokrPrům")).AsInteger(), denVyplaty,
                             flag("Saldo_Mzdy"), flag("Saldo331"), flag("Saldo366"),
                             VuvoTargetText(VuvoSourceField(reader, QStringLiteral("PrefDoklÚč")), 5),
                             VuvoTargetText(VuvoSourceField(reader, QStringLiteral("PrefDoklPZ")), 5)});
        // an old file without a period leaves the run's year as it was
        mzOb = period.IsNotEmpty() ? oldPeriodDateTime(period) : QDateTime();
        return TVuvoRecordOutcome{};
    };
    c.ShowErrors = false;
    return c;
}

TVuvoConverter MParConverter(TdmM &dm, TDatabase &company, int version)
{
    const QString hodin = version == 5 ? QStringLiteral("ÚvazekHodin") : QStringLiteral("ÚvazekHod");
    TVuvoConverter c;
    c.Caption = QStringLiteral("Import parametrů zpracování mezd, 2.část");
    c.Required = {QStringLiteral("ÚvazekDnů"), hodin,
                  QStringLiteral("Přesčas"),   QStringLiteral("Svátek"),
                  QStringLiteral("Prostředí"), QStringLiteral("Noc")};
    c.FirstRecordOnly = true;
    c.Record = [&dm, &company, hodin](TVuvoData &reader, QString &, QString &) {
        const auto number = [&reader](const QString &name) { return VuvoSourceField(reader, name).AsFloat(); };
        // ZaklDovol gets the fixed value 20.0 in third place, between the weekly hours and the
        // overtime value. A column added here needs its value at the same position.
        writeImportedParZpr(
            dm, company,
            {QStringLiteral("TydUvazDnu"), QStringLiteral("TydUvazHod"), QStringLiteral("ZaklDovol"),
             QStringLiteral("Prescas"), QStringLiteral("Svatek"), QStringLiteral("Prostredi"), QStringLiteral("Noc")},
            {number(QStringLiteral("ÚvazekDnů")), number(hodin), 20.0, number(QStringLiteral("Přesčas")),
             number(QStringLiteral("Svátek")), number(QStringLiteral("Prostředí")), number(QStringLiteral("Noc"))});
        return TVuvoRecordOutcome{};
    };
    c.ShowErrors = false;
    return c;
}
