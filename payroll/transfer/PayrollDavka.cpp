#include "payroll/transfer/PayrollDavka.h"

#include "payroll/DataModM.h"

#include <QDate>

#include "data/ProgramFolders.h"
#include "lib/util/SqlTables.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"

void TDavkaMsgs::Add(const QString &text, const QString &firma, double castka, const QStringList &errors,
                     const QStringList &warnings)
{
    for (const QString &e : errors)
        Rows.push_back({text, firma, castka, QStringLiteral("E"), e});
    for (const QString &w : warnings)
        Rows.push_back({text, firma, castka, QStringLiteral("V"), w});
    Errors += int(errors.size());
    Warnings += int(warnings.size());
}

QString FormatParZnakMzdy(int rok, int mesic)
{
    return QString::number(mesic).rightJustified(2, u'0') + QString::number(rok).rightJustified(4, u'0');
}

QString AppendLowerSuffix(const QString &text, const QString &suffix)
{
    return suffix.isEmpty() ? text : text + QStringLiteral(" (") + suffix.toLower() + QStringLiteral(")");
}

QString GetSmerPlatbyOfRada(TdmM &dm, const QString &rada)
{
    const QString r = rada.trimmed();
    if (r.isEmpty())
        return {};
    const auto param = [&dm](const char *name) {
        return dm.taMParZpr->FieldByName(QLatin1String(name))->AsString().trimmed();
    };
    if (r == param("DoklRadaP"))
        return QStringLiteral("P");
    if (r == param("DoklRadaZ"))
        return QStringLiteral("V");
    return {};
}

void WriteMsgDavka(TDatabase &db, const TDavkaMsgs &msgs, const QString &folder)
{
    TFTable work(&db);
    work.SetDatabaseName(folder.isEmpty() ? GetRunWorkDir() : folder);
    work.SetTableName(QStringLiteral("MsgDavka"));
    work.ConfirmUsrPost = false;
    work.ConfirmUsrDelete = false;
    TFieldDefs &defs = work.FieldDefs();
    defs.Add(QStringLiteral("Text"), ftString, 40);
    // the partner's code, as wide as the internal documents keep it
    defs.Add(QStringLiteral("FirmaNazev"), ftString, 10);
    defs.Add(QStringLiteral("Castka"), ftFloat);
    defs.Add(QStringLiteral("TypChyby"), ftString, 2);
    defs.Add(QStringLiteral("Chyba"), ftString, 150);
    if (work.Exists())
        work.DeleteTable();
    work.CreateTable();
    work.Open();
    for (const TDavkaMsg &m : msgs.Rows) {
        work.Append();
        work.FieldByName(QStringLiteral("Text"))->SetAsString(m.Text);
        work.FieldByName(QStringLiteral("FirmaNazev"))->SetAsString(m.Firma);
        work.FieldByName(QStringLiteral("Castka"))->SetAsFloat(m.Castka);
        work.FieldByName(QStringLiteral("TypChyby"))->SetAsString(m.TypChyby);
        work.FieldByName(QStringLiteral("Chyba"))->SetAsString(m.Chyba);
        work.Post();
    }
    work.Close();
}

std::vector<QVariantMap> ReadPayrollRows(TDatabase &db, const QString &sql, const QVariantList &params)
{
    std::vector<QVariantMap> rows;
    TSqlStatement st(db, sql);
    st.bindAll(params);
    while (st.step()) {
        QVariantMap r;
        for (int i = 0; i < st.columnCount(); ++i)
            r.insert(st.columnName(i), st.column(i));
        rows.push_back(r);
    }
    return rows;
}

QString RowText(const QVariantMap &row, const char *name)
{
    return row.value(QLatin1String(name)).toString().trimmed();
}

double RowNumber(const QVariantMap &row, const char *name)
{
    return row.value(QLatin1String(name)).toDouble();
}

void AddDenVyplatyError(TdmM &dm, QStringList &list, int rok, int mesic)
{
    const int den = dm.taMParZpr->FieldByName(QStringLiteral("DenVyplaty"))->AsInteger();
    const QDate first(rok, mesic, 1);
    if (first.isValid() && (den < 1 || den > first.daysInMonth() || den > first.addMonths(1).daysInMonth()))
        list << QStringLiteral("Den výplaty (Nastavení firmy, záložka Zpracování mezd) není dnem měsíce ve "
                               "zpracovávaném nebo nasledujícím měsíci");
}

std::vector<QVariantMap> ReadMzdyObdobi(TdmM &dm, int rok, int mesic)
{
    return ReadPayrollRows(
        *dm.dbS(),
        QStringLiteral("SELECT * FROM %1 WHERE Rok = ? AND Mesic = ? ORDER BY Prac, Klic").arg(GetSqlTableName(*dm.taMzdy)),
        {rok, mesic});
}

QString MzdyMimoZpracovaneObdobi()
{
    return QStringLiteral("Vybrané mzdové období pro přenos do účetnictví není ve zpracovávaném období účetnictví.\n"
                          "Pokud chcete přenést měsíční mzdy do účetnictví, změňte v nastavení firmy zpracovávané "
                          "období");
}
