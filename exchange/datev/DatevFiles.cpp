#include "exchange/datev/DatevFiles.h"

#include "lib/util/ExIniFile.h"
#include "platform/sys/Cp1250Codec.h"
#include "platform/sys/Exception.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <cmath>

QString DatevAccount(const QString &ucet)
{
    return QString(ucet + QStringLiteral("000")).left(6);
}

QString DatevText(const QString &text)
{
    QString clean = text;
    for (QChar &c : clean)
        if (c == u';' || c == u'\r' || c == u'\n')
            c = u' ';
    return clean;
}

namespace {

QString datevAmount(double celkem)
{
    return QString::number(std::llround(celkem * 100));
}

QByteArray datevLines(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += ToCp1250(line) + "\r\n";
    return bytes;
}

QString datevNazev(const TDatevData &data, const QString &ucet)
{
    for (const TDatevAccount &account : data.Accounts)
        if (account.Ucet == ucet)
            return account.Nazev;
    return {};
}

void datevWriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() ||
        !file.flush())
        throw Exception(QStringLiteral("Soubor %1 nelze zapsat: %2").arg(QDir::toNativeSeparators(path),
                                                                         file.errorString()));
}

} // namespace

QStringList DatevNonNumericAccounts(const TDatevData &data)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    QStringList accounts;
    for (const TDatevAccount &account : data.Accounts)
        if (!digits.match(account.Ucet).hasMatch())
            accounts << account.Ucet;
    return accounts;
}

QStringList DatevMergedAccounts(const TDatevData &data)
{
    QStringList order;
    QHash<QString, QStringList> byForm;
    const auto note = [&](const QString &ucet) {
        if (ucet.isEmpty())
            return;
        const QString form = DatevAccount(ucet);
        QStringList &accounts = byForm[form];
        if (accounts.isEmpty())
            order << form;
        if (!accounts.contains(ucet))
            accounts << ucet;
    };
    for (const TDatevAccount &account : data.Accounts)
        note(account.Ucet);
    for (const TDatevLine &line : data.Lines) {
        note(line.UcetMD);
        note(line.UcetD);
    }
    QStringList merged;
    for (const QString &form : order)
        if (byForm.value(form).size() > 1)
            merged << QStringLiteral("%1 → %2").arg(byForm.value(form).join(QStringLiteral(", ")), form);
    return merged;
}

QByteArray DatevAccountsFile(const TDatevData &data)
{
    QStringList lines;
    for (const TDatevAccount &account : data.Accounts)
        lines << DatevAccount(account.Ucet) + u';' + DatevText(account.Nazev);
    return datevLines(lines);
}

QByteArray DatevOpeningFile(const TDatevData &data)
{
    QStringList lines;
    for (const TDatevLine &line : data.Lines) {
        const QString amount = datevAmount(line.Celkem);
        if (line.UcetMD != data.OpeningAccount && line.UcetD == data.OpeningAccount)
            lines << QStringList{DatevAccount(line.UcetMD), DatevText(datevNazev(data, line.UcetMD)), amount,
                                 QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}
                         .join(u';');
        else if (line.UcetMD == data.OpeningAccount)
            lines << QStringList{DatevAccount(line.UcetD), DatevText(datevNazev(data, line.UcetD)),
                                 QStringLiteral("0"), amount, QStringLiteral("0"), QStringLiteral("0")}
                         .join(u';');
    }
    return datevLines(lines);
}

QByteArray DatevJournalFile(const TDatevData &data)
{
    QStringList lines;
    for (const TDatevLine &line : data.Lines) {
        if (line.UcetMD == data.OpeningAccount || line.UcetD == data.OpeningAccount)
            continue;
        QStringList fields;
        fields << datevAmount(line.Celkem) << QStringLiteral("M") << QString() << DatevAccount(line.UcetD)
               << DatevText(line.DoklCislo) << QString::number(line.Poradi)
               << (line.KdyUcPripad.isValid() ? line.KdyUcPripad.toString(QStringLiteral("ddMM")) : QString())
               << DatevAccount(line.UcetMD) << QString() << QString() << QString() << QString()
               << DatevText(line.Text) << QString() << QString() << QString() << QString() << QString()
               << QString() << DatevText(line.Doklad) << DatevText(line.VarSym);
        lines << fields.join(u';') + u';';
    }
    return datevLines(lines);
}

void WriteDatevFiles(const TDatevData &data, const QString &folder)
{
    const QStringList merged = DatevMergedAccounts(data);
    if (!merged.isEmpty())
        throw Exception(QStringLiteral("Účty se ve formátu DATEV zkracují na šest znaků a tyto by splynuly: %1")
                            .arg(merged.join(QStringLiteral("; "))));
    const QDir dir(folder);
    if (!dir.exists())
        throw Exception(QStringLiteral("Adresář %1 neexistuje").arg(QDir::toNativeSeparators(folder)));

    {
        TExIniFile ini(dir.filePath(QStringLiteral("import.ini")));
        const TDatevCompany &c = data.Company;
        const QString info = QStringLiteral("INFO");
        ini.WriteString(info, QStringLiteral("Name"), c.Nazev);
        ini.WriteString(info, QStringLiteral("Adress1"), c.Ulice + u' ' + c.CisloPopisne);
        ini.WriteString(info, QStringLiteral("Adress2"), c.PSC + u' ' + c.Misto);
        ini.WriteString(info, QStringLiteral("Year"), QString::number(data.Year));
        ini.WriteString(info, QStringLiteral("ID"), data.Id);
        ini.WriteString(info, QStringLiteral("SH-ID"), QStringLiteral("MD"));
        ini.WriteString(info, QStringLiteral("ICO"), c.ICO);
        ini.WriteString(info, QStringLiteral("DIC"), c.DIC);
        const auto file = [&](const char *section, const char *dsn) {
            const QString s = QLatin1String(section);
            ini.WriteString(s, QStringLiteral("DSN"), QLatin1String(dsn));
            ini.WriteString(s, QStringLiteral("Delimiter"), QStringLiteral("59"));
            ini.WriteString(s, QStringLiteral("Description"), s + QStringLiteral("-DESC"));
        };
        file("FB-BW", "BWucveta.txt");
        file("FB-EB", "EBpocst.txt");
        file("FB-KB", "KBuctroz.txt");
        const auto columns = [&](const QString &section, const QList<std::pair<const char *, int>> &widths) {
            for (const auto &[name, width] : widths)
                ini.WriteString(section, QLatin1String(name), QString::number(width));
        };
        columns(QStringLiteral("FB-BW-DESC"),
                {{"Obrat", 12}, {"Strana-uctu", 1}, {"Ucetni-klic", 2}, {"Proti-ucet", data.WidthUcetD},
                 {"Doklad-1", 6}, {"Doklad-2", 6}, {"Datum", 4}, {"Ucet", 6}, {"Naklad-1", 4}, {"Naklad-2", 4},
                 {"Jednotka", 4}, {"Skonto", 10}, {"Text", data.WidthText}, {"EU-ID", 15}, {"Danova-sazba", 4},
                 {"Mena", data.WidthMena}, {"Castka-bazove-meny", 12}, {"Bazova-mena", 4}, {"Kurz", 11},
                 {"Cislo-dokladu", 17}, {"VS", 11}, {"Splatnost", 6}});
        columns(QStringLiteral("FB-EB-DESC"), {{"Ucet", 6},
                                               {"Text", data.WidthNazev},
                                               {"Pocatek-M", 12},
                                               {"Pocatek-D", 12},
                                               {"Obrat-M", 12},
                                               {"Obrat-D", 12}});
        columns(QStringLiteral("FB-KB-DESC"), {{"Ucet", 6}, {"Text", data.WidthNazev}});
        ini.UpdateFile();
    }
    datevWriteFile(dir.filePath(QStringLiteral("KBuctroz.txt")), DatevAccountsFile(data));
    datevWriteFile(dir.filePath(QStringLiteral("EBpocst.txt")), DatevOpeningFile(data));
    datevWriteFile(dir.filePath(QStringLiteral("BWucveta.txt")), DatevJournalFile(data));
}
