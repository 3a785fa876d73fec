/*
 * Makes Intrastat records from a document's stock items and guards the records entered by hand.
 * Generation reads the items joined with their cards, computes the amounts, then deletes and
 * inserts within one unit of work. TIntraRecordRules hangs its handlers on the records table for
 * calculated text, defaults and refusals. Generation inserts by SQL on the database, so those
 * handlers do not run for its records.
 */
#include "stock/intrastat/IntrastatRecords.h"

#include "stock/DataModS.h"

#include "ledger/DataModL.h"
#include "ledger/DoklRady.h"

#include "ledger/codelists/CalcFields.h"

#include "data/CompanyContext.h"
#include "data/CheckLists.h"
#include "data/DataModLsys.h"
#include "data/Nesrovnalosti.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/db/TUnitOfWork.h"
#include "lib/util/FSysUtils.h"
#include "platform/sys/Exception.h"

#include <vector>

// For 3 units of 10 base units, a coefficient of 0.5 and a mass of 2, the quantity is 10 * 0.5 * 3
// = 15 and the mass 10 * 0.5 * 2 * 3 = 30. With a coefficient of 0 the quantity is 0, but the mass
// counts per base unit: 10 * 1 * 2 * 3 = 60.
TIntraAmounts IntraAmounts(double mnozstvi, double zaklJednVJedn, double koefMJ, double vlHmMJ)
{
    TIntraAmounts amounts;
    amounts.MnozstviMJ = zaklJednVJedn * koefMJ * mnozstvi;
    amounts.VlHmotnost = zaklJednVJedn * (koefMJ == 0 ? 1 : koefMJ) * vlHmMJ * mnozstvi;
    return amounts;
}

// Tests only that a sign is present: a filled one passes whatever it holds. The goods code must
// equal a listed one in full, so a shorter or longer code is not caught. Both the save of a record
// and the period check rely on this test.
QString IntraStatZnakError(const QString &kodPol, const QString &statZnak)
{
    static const char *const codes[] = {"27101121", "27101125", "27101141", "27101190", "27101929", "27101941", "27101945",
                                        "27101949", "27101961", "27101963", "27101965", "27101969", "27101981", "27101983",
                                        "27101985", "27101987", "27101991", "27101993", "27101999", "27132000", "27150000",
                                        "29091900", "34031991", "34039910", "38249099"};
    if (!statZnak.isEmpty())
        return {};
    for (const char *code : codes)
        if (kodPol == QLatin1String(code))
            return QStringLiteral("Statistický znak musí být u zadaného druhu zboží vyplněn");
    return {};
}

namespace {

// The items table of the agenda and the column of an item's value.
std::pair<TFTable *, QString> intraItems(TdmS &dm, const QString &agenda)
{
    if (agenda == u"PF")
        return {dm.taPrijateFaktP, QStringLiteral("ZakladDPH")};
    if (agenda == u"VF")
        return {dm.taVydaneFaktP, QStringLiteral("ZakladDPH")};
    if (agenda == u"SO")
        return {dm.taSklOperP, QStringLiteral("Celkem")};
    // Raised while the items are being read, before the earlier records are deleted, so an unknown
    // agenda changes nothing.
    throw Exception(QStringLiteral("Neznámá agenda dokladu %1.").arg(agenda));
}

// Filled by position in intraLines: the texts come first and the numbers after them, so the order
// of the members must match the initializer there.
struct TIntraLine
{
    QString Sklad, Polozka, Text, StatZnak, KodPol, Popis;
    double Mnozstvi = 0, Hodnota = 0, VlHmMJ = 0, ZaklJednVJedn = 0, KoefMJ = 0;
};

// The inner join drops items whose warehouse and item have no card, while the left join keeps an
// item whose goods code is not in the code list, only without its description. Ordering by Klic
// makes the new records follow the order of the document's items.
std::vector<TIntraLine> intraLines(TdmS &dm, const QString &agenda, const QString &rada, const QString &cislo)
{
    const auto [items, hodnota] = intraItems(dm, agenda);
    TQuery q(dm.dbS());
    q.SetSQL(QStringLiteral("SELECT p.Sklad, p.PolozkaSkladu, p.Text, p.Mnozstvi, c.IntraStatZnak, p.%1 AS Hodnota, "
                            "c.IntraVlHmMJ, c.IntraKod, k.Popis, p.ZaklJednVJedn, c.IntraKoefMJ FROM %2 p "
                            "JOIN %3 c ON c.Sklad = p.Sklad AND c.PolozkaSkladu = p.PolozkaSkladu "
                            "LEFT JOIN %4 k ON k.KodKN = c.IntraKod "
                            "WHERE p.DoklSRada = :rada AND p.DoklSCislo = :cislo AND COALESCE(p.PolozkaSkladu, '') <> '' "
                            "ORDER BY p.Klic")
                 .arg(hodnota, GetSqlTableName(*items), GetSqlTableName(*dm.taCenik), GetSqlTableName(*dm.taKodyKN)));
    q.ParamByName(QStringLiteral("rada")) = rada;
    q.ParamByName(QStringLiteral("cislo")) = cislo;
    q.Open();
    std::vector<TIntraLine> lines;
    for (; !q.Eof(); q.Next()) {
        const auto s = [&q](int i) { return q.Fields(i)->AsString(); };
        const auto n = [&q](int i) { return q.Fields(i)->AsFloat(); };
        // The indexes follow the SELECT list, not the member order: 4 is the statistical sign, 7
        // the goods code and 8 its description, then 3 the quantity and 5 the value. A column
        // added in the middle of the query shifts them.
        lines.push_back({s(0), s(1), s(2), s(4), s(7), s(8), n(3), n(5), n(6), n(9), n(10)});
    }
    return lines;
}

} // namespace

// Whatever can be checked or read beforehand is done before the unit of work opens. A document
// without suitable items still loses its earlier records, and the result is then 0.
int RegenerateIntrastatRecords(TdmS &dm, const TIntraDocument &document, const TIntraDefaults &defaults)
{
    QString rada, cislo;
    SplitDoklad(dm.dmL(), document.Doklad, rada, cislo);
    TdmLsys *lsys = dm.Company().Lsys();
    // Each inserted record takes its key from this module, so a missing connection is reported
    // before anything is deleted.
    if (!lsys || !lsys->IsConnected())
        throw Exception(QStringLiteral("Systémová chyba KeyGenNext\nData nejsou připojena."));
    TFTable &records = *dm.taIntra;
    const QString table = GetSqlTableName(records);
    const std::vector<TIntraLine> lines = intraLines(dm, document.Agenda, rada, cislo);
    // Covers the delete and all the inserts; an exception before Commit leaves both undone.
    TUnitOfWork unit(*dm.dbS());
    // Matched by agenda as well, so a document with the same designation in another agenda keeps
    // its records.
    dm.dbS()->ExecSQL(QStringLiteral("DELETE FROM %1 WHERE Source = ? AND Doklad = ?").arg(table),
                      {document.Agenda, document.Doklad});
    // Of the 26 columns, IDPolozky and DruhObchodu are constants in the text, which leaves 24
    // placeholders. The argument list below must keep their order.
    const QString insert =
        QStringLiteral("INSERT INTO %1 (Klic, Source, DovozVyvoz, Datum, Doklad, DoklSRada, DoklSCislo, IDPolozky, Sklad, "
                       "PolozkaSkl, NazevPolSkl, KodPol, NazevZbozi, ZemePuvodu, ZemeOdPrij, KrajOdPrij, DruhObchodu, "
                       "Transakce, ZvlPohyb, DruhDopravy, DodPodminky, StatZnak, MnozstviMJ, VlHmotnost, HodnotaFakt, "
                       "HodnotaStat) VALUES (?, ?, ?, ?, ?, ?, ?, -1, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(table);
    for (const TIntraLine &line : lines) {
        const TIntraAmounts amounts = IntraAmounts(line.Mnozstvi, line.ZaklJednVJedn, line.KoefMJ, line.VlHmMJ);
        // The item's value is passed twice, so the statistical value starts equal to the invoiced
        // one. The direction is stored as 1 for an arrival and 2 for a dispatch.
        dm.dbS()->ExecSQL(insert, {lsys->KeyGenNext(records.TableName()), document.Agenda, document.Arrival ? 1 : 2,
                                   document.Datum, document.Doklad, rada, cislo, line.Sklad, line.Polozka, line.Text,
                                   line.KodPol, line.Popis, defaults.ZemePuvodu, defaults.ZemeOdPrij, defaults.KrajOdPrij,
                                   defaults.Transakce, defaults.ZvlPohyb, defaults.DruhDopravy, defaults.DodPodminky,
                                   line.StatZnak, amounts.MnozstviMJ, amounts.VlHmotnost, line.Hodnota, line.Hodnota});
    }
    unit.Commit();
    // Refreshed only while browsing, so that a record being edited in the window is not disturbed.
    if (records.Active() && records.State() == dsBrowse)
        records.Refresh();
    return int(lines.size());
}

// Any value other than 1 reads as a dispatch, 0 included.
QString IntraDirectionText(int dovozVyvoz)
{
    return dovozVyvoz == 1 ? QStringLiteral("Dovoz") : QStringLiteral("Vyvoz");
}

namespace {

const QString kIntraCaption = QStringLiteral("Seznam záznamů Intrastat");

} // namespace

// Three of the handlers capture this object, which is why the class cannot be copied and why it
// must exist for as long as the table can call them.
TIntraRecordRules::TIntraRecordRules(TdmS &dm)
    : m_dm(dm)
{
    TFTable &records = *dm.taIntra;
    // The calculated column has to be added before each open, so that it is there when
    // OnCalcFields fills it from DovozVyvoz.
    records.BeforeOpen = [](TDataSet &ds) {
        AddCalcFields(static_cast<TTable &>(ds), {{"CaDovoz", ftString, 5}});
    };
    records.OnCalcFields = [](TDataSet &ds) {
        ds.FieldByName(QStringLiteral("CaDovoz"))
            ->SetAsString(IntraDirectionText(ds.FieldByName(QStringLiteral("DovozVyvoz"))->AsInteger()));
    };
    records.OnNewRecord = [this](TDataSet &) { newRecord(); };
    records.BeforeInsert = [this](TDataSet &) { beforeInsert(); };
    records.BeforePost = [this](TDataSet &) { beforePost(); };
    records.AfterOpen = [&dm](TDataSet &ds) {
        // the labels the records window and its status line show
        static const char *const labels[][2] = {
            {"CaDovoz", "Směr"},
            {"Datum", "Datum"},
            {"Doklad", "Doklad"},
            {"Sklad", "Sklad"},
            {"PolozkaSkl", "Položka"},
            {"NazevPolSkl", "Název položky"},
            {"KodPol", "Kód zboží"},
            {"NazevZbozi", "Název zboží"},
            {"StatZnak", "Statistický znak"},
            {"ZemeOdPrij", "Stát odesl."},
            {"ZemePuvodu", "Stát původu/určení"},
            {"KrajOdPrij", "Kraj určení/původu"},
            {"Transakce", "Transakce"},
            {"DodPodminky", "Dodací podmínky"},
            {"DruhDopravy", "Druh dopravy"},
            {"ZvlPohyb", "Zvláštní pohyb"},
            {"VlHmotnost", "Vlastní hmotnost v kg"},
            {"MnozstviMJ", "Množství v doplňkové MJ"},
            {"HodnotaFakt", "Fakturovaná hodnota"},
            {"HodnotaStat", "Statistická hodnota"},
        };
        for (const auto &label : labels)
            if (TField *field = ds.FindField(QLatin1String(label[0])))
                field->SetDisplayLabel(QString::fromUtf8(label[1]));
        // Attached after the open, when the field exists. Each change of the designation then
        // rewrites the series and the number of the same row, so the three stay in step.
        ds.FieldByName(QStringLiteral("Doklad"))->OnChange = [&dm](TField &doklad) {
            if (!dm.IsConnected())
                return;
            TDataSet &row = *doklad.DataSet();
            SetRadaCisloFromDoklad(dm.dmL(), doklad, kIntraCaption, *row.FieldByName(QStringLiteral("DoklSRada")),
                                   *row.FieldByName(QStringLiteral("DoklSCislo")));
        };
    };
}

// The warehouse is filled in only when the count is exactly 1; with none or several the choice is
// left to the user. The key is set only while the system data are connected, and the direction
// only while the records window supplies it.
void TIntraRecordRules::newRecord()
{
    TFTable &records = *m_dm.taIntra;
    TDatabase &db = *m_dm.dbS();
    const QString sklady = GetSqlTableName(*m_dm.taSklady);
    if (db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(sklady)).toInt() == 1)
        records.FieldByName(QStringLiteral("Sklad"))
            ->SetAsString(db.SelectValue(QStringLiteral("SELECT Sklad FROM %1").arg(sklady)).toString());
    if (TdmLsys *lsys = m_dm.Company().Lsys(); lsys && lsys->IsConnected())
        records.FieldByName(QStringLiteral("Klic"))->SetAsInteger(lsys->KeyGenNext(records.TableName()));
    if (WindowDirection)
        records.FieldByName(QStringLiteral("DovozVyvoz"))->SetAsInteger(WindowDirection());
}

// Applies only while the records window has set WindowDirection; inserts made without the window
// pass unchecked.
void TIntraRecordRules::beforeInsert()
{
    if (!WindowDirection)
        return;
    m_dm.Company().RequireAppend(kEntityIntrastat);
    // Master fields on the table are taken as the sign that a direction has been chosen in the
    // window.
    if (!m_dm.taIntra->MasterFields().isEmpty())
        return;
    ShowErrorMsg(kIntraCaption,
                 QStringLiteral("Nový záznam nelze pořídit bez výběru typu dokladu. Vyberte nejprve dovoz/vývoz v obsahu. "
                                "(Přejděte do Obsahu klávesou Alt+B, vyberte dovoz/vývoz, stiskněte Enter a můžete "
                                "pořídit nový záznam.)"));
    Abort();
}

// Runs for each post through the table, with the window open or closed. The entry carries the
// StatZnak field along with the text, and Abort stops the post before the record is written.
void TIntraRecordRules::beforePost()
{
    TFTable &records = *m_dm.taIntra;
    TField *znak = records.FieldByName(QStringLiteral("StatZnak"));
    const QString error = IntraStatZnakError(records.FieldByName(QStringLiteral("KodPol"))->AsString(), znak->AsString());
    if (error.isEmpty())
        return;
    ShowNesrovnalostiList(kIntraCaption, {TCheckEntry{error, znak}});
    Abort();
}
