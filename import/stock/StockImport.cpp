#include "import/stock/StockImport.h"

#include "import/ImportRoutines.h"
#include "import/vuvo/VuvoData.h"

#include "stock/DataModS.h"
#include "stock/defaults/StockDefaults.h"
#include "stock/inventory/Inventory.h"
#include "stock/operations/StockLookups.h"

#include "ledger/DocumentRowRules.h"

#include "data/CompanyContext.h"
#include "data/LegalLookups.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FileNames.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"
#include "platform/db/TUnitOfWork.h"

#include <QDateTime>
#include <QFileInfo>

#include <optional>

namespace {

QString importFileName(const TVuvoData &data)
{
    return QFileInfo(data.FileName()).fileName();
}

void requireFields(const TVuvoData &data, const QStringList &names)
{
    for (const QString &name : names)
        if (!data.FindField(name))
            throw EVuvoDataError(QStringLiteral("Nebyly nalezeny definice údajů pro %1").arg(importFileName(data)));
}

const TVuvoField &importField(const TVuvoData &data, const QString &name)
{
    return *data.FindField(name); // the routines ask only for fields they required or found
}

// One record in a unit of its own; a record that cannot be written is named with its reason.
bool writeImportRow(TDatabase &db, const QString &table, const TImportRow &row, const QString &zaznam,
                    TImportCounts &counts, TImportProtocol &protocol)
{
    try {
        // a part of the file's unit: a record that fails is undone alone
        TUnitOfWork unit(db, TUnitOfWork::Savepoint);
        InsertImportRow(db, table, row);
        unit.Commit();
        ++counts.Preneseno;
        return true;
    } catch (const Exception &e) {
        const QString line = QStringLiteral("Záznam %1 nebyl přenesen: %2").arg(zaznam, e.Message());
        counts.NotWritten(line);
        protocol << line;
        return false;
    }
}

void emptyImportTable(TDatabase &db, const QString &table)
{
    TUnitOfWork unit(db);
    db.ExecSQL(QStringLiteral("DELETE FROM %1").arg(table));
    unit.Commit();
}

// The record's own description in the protocol: its number in the file and its key.
QString importRecordName(const TVuvoData &data, const QString &key)
{
    return QStringLiteral("%1 (%2)").arg(data.RecNo() + 1).arg(key);
}

bool importProgress(const TVuvoData &data, const TImportProgress &progress, int step)
{
    const int position = data.RecNo() + 1;
    if (!progress || step <= 0 || position % step)
        return true;
    return progress(position, data.GetRecordCount(), data.FileName());
}

void refreshImportTable(TFTable *table)
{
    if (table && table->Active())
        table->Refresh();
}

// The rates of the VAT-rate list valid today, read once when a record first needs them.
class TImportVatRates
{
public:
    double Zakladni() { return rates().first; }
    double Snizena() { return rates().second; }

private:
    std::pair<double, double> rates()
    {
        if (!m_rates) {
            double z = 0, s = 0;
            const QDate today = QDate::currentDate();
            if (!GetSazbyDph(today, z, s))
                throw Exception(QStringLiteral("Seznam sazeb DPH nemá sazby platné ke dni %1.")
                                    .arg(today.toString(QStringLiteral("dd.MM.yyyy"))));
            m_rates = std::make_pair(z, s);
        }
        return *m_rates;
    }
    std::optional<std::pair<double, double>> m_rates;
};

// The opening-stock receipt of the quantities taken over into the cards of one warehouse (all cards when
// Sklad is empty): its header and items in one unit of work. The items are written as they are, without
// the item rules, so no movement is made here.
void openingStockReceipt(TdmS &dm, const QString &text, const QString &sklad, TImportProtocol &protocol)
{
    TDatabase &db = *dm.dbS();
    try {
        TUnitOfWork unit(db, TUnitOfWork::Savepoint);
        QString rada;
        if (GetRadaSkladovychOperaci(dm, QStringLiteral("N"), rada) == 0)
            throw Exception(QStringLiteral("Není zadána žádná řada skladových příjemek."));
        TNovaSklOperH hlavicka;
        hlavicka.Rada = rada;
        hlavicka.Text = text;
        hlavicka.Datum = QDate::currentDate();
        QString doklad, message;
        if (!CreateSklOperH(dm, hlavicka, doklad, message))
            throw Exception(message);
        const QString cislo = doklad.mid(rada.size());

        TTypPohybuInfo typ;
        if (FindTypPohybu(dm, true, true, false, typ) == 0) {
            TTypPohybuPSPR pspr;
            VytvorTypPohybuPSPR(dm, pspr);
            if (FindTypPohybu(dm, true, true, false, typ) == 0)
                throw Exception(QStringLiteral("Není zadán žádný typ pohybu počátečního stavu."));
        }

        TQuery q(&db);
        q.SetSQL(QStringLiteral("SELECT Sklad, PolozkaSkladu, TypPolozky, Nazev, Mnozstvi, Jednotka, SkladovaCena "
                                "FROM %1 WHERE Mnozstvi > 0%2 ORDER BY Sklad, PolozkaSkladu")
                     .arg(GetSqlTableName(*dm.taCenik), sklad.isEmpty() ? QString() : QStringLiteral(" AND Sklad = :sklad")));
        if (!sklad.isEmpty())
            q.ParamByName(QStringLiteral("sklad")) = sklad;
        q.Open();
        TdmLsys *lsys = dm.Company().Lsys();
        const QString items = GetSqlTableName(*dm.taSklOperP);
        for (; !q.Eof(); q.Next()) {
            const double mnozstvi = q.FieldByName(QStringLiteral("Mnozstvi"))->AsFloat();
            const double cena = q.FieldByName(QStringLiteral("SkladovaCena"))->AsFloat();
            const int klic = NextItemKey(db, *dm.taSklOperP, lsys);
            const int klicSkladP = NextItemKey(db, *dm.taSklOperP, lsys);
            InsertImportRow(db, items,
                            {{QStringLiteral("DoklSRada"), rada},
                             {QStringLiteral("DoklSCislo"), cislo},
                             {QStringLiteral("Klic"), klic},
                             {QStringLiteral("KlicSkladP"), klicSkladP},
                             {QStringLiteral("Sklad"), q.FieldByName(QStringLiteral("Sklad"))->AsString()},
                             {QStringLiteral("PolozkaSkladu"), q.FieldByName(QStringLiteral("PolozkaSkladu"))->AsString()},
                             {QStringLiteral("TypPolozky"), q.FieldByName(QStringLiteral("TypPolozky"))->AsString()},
                             {QStringLiteral("Text"), q.FieldByName(QStringLiteral("Nazev"))->AsString()},
                             {QStringLiteral("Mnozstvi"), mnozstvi},
                             {QStringLiteral("Jednotka"), q.FieldByName(QStringLiteral("Jednotka"))->AsString()},
                             {QStringLiteral("ZaklJednVJedn"), 1},
                             {QStringLiteral("JednCena"), cena},
                             {QStringLiteral("Pohyb"), typ.TypPohybu},
                             {QStringLiteral("NazevPohybu"), typ.Nazev},
                             {QStringLiteral("Prijem"), true},
                             {QStringLiteral("PocStav"), true},
                             {QStringLiteral("Prevod"), false},
                             {QStringLiteral("Inventura"), false},
                             {QStringLiteral("UcetMD"), typ.Ucet},
                             {QStringLiteral("Stornovano"), false},
                             {QStringLiteral("Uctovano"), false},
                             {QStringLiteral("Odepisovat"), true},
                             {QStringLiteral("Celkem"), cena * mnozstvi},
                             {QStringLiteral("AditMnozstvi"), mnozstvi},
                             {QStringLiteral("UID"), dm.Context().UserId()},
                             {QStringLiteral("Zmeneno"), QDateTime::currentDateTime()}});
        }
        q.Close();
        UlozSoucetInventury(dm, rada, cislo);
        unit.Commit();
    } catch (const Exception &e) {
        protocol << QStringLiteral("Došlo k chybě (%1) při převodu souboru %2, zkontrolujte převedená data")
                        .arg(e.Message(), QStringLiteral("SCENIK"));
    }
    refreshImportTable(dm.taSklOperH);
    refreshImportTable(dm.taSklOperP);
}

// The fields a card taken over from old data starts with.
TImportRow importedCardDefaults(TdmS &dm)
{
    TImportRow row{{QStringLiteral("GenerovatPohyb"), true},
                   {QStringLiteral("AktualizacePC"), false},
                   {QStringLiteral("AktualizaceNC"), false},
                   {QStringLiteral("AktualizaceDC"), false},
                   {QStringLiteral("AktualDodav"), false},
                   {QStringLiteral("Prepocet"), false},
                   {QStringLiteral("DatPosProdeje"), QVariant()},
                   {QStringLiteral("DatPosNakupu"), QVariant()},
                   {QStringLiteral("DatPosPohybu"), QVariant()},
                   {QStringLiteral("Ucet"), QVariant()},
                   {QStringLiteral("UID"), dm.Context().UserId()},
                   {QStringLiteral("Zmeneno"), QDateTime::currentDateTime()}};
    for (const char *zero : {"MaxMnozstvi", "PosProdCena", "PosNakcena", "Rezervace", "Objednano", "Blokace"})
        row.append({QLatin1String(zero), 0.0});
    return row;
}

struct TVexoClen
{
    const char *protokol, *sklad, *typPolozky, *pocatecniStav;
    bool vyprazdnit;
};

TVexoClen vexoClen(TVexoSoubor soubor)
{
    switch (soubor) {
    case TVexoSoubor::Zbozi:
        return {"Import zboží", "00001", "Z", "Počáteční stav zboží", true};
    case TVexoSoubor::Material:
        return {"Import materiálu", "00002", "M", "Počáteční stav materiálu", false};
    case TVexoSoubor::Vyrobky:
        break;
    }
    return {"Import výrobků", "00003", "V", "Počáteční stav výrobků", false};
}

QString withoutLeadingZeros(QString text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == u'0')
        ++i;
    return text.mid(i);
}

} // namespace

bool ImportVexoCenik(TdmS &dm, TVuvoData &data, TVexoSoubor soubor, const TImportProgress &progress, int step,
                     TImportCounts &counts, TImportProtocol &protocol)
{
    if (!data.Active() || data.GetRecordCount() == 0)
        return false;
    const TVexoClen clen = vexoClen(soubor);
    requireFields(data, {QStringLiteral("Cislo"), QStringLiteral("Nazev"), QStringLiteral("Klasifikace"),
                         QStringLiteral("NakCena"), QStringLiteral("ProdCena"), QStringLiteral("MinMnoz"),
                         QStringLiteral("Jednotka"), QStringLiteral("Mnozstvi"), QStringLiteral("JednCena")});
    const TVuvoField *sazbaDph = data.FindField(QStringLiteral("SazbaDPH"));
    const TVuvoField *kodDph = data.FindField(QStringLiteral("KodDPH"));
    const auto f = [&data](const char *name) -> const TVuvoField & { return importField(data, QLatin1String(name)); };
    TDatabase &db = *dm.dbS();
    const QString cenik = GetSqlTableName(*dm.taCenik);

    protocol << QString::fromUtf8(clen.protokol);
    if (clen.vyprazdnit)
        emptyImportTable(db, cenik);
    TImportVatRates sazby;
    bool pocatecniStav = false, worked = true;
    for (data.First(); !data.Eof(); data.Next()) {
        const QString polozka = withoutLeadingZeros(f("Cislo").AsTrimString());
        try {
            TImportRow row = importedCardDefaults(dm);
            row.append({{QStringLiteral("Sklad"), QString::fromLatin1(clen.sklad)},
                        {QStringLiteral("TypPolozky"), QString::fromLatin1(clen.typPolozky)},
                        {QStringLiteral("PolozkaSkladu"), polozka},
                        {QStringLiteral("Nazev"), f("Nazev").AsTrimString()},
                        {QStringLiteral("Skupina"), f("Klasifikace").AsTrimString()},
                        {QStringLiteral("NakupniCena"), f("NakCena").AsFloat()},
                        {QStringLiteral("ProdejniCena"), f("ProdCena").AsFloat()},
                        {QStringLiteral("Jednotka"), f("Jednotka").AsTrimString()},
                        {QStringLiteral("MinMnozstvi"), f("MinMnoz").AsFloat()},
                        {QStringLiteral("PocetMistZ"), -2},
                        {QStringLiteral("PocetMistMC"), -1},
                        {QStringLiteral("ZaokrNahoruZ"), false},
                        {QStringLiteral("ZaokrNahoruMC"), true},
                        {QStringLiteral("MC"), 0.0}});
            for (const char *zero : {"MarzeD1", "MarzeD2", "MarzeD3", "MarzeD4", "CenaD1", "CenaD2", "CenaD3", "CenaD4"})
                row.append({QLatin1String(zero), 0.0});
            double prodejni = 0, nakupni = 0;
            if (sazbaDph)
                prodejni = nakupni = sazbaDph->AsFloat();
            if (kodDph) {
                const QString kod = kodDph->AsTrimString();
                if (kod == u"Z")
                    nakupni = sazby.Zakladni();
                else if (kod == u"S")
                    nakupni = sazby.Snizena();
                else
                    prodejni = 0;
            }
            row.append({{QStringLiteral("ESazbaDPHp"), prodejni}, {QStringLiteral("ESazbaDPHn"), nakupni}});
            const double mnozstvi = f("Mnozstvi").AsFloat();
            const bool skladem = mnozstvi > 0;
            row.append({{QStringLiteral("Mnozstvi"), skladem ? mnozstvi : 0.0},
                        {QStringLiteral("SkladovaCena"), skladem ? f("JednCena").AsFloat() : 0.0}});
            if (writeImportRow(db, cenik, row, importRecordName(data, polozka), counts, protocol) && skladem)
                pocatecniStav = true;
        } catch (const Exception &e) { // a value the record's bytes do not give
            const QString line =
                QStringLiteral("Záznam %1 nebyl přenesen: %2").arg(importRecordName(data, polozka), e.Message());
            counts.NotWritten(line);
            protocol << line;
        }
        if (!importProgress(data, progress, step)) {
            worked = false;
            break;
        }
    }
    refreshImportTable(dm.taCenik);
    if (!worked)
        return false;
    protocol << FormatImportCounts(counts);
    if (pocatecniStav)
        openingStockReceipt(dm, QString::fromUtf8(clen.pocatecniStav),
                            clen.vyprazdnit ? QString() : QString::fromLatin1(clen.sklad), protocol);
    return true;
}

namespace {

// The frame of the old code lists: the table emptied, one row per record, the counts at the end.
bool importCodeList(TdmS &dm, TVuvoData &data, TFTable *table, const char *protokol, const QStringList &required,
                    const std::function<TImportRow(QString &key)> &row, const TImportProgress &progress, int step,
                    TImportCounts &counts, TImportProtocol &protocol)
{
    if (!data.Active())
        return false;
    requireFields(data, required);
    TDatabase &db = *dm.dbS();
    const QString name = GetSqlTableName(*table);
    protocol << QString::fromUtf8(protokol);
    emptyImportTable(db, name);
    bool worked = true;
    for (data.First(); !data.Eof(); data.Next()) {
        QString key;
        try {
            TImportRow values = row(key);
            values.append({{QStringLiteral("UID"), dm.Context().UserId()},
                           {QStringLiteral("Zmeneno"), QDateTime::currentDateTime()}});
            writeImportRow(db, name, values, importRecordName(data, key), counts, protocol);
        } catch (const Exception &e) {
            const QString line =
                QStringLiteral("Záznam %1 nebyl přenesen: %2").arg(importRecordName(data, key), e.Message());
            counts.NotWritten(line);
            protocol << line;
        }
        if (!importProgress(data, progress, step)) {
            worked = false;
            break;
        }
    }
    refreshImportTable(table);
    if (worked)
        protocol << FormatImportCounts(counts);
    return worked;
}

} // namespace

bool ImportCiselnikSkladu(TdmS &dm, TVuvoData &data, const TImportProgress &progress, int step,
                          TImportCounts &counts, TImportProtocol &protocol)
{
    return importCodeList(
        dm, data, dm.taSklady, "Číselník skladů", {QStringLiteral("Sklad"), QStringLiteral("Název")},
        [&data](QString &key) {
            key = importField(data, QStringLiteral("Sklad")).AsTrimString();
            return TImportRow{{QStringLiteral("Sklad"), key},
                              {QStringLiteral("Nazev"), importField(data, QStringLiteral("Název")).AsTrimString()}};
        },
        progress, step, counts, protocol);
}

bool ImportCiselnikPohybu(TdmS &dm, TVuvoData &data, int verzeKatalogu, const TImportProgress &progress, int step,
                          TImportCounts &counts, TImportProtocol &protocol)
{
    const QString ucetDal = verzeKatalogu >= 10 ? QStringLiteral("ÚčetD") : QStringLiteral("ÚčetDal");
    return importCodeList(
        dm, data, dm.taTypyPoh, "Číselník pohybů",
        {QStringLiteral("Pohyb"), QStringLiteral("Název"), QStringLiteral("Příjem"), QStringLiteral("Převod"),
         QStringLiteral("ÚčetMD"), ucetDal},
        [&data, &ucetDal](QString &key) {
            key = importField(data, QStringLiteral("Pohyb")).AsTrimString();
            const bool prijem = importField(data, QStringLiteral("Příjem")).AsBoolean();
            const TVuvoField *pocStav = data.FindField(QStringLiteral("Počáteční_Stav"));
            if (!pocStav)
                pocStav = data.FindField(QStringLiteral("Poč_Stav"));
            return TImportRow{
                {QStringLiteral("TypPohybu"), key},
                {QStringLiteral("Nazev"), importField(data, QStringLiteral("Název")).AsTrimString()},
                {QStringLiteral("Prijem"), prijem},
                {QStringLiteral("Prevod"), importField(data, QStringLiteral("Převod")).AsBoolean()},
                {QStringLiteral("Ucet"), importField(data, prijem ? QStringLiteral("ÚčetMD") : ucetDal).AsTrimString()},
                {QStringLiteral("PocStav"), pocStav && pocStav->AsBoolean()}};
        },
        progress, step, counts, protocol);
}

namespace {

// The names of the price-list fields that changed with the data version 7: before, from.
struct TCenikPole
{
    const char *pred7, *od7;
};
const TCenikPole kCenikPole[] = {
    {"Klasifikace", "Klasif"},         {"Nákupní_Cena", "NákupCena"},    {"Prodejní_Cena", "ProCena"},
    {"Skladová_Cena", "SkladCena"},    {"Cena_Na_Pokladně", "CenaNa_Pok"}, {"ZaokrCeny_Pokl", "ZaoCenPokl"},
    {"ZaokrPokl_Nahoru", "ZaoUp_Pokl"}, {"ZaokrCeny_Prod", "ZaoCenProd"}, {"ZaokrProd_Nahoru", "ZaoUp_Prod"},
    {"Minimální_Množ", "MinimMnož"},
};

class TCenikFields
{
public:
    TCenikFields(const TVuvoData &data, int verzeDat)
        : m_data(data)
        , m_od7(verzeDat >= 7)
    {
    }
    // A field by its name before version 7.
    const TVuvoField &byVersion(const char *pred7) const
    {
        for (const TCenikPole &p : kCenikPole)
            if (qstrcmp(p.pred7, pred7) == 0)
                return importField(m_data, QString::fromUtf8(m_od7 ? p.od7 : p.pred7));
        return importField(m_data, QString::fromUtf8(pred7));
    }
    QStringList required() const
    {
        QStringList names;
        for (const TCenikPole &p : kCenikPole)
            names << QString::fromUtf8(m_od7 ? p.od7 : p.pred7);
        if (!m_od7)
            for (int i = 1; i <= 4; ++i)
                names << QStringLiteral("Prodejní_CenaD%1").arg(i);
        return names;
    }

private:
    const TVuvoData &m_data;
    bool m_od7;
};

QStringList warehousesOf(TdmS &dm)
{
    QStringList sklady;
    TQuery q(dm.dbS());
    q.SetSQL(QStringLiteral("SELECT Sklad FROM %1 ORDER BY Sklad").arg(GetSqlTableName(*dm.taSklady)));
    q.Open();
    for (; !q.Eof(); q.Next())
        sklady << q.FieldByName(QStringLiteral("Sklad"))->AsString();
    return sklady;
}

} // namespace

bool ImportCeniku(TdmS &dm, TVuvoData &data, int verzeKatalogu, int verzeDat, const QString &staraData,
                  const TImportProgress &progress, int step, TImportCounts &counts, TImportProtocol &protocol)
{
    const QString carovyKod = verzeKatalogu >= 9 ? QStringLiteral("ČárovýKód") : QStringLiteral("Čárový_kód");
    const bool verze13 = verzeKatalogu == 13;
    const TCenikFields pole(data, verzeDat);
    QStringList required{QStringLiteral("Číslo"),    carovyKod,
                         QStringLiteral("Název"),    QStringLiteral("Jednotka"),
                         QStringLiteral("SazbaDPH"), QStringLiteral("Typ_Zásoby"),
                         QStringLiteral("Dodavatel"), QStringLiteral("Množství")};
    if (verze13)
        required << QStringLiteral("ZárukaMěs") << QStringLiteral("JednHmot");
    requireFields(data, required + pole.required());

    TDatabase &db = *dm.dbS();
    const QString cenik = GetSqlTableName(*dm.taCenik);
    const QStringList sklady = warehousesOf(dm);
    protocol << QStringLiteral("Ceníky");
    TImportVatRates sazby;
    bool worked = true;
    int position = 0;
    for (const QString &sklad : sklady) {
        ++position;
        const QString path = PathInsideFolder(staraData, QStringLiteral("S%1/SCENIK.000").arg(sklad.trimmed()));
        if (path.isEmpty()) {
            counts.NotWritten(QStringLiteral("Ceník skladu %1 nebyl přenesen: jeho cesta vede mimo složku dat.").arg(sklad));
            protocol << counts.Neprenesene.back();
        } else if (QFileInfo::exists(path)) {
            data.SetFileName(path);
            data.SetActive(true);
            if (!data.Active()) {
                counts.NotWritten(QStringLiteral("Soubor %1 nelze přečíst.").arg(path));
                protocol << counts.Neprenesene.back();
            } else {
                bool pocatecniStav = false;
                for (; !data.Eof(); data.Next()) {
                    const QString polozka = importField(data, QStringLiteral("Číslo")).AsTrimString();
                    try {
                        const auto f = [&data](const QString &name) -> const TVuvoField & { return importField(data, name); };
                        TImportRow row = importedCardDefaults(dm);
                        const double mnozstvi = std::max(0.0, f(QStringLiteral("Množství")).AsFloat());
                        const QString textDph = f(QStringLiteral("SazbaDPH")).AsTrimString();
                        const double dph = textDph == u"22" || textDph == u"19" ? sazby.Zakladni()
                                           : textDph == u"5"                    ? sazby.Snizena()
                                                                                : 0.0;
                        row.append({{QStringLiteral("Sklad"), sklad},
                                    {QStringLiteral("PolozkaSkladu"), polozka},
                                    {QStringLiteral("Nazev"), f(QStringLiteral("Název")).AsTrimString()},
                                    {QStringLiteral("Jednotka"), f(QStringLiteral("Jednotka")).AsTrimString()},
                                    {QStringLiteral("CarovyKod"), f(carovyKod).AsTrimString()},
                                    {QStringLiteral("TypPolozky"), f(QStringLiteral("Typ_Zásoby")).AsTrimString()},
                                    {QStringLiteral("Dodavatel"), f(QStringLiteral("Dodavatel")).AsTrimString()},
                                    {QStringLiteral("ESazbaDPHn"), dph},
                                    {QStringLiteral("ESazbaDPHp"), dph},
                                    {QStringLiteral("Mnozstvi"), mnozstvi},
                                    {QStringLiteral("Skupina"), pole.byVersion("Klasifikace").AsTrimString()},
                                    {QStringLiteral("NakupniCena"), pole.byVersion("Nákupní_Cena").AsFloat()},
                                    {QStringLiteral("ProdejniCena"), pole.byVersion("Prodejní_Cena").AsFloat()},
                                    {QStringLiteral("MinMnozstvi"), pole.byVersion("Minimální_Množ").AsFloat()},
                                    {QStringLiteral("MC"), pole.byVersion("Cena_Na_Pokladně").AsFloat()},
                                    {QStringLiteral("PocetMistZ"), -pole.byVersion("ZaokrCeny_Prod").AsInteger()},
                                    {QStringLiteral("PocetMistMC"), -pole.byVersion("ZaokrCeny_Pokl").AsInteger()},
                                    {QStringLiteral("ZaokrNahoruZ"), pole.byVersion("ZaokrProd_Nahoru").AsBoolean()},
                                    {QStringLiteral("ZaokrNahoruMC"), pole.byVersion("ZaokrPokl_Nahoru").AsBoolean()},
                                    {QStringLiteral("SkladovaCena"),
                                     mnozstvi > 0 ? pole.byVersion("Skladová_Cena").AsFloat() : 0.0}});
                        if (verze13) {
                            row.append({{QStringLiteral("ZarukaProdej"), f(QStringLiteral("ZárukaMěs")).AsTrimString()},
                                        {QStringLiteral("HmotnostKg"), f(QStringLiteral("JednHmot")).AsFloat()}});
                        }
                        // the supplier's number: of catalogue 13 and of data version 7 alike, one field
                        if (verze13 || verzeDat >= 7)
                            if (const TVuvoField *dodCislo = data.FindField(QStringLiteral("Dod_Číslo")))
                                row.append({QStringLiteral("ObjednCislo"), dodCislo->AsTrimString()});
                        if (verzeDat >= 7) {
                            QList<const TVuvoField *> ceny;
                            for (int i = 1; i <= 4; ++i)
                                if (const TVuvoField *c = data.FindField(QStringLiteral("Prodejní_CenaD%1").arg(i)))
                                    ceny << c;
                            if (ceny.size() == 4)
                                for (int i = 0; i < 4; ++i)
                                    row.append({QStringLiteral("CenaD%1").arg(i + 1), ceny.at(i)->AsFloat()});
                        }
                        if (writeImportRow(db, cenik, row, importRecordName(data, sklad + QLatin1Char('/') + polozka),
                                           counts, protocol) &&
                            mnozstvi > 0)
                            pocatecniStav = true;
                    } catch (const Exception &e) {
                        const QString line = QStringLiteral("Záznam %1 nebyl přenesen: %2")
                                                 .arg(importRecordName(data, sklad + QLatin1Char('/') + polozka), e.Message());
                        counts.NotWritten(line);
                        protocol << line;
                    }
                }
                data.SetActive(false);
                if (pocatecniStav)
                    openingStockReceipt(dm, QStringLiteral("Počáteční stav zboží"), sklad, protocol);
            }
        }
        if (progress && step > 0 && position % step == 0 && !progress(position, static_cast<int>(sklady.size()), path)) {
            worked = false;
            break;
        }
    }
    refreshImportTable(dm.taCenik);
    if (worked)
        protocol << FormatImportCounts(counts);
    return worked;
}
