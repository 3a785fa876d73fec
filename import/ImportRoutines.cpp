#include "import/ImportRoutines.h"

#include "lib/util/ExIniFile.h"
#include "lib/util/FileNames.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"

#include <QStringList>
#include <QVariantList>

bool IsReceiptColumn(const QString &column)
{
    return (column >= u"09" && column <= u"11") || (column >= u"17" && column <= u"21") || column >= u"30";
}

bool IsExpenseColumn(const QString &column)
{
    return (column >= u"12" && column <= u"16") || (column >= u"22" && column <= u"29");
}

QString GetAccountPart(const QString &text)
{
    const qsizetype slash = text.indexOf(u'/');
    return slash < 0 ? QString() : text.left(slash);
}

QString GetBankCodePart(const QString &text)
{
    const qsizetype slash = text.indexOf(u'/');
    if (slash < 0)
        return {};
    QString code = text.mid(slash + 1, 4);
    while (code.endsWith(u' '))
        code.chop(1);
    return code.size() < 4 ? QString() : text.mid(slash + 1, 4);
}

void EmptyImportTable(TDatabase &database, const QString &table)
{
    database.ExecSQL(QStringLiteral("DELETE FROM %1").arg(table));
}

void InsertImportRow(TDatabase &database, const QString &table, const TImportRow &row)
{
    QStringList columns, marks;
    QVariantList params;
    for (const auto &[column, value] : row) {
        columns << column;
        marks << QStringLiteral("?");
        params << value;
    }
    database.ExecSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                     params);
}

QString PadZeros4(const QString &text)
{
    return text.size() > 3 ? text : text.rightJustified(4, u'0');
}

bool IsSaldoAccount(TDatabase &database, const QString &rozvrh, const QString &account)
{
    const QString typ =
        database.SelectValue(QStringLiteral("SELECT TypUctu FROM %1 WHERE Ucet = ?").arg(rozvrh), {account}).toString();
    return typ.startsWith(u'A') || typ.startsWith(u'P') || typ.startsWith(u'R');
}

QString GetDruhSmerPlatby(TDatabase &database, const QString &druhy, const QString &rozvrh, const QString &druh)
{
    TQuery q(&database);
    q.SetSQL(QStringLiteral("SELECT SmerPlatby, UcetMD, UcetD FROM %1 WHERE Druh = :druh").arg(druhy));
    q.ParamByName(QStringLiteral("druh")) = druh.trimmed();
    q.Open();
    if (q.Eof())
        return {};
    const QString own = q.FieldByName(QStringLiteral("SmerPlatby"))->AsString().trimmed();
    const QString ucetMD = q.FieldByName(QStringLiteral("UcetMD"))->AsString();
    const QString ucetD = q.FieldByName(QStringLiteral("UcetD"))->AsString();
    q.Close();
    if (!own.isEmpty())
        return own;
    if (IsSaldoAccount(database, rozvrh, ucetMD))
        return QStringLiteral("P");
    if (IsSaldoAccount(database, rozvrh, ucetD))
        return QStringLiteral("V");
    return {};
}

bool IsAllDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

void ReadSymbolPrefixes(const QString &utilsFolder, QString &prefVS, QString &prefKS)
{
    const TExIniFile ini(AddBackslash(utilsFolder) + QStringLiteral("PREFIXES.INI"));
    prefVS = ini.ReadString(QStringLiteral("PREFIXES"), QStringLiteral("PrefVS"), QString());
    prefKS = ini.ReadString(QStringLiteral("PREFIXES"), QStringLiteral("PrefKS"), QString());
    if (prefVS.isEmpty())
        prefVS = QStringLiteral("v");
    if (prefKS.isEmpty())
        prefKS = QStringLiteral("k");
}

void SetFloatIfNotZero(TField &field, double test, double value)
{
    if (test != 0)
        field.SetAsFloat(value);
}
