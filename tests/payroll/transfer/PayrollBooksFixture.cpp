#include "PayrollBooksFixture.h"

#include "payroll/DataModM.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"

#include "data/CompanyContext.h"
#include "data/DataModG.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/sys/Exception.h"

#include <QDate>

TdmC &PayrollBooks::dmC()
{
    auto *dm = dynamic_cast<TdmC *>(dmM().Company().Module(TCompanyModule::C));
    if (!dm)
        throw Exception(QStringLiteral("the accounting module is not there"));
    return *dm;
}

TdmL &PayrollBooks::dmL()
{
    auto *dm = dynamic_cast<TdmL *>(dmM().Company().Module(TCompanyModule::L));
    if (!dm)
        throw Exception(QStringLiteral("the ledger module is not there"));
    return *dm;
}

void PayrollBooks::row(const QString &table, std::initializer_list<std::pair<const char *, QVariant>> values)
{
    QStringList columns, marks;
    QVariantList bound;
    for (const auto &[name, v] : values) {
        columns << QLatin1String(name);
        marks << QStringLiteral("?");
        bound << v;
    }
    dmM().dbS()->ExecSQL(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(u','), marks.join(u',')), bound);
}

QVariant PayrollBooks::value(const QString &sql, const QVariantList &params)
{
    return dmM().dbS()->SelectValue(sql, params);
}

QStringList PayrollBooks::rows(const QString &sql, const QVariantList &params)
{
    QStringList result;
    TSqlStatement st(*dmM().dbS(), sql);
    st.bindAll(params);
    while (st.step()) {
        QStringList one;
        for (int i = 0; i < st.columnCount(); ++i)
            one << st.column(i).toString();
        result << one.join(u'|');
    }
    return result;
}

void PayrollBooks::setUpBooks(TdmM &dm)
{
    for (const auto &[rada, agenda] : {std::pair{"MZP", "PZ"}, {"MZZ", "PZ"}, {"MZU", "ID"}, {"MZB", "B"}})
        row(QStringLiteral("LDOKLADY"), {{"Rada", QString::fromLatin1(rada)},
                                         {"Nazev", QString(QStringLiteral("Mzdy ") + QLatin1String(rada))},
                                         {"PristiCislo", QStringLiteral("0001")},
                                         {"Agenda", QString::fromLatin1(agenda)},
                                         {"Mena", QStringLiteral("CZK")}});
    for (const char *druh : {"MZZP", "MZSP", "MZDAN", "MZSD", "MZVYP", "MZHOT", "MZSRA", "MZDLU", "MZZAK", "MZHM"})
        row(QStringLiteral("LDRUHY"), {{"Druh", QString::fromLatin1(druh)}, {"Nazev", QString::fromLatin1(druh)}});
    for (const auto &[firma, nazev] : {std::pair{"VZP", "Všeobecná zdravotní pojišťovna"},
                                       {"ZPMV", "Zdravotní pojišťovna ministerstva vnitra"},
                                       {"OSSZ", "Okresní správa sociálního zabezpečení"},
                                       {"FU", "Finanční úřad"},
                                       {"EXEK", "Exekutorský úřad"},
                                       {"KOOP", "Kooperativa pojišťovna"}})
        row(QStringLiteral("LADRESY"), {{"Firma", QString::fromLatin1(firma)}, {"Nazev", QString::fromUtf8(nazev)}});
    row(QString::fromLatin1("MPOJIST"), {{"Pojistovna", QStringLiteral("VZP")},
                                         {"Nazev", QStringLiteral("VZP ČR")},
                                         {"Misto", QStringLiteral("Praha")},
                                         {"VarSym", QStringLiteral("111")},
                                         {"SpecSym", QStringLiteral("2006")},
                                         {"BaUcet", QStringLiteral("2000145399")},
                                         {"KodBanky", QStringLiteral("0800")},
                                         {"AU", QStringLiteral("111")}});
    row(QString::fromLatin1("MPOJIST"), {{"Pojistovna", QStringLiteral("ZPMV")},
                                         {"Nazev", QStringLiteral("ZP MV ČR")},
                                         {"Misto", QStringLiteral("Praha")},
                                         {"VarSym", QStringLiteral("211")},
                                         {"AU", QStringLiteral("211")}});
    const auto parUct = [](int id, const char *text, const char *druh, const char *firma, const char *varSym) {
        row(QStringLiteral("MPARUCT"), {{"ID", id},
                                        {"TypPar", 3},
                                        {"Text", QString::fromUtf8(text)},
                                        {"Druh", QString::fromLatin1(druh)},
                                        {"Firma", QString::fromLatin1(firma)},
                                        {"VarSym", QString::fromLatin1(varSym)}});
    };
    dm.dbS()->ExecSQL(QStringLiteral("DELETE FROM MPARUCT WHERE ID >= 3000 AND ID < 4000"));
    parUct(3000, "Zdravotní pojištění", "MZZP", "", "");
    parUct(3010, "Sociální pojištění", "MZSP", "OSSZ", "1234567");
    parUct(3020, "Záloha daně", "MZDAN", "FU", "");
    parUct(3030, "Srážková daň", "MZSD", "FU", "");
    parUct(3050, "srážka ze mzdy", "MZSRA", "", "");
    parUct(3060, "Mzda na účet", "MZVYP", "", "");
    parUct(3070, "Mzda v hotovosti", "MZHOT", "", "");
    parUct(3080, "Dluh zaměstnance", "MZDLU", "", "");
    parUct(3090, "Zákonné pojištění odpovědnosti", "MZZAK", "KOOP", "77");
    dm.dbS()->ExecSQL(QStringLiteral("UPDATE MPARUCT SET KonSym = ?, BaUcet = ?, KodBanky = ? WHERE ID = 3090"),
                      {QStringLiteral("0558"), QStringLiteral("19-2000145399"), QStringLiteral("0800")});
    dm.dbS()->ExecSQL(QStringLiteral("UPDATE MPARZPR SET DoklRadaP = ?, DoklRadaZ = ?, DoklRadaU = ?, DenVyplaty = ?"),
                      {QStringLiteral("MZP"), QStringLiteral("MZZ"), QStringLiteral("MZU"), 15});
    for (TFTable *t : {dm.taMParZpr, dm.taMParUct, dm.taPojist})
        t->Refresh();
    for (TFTable *t : {dmL().taDoklRady, dmL().taDruhy, dmL().taAdresy})
        t->Refresh();
}

void PayrollBooks::processYear(int year)
{
    dmM().dbS()->ExecSQL(QStringLiteral("UPDATE LFIRMA SET ZpracovavaneObdobiOd = ?, ZpracovavaneObdobiDo = ?"),
                         {QDate(year, 1, 1).toString(Qt::ISODate), QDate(year, 12, 31).toString(Qt::ISODate)});
    // what the company settings do when the period is changed there
    dmL().taFirma->Refresh();
    dmL().SetPeriod(QDate(year, 1, 1).startOfDay(), QDate(year, 12, 31).startOfDay());
    dmL().SetPeriodCheck(true);
}
