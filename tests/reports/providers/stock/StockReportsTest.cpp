/*
 * Checks the shipped stock, order, label and inventory reports against a small fixed stock that is
 * written into the company before a report is prepared. The usual path is writeStock(), then
 * prepareStock(), which returns the report and fills a TPreparedRun, then a comparison of the data
 * sets dsAux and dsAuxDetail, read as text rows, with the expected rows or a golden text. The data
 * is read before EndPrepare(), which a scope guard calls when the scope ends. The answer to a
 * label question and the warehouse or series chosen in a window have to be set up before the
 * preparation, because the run takes them up.
 */
#include "tests/reports/providers/LedgerCompany.h"

#include "ledger/DataModL.h"
#include "ledger/forms/TfmCDoklad.h"
#include "lib/controls/FSpinEdit.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TDatabase.h"
#include "reports/framework/ProgramReportEnvironment.h"
#include "reports/providers/RegisterReportQuestions.h"
#include "reports/providers/ReportQuestions.h"
#include "reports/providers/TfmAskInteger.h"
#include "stock/DataModS.h"
#include "stock/SklParPickers.h"
#include "stock/forms/StockForms.h"
#include "stock/forms/TfmSCenik.h"
#include "stock/forms/TfmSPohyb.h"
#include "stock/forms/WarehouseNavigator.h"
#include "stock/yearend/StockState.h"
#include "tests/reports/providers/ProviderTestSupport.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/WhenShown.h"

#include <QPushButton>
#include <QScopeGuard>

namespace {

// Splits at single spaces and keeps empty parts, so two spaces in a row would ask for a field with
// an empty name. The names are plain ASCII, hence fromLatin1.
QStringList stockFields(const char *list)
{
    return QString::fromLatin1(list).split(u' ');
}

// A bakery's stock: the warehouses HL (main) and VD (dispatch); flour received into HL in February and
// April, partly issued and partly transferred to VD in March, sugar received in March and reserved for an
// open order, yeast with a card but no movement; three orders (open, fulfilled, partly fulfilled), the
// stock operations of March with their items, and two issued invoices with customer and consignee.
class StockReports : public LedgerCompany
{
protected:
    // Rewrites the whole fixture. The expected rows in the case tables are worked out from these
    // figures, so a changed quantity, date or state has to be followed through every table and
    // golden text that uses it.
    void writeStock()
    {
        registerReports();
        TDatabase &db = *dmS().dbS();
        // Emptied first, so that the expected lists hold the fixture's rows and nothing else. A
        // table name cannot be bound as an SQL parameter, so it is put into the statement text.
        for (const char *table : {"SSKLADY", "SCENIK", "SPOHYBY", "SOBJH", "SOBJP", "SKLOPERH", "SKLOPERP", "SVFH"})
            db.ExecSQL(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        db.ExecSQL(QStringLiteral("INSERT INTO SSKLADY (Sklad, Nazev) VALUES ('HL', 'Hlavní sklad'), ('VD', 'Výdejna')"));
        const struct
        {
            const char *Sklad, *Polozka, *Nazev, *Jednotka;
            // Mnozstvi agrees with the sum of the movements below over all dates: flour in HL is
            // 100 - 20 - 30 + 30 = 80, flour in VD 30, sugar 20 and yeast 0.
            double Mnozstvi, Minimum, Rezervace, SkladovaCena, ProdejniCena;
        } cards[] = {
            {"HL", "CUKR", "Cukr krupice", "kg", 20, 10, 10, 20, 32},
            {"HL", "DROZDI", "Droždí", "ks", 0, 0, 0, 8, 12},
            {"HL", "MOUKA", "Mouka hladká", "kg", 80, 50, 40, 10.4, 18},
            {"VD", "MOUKA", "Mouka hladká", "kg", 30, 0, 0, 10, 18},
        };
        // Codes are ASCII and read as Latin-1, while names carry Czech letters and have to be read
        // as UTF-8. Every card gets the same account, item type and bar code, so none of these
        // tells the cards apart.
        for (const auto &c : cards)
            db.ExecSQL(QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, Jednotka, Mnozstvi, MinMnozstvi, "
                                      "Rezervace, SkladovaCena, ProdejniCena, Ucet, TypPolozky, CarovyKod) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '112', 'Z', '859000000001')"),
                       {QString::fromLatin1(c.Sklad), QString::fromLatin1(c.Polozka), QString::fromUtf8(c.Nazev),
                        QString::fromLatin1(c.Jednotka), c.Mnozstvi, c.Minimum, c.Rezervace, c.SkladovaCena,
                        c.ProdejniCena});
        // Klic 1 and 6 lie outside March on purpose: they must be missing from the lists of March
        // and show up on a stock card without a period. Klic 4 and 5 are the two halves of one
        // transfer and share the document PV0001.
        const struct
        {
            int Klic;
            const char *Rada, *Cislo, *Typ, *NazevTypu;
            QDate Datum;
            const char *Sklad, *Polozka;
            // Adit is signed, positive for a receipt and negative for an issue. The unsigned
            // quantity, the direction and the total are derived from it when the row is written.
            double Adit, Cena;
            // Set on both halves of the transfer, so the reports without transfers drop PV0001 in
            // HL as well as in VD.
            bool Prevod;
            const char *MD, *Dal;
        } movements[] = {
            {1, "PR", "0001", "P01", "Příjem nákupem", QDate(2026, 2, 10), "HL", "MOUKA", 100, 10, false, "112", "111"},
            {2, "SP", "0001", "P01", "Příjem nákupem", QDate(2026, 3, 1), "HL", "CUKR", 20, 20, false, "112", "111"},
            {3, "VY", "0001", "V01", "Výdej do výroby", QDate(2026, 3, 5), "HL", "MOUKA", -20, 10, false, "501", "112"},
            {4, "PV", "0001", "V02", "Převod výdej", QDate(2026, 3, 12), "HL", "MOUKA", -30, 10, true, "112", "112"},
            {5, "PV", "0001", "P02", "Převod příjem", QDate(2026, 3, 12), "VD", "MOUKA", 30, 10, true, "112", "112"},
            {6, "PR", "0002", "P01", "Příjem nákupem", QDate(2026, 4, 2), "HL", "MOUKA", 30, 12, false, "112", "111"},
        };
        for (const auto &m : movements) {
            const QString rada = QString::fromLatin1(m.Rada), cislo = QString::fromLatin1(m.Cislo);
            // Celkem is the absolute quantity times the price, so an issue counts as positive too:
            // each half of the transfer gives 30 * 10 = 300, and the pair 112/112 adds up to 600
            // instead of cancelling out. Nazev is 'Mouka' on every row, sugar included, so the
            // item is told by PolozkaSkladu.
            db.ExecSQL(QStringLiteral("INSERT INTO SPOHYBY (Klic, DoklRada, DoklCislo, Doklad, Agenda, Datum, TypPohybu, "
                                      "NazevPohybu, SmerToku, Prevod, Sklad, PolozkaSkladu, Nazev, Mnozstvi, Jednotka, "
                                      "ZaklJednVJedn, AditMnozstvi, SkladovaCena, Celkem, UcetMD, UcetDal, FirmaNazev) "
                                      "VALUES (?, ?, ?, ?, 'SO', ?, ?, ?, ?, ?, ?, ?, 'Mouka', ?, 'kg', 1, ?, ?, ?, ?, ?, "
                                      "'Mlýn Herink s.r.o.')"),
                       QVariantList{m.Klic, rada, cislo, QString(rada + cislo), m.Datum, QString::fromLatin1(m.Typ),
                        QString::fromUtf8(m.NazevTypu), m.Adit > 0 ? 1 : -1, m.Prevod, QString::fromLatin1(m.Sklad),
                        QString::fromLatin1(m.Polozka), qAbs(m.Adit), m.Adit, m.Cena, qAbs(m.Adit) * m.Cena,
                        QString::fromLatin1(m.MD), QString::fromLatin1(m.Dal)});
        }
        writeOrders(db);
        writeOperations(db);
        writeInvoices(db);
    }

    // Orders and their items carry separate states, set to differ on purpose: OB0001 is open but
    // has a fulfilled item, and OB0003 is partly fulfilled but has an open one. This is how a list
    // that filters by the wrong state is noticed.
    static void writeOrders(TDatabase &db)
    {
        // The series is removed before it is inserted, so that exactly one row describes OB, with
        // the name and agenda given here.
        db.ExecSQL(QStringLiteral("DELETE FROM LDOKLADY WHERE Rada = 'OB'"));
        db.ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, TypDokladu, Mena, PristiCislo) "
                                  "VALUES ('OB', 'Objednávky', 'O', 'O', '', '0005')"));
        // The dates do not follow the numbers: OB0003 of 2 March comes before OB0001 of 3 March,
        // so ordering by date and ordering by number give different lists. OB0004 has the state S,
        // which none of the three lists by state takes; it appears only in the lists of all
        // orders.
        const struct
        {
            const char *Cislo, *Stav, *Firma;
            QDate Datum;
        } orders[] = {
            {"0001", "N", "Kavárna U Zvonu", QDate(2026, 3, 3)},
            {"0002", "V", "Obchod Vrba", QDate(2026, 3, 4)},
            {"0003", "C", "Kavárna U Zvonu", QDate(2026, 3, 2)},
            {"0004", "S", "Obchod Vrba", QDate(2026, 3, 6)},
        };
        for (const auto &o : orders)
            db.ExecSQL(QStringLiteral("INSERT INTO SOBJH (DoklSRada, DoklSCislo, DokladS, Agenda, Datum, Stav, FirmaNazev, "
                                      "Text, Celkem) VALUES ('OB', ?, ?, 'O', ?, ?, ?, 'Pečivo', 100)"),
                       {QString::fromLatin1(o.Cislo), QString(QStringLiteral("OB") + QString::fromLatin1(o.Cislo)), o.Datum,
                        QString::fromLatin1(o.Stav), QString::fromUtf8(o.Firma)});
        // The third item of OB0001 has neither warehouse nor item code. It is left out of the sums
        // per item but stays in the lists of items, where its empty code leaves two spaces in the
        // expected row. OB0004 has no items at all.
        const struct
        {
            const char *Cislo;
            int Klic;
            const char *Sklad, *Polozka, *Text;
            double Mnozstvi;
            const char *Stav;
        } items[] = {
            {"0001", 1, "HL", "CUKR", "Cukr krupice", 10, "N"},
            {"0001", 2, "HL", "MOUKA", "Mouka hladká", 40, "V"},
            {"0001", 3, "", "", "Doprava", 1, "N"},
            {"0002", 1, "HL", "MOUKA", "Mouka hladká", 15, "V"},
            {"0003", 1, "HL", "CUKR", "Cukr krupice", 5, "C"},
            {"0003", 2, "HL", "MOUKA", "Mouka hladká", 25, "N"},
        };
        for (const auto &i : items)
            db.ExecSQL(QStringLiteral("INSERT INTO SOBJP (DoklSRada, DoklSCislo, Klic, Sklad, PolozkaSkladu, Text, Mnozstvi, "
                                      "Jednotka, Stav) VALUES ('OB', ?, ?, ?, ?, ?, ?, 'kg', ?)"),
                       {QString::fromLatin1(i.Cislo), i.Klic, QString::fromLatin1(i.Sklad), QString::fromLatin1(i.Polozka),
                        QString::fromUtf8(i.Text), i.Mnozstvi, QString::fromLatin1(i.Stav)});
    }

    // The headers SP0001, VY0001 and PV0001 carry the numbers of March movements, but they live in
    // tables of their own; nothing here links them beyond the number. All four dates fall into
    // March.
    static void writeOperations(TDatabase &db)
    {
        const struct
        {
            const char *Rada, *Cislo;
            QDate Datum;
            const char *Pohyb, *NazevPohybu;
            bool Prijem, Prevod;
            // Written by hand, not summed from the items, so it has to be kept equal to them:
            // SP0001 is 20 * 20 + 1 * 0 = 400, VY0001 is 20 * 10 = 200 and PV0001 is 30 * 10 =
            // 300. VY0002 has no items and is 0.
            double Celkem;
        } headers[] = {
            {"SP", "0001", QDate(2026, 3, 1), "P01", "Příjem nákupem", true, false, 400},
            {"VY", "0001", QDate(2026, 3, 5), "V01", "Výdej do výroby", false, false, 200},
            {"PV", "0001", QDate(2026, 3, 12), "V02", "Převod", false, true, 300},
            {"VY", "0002", QDate(2026, 3, 20), "V01", "Výdej do výroby", false, false, 0},
        };
        for (const auto &h : headers)
            db.ExecSQL(QStringLiteral("INSERT INTO SKLOPERH (DoklSRada, DoklSCislo, DokladS, Agenda, Sklad, NazevSkladu, Pohyb, "
                                      "NazevPohybu, Prijem, Prevod, KdyUskutUP, Text, CelkemVlastni, FirmaNazev, FirmaUlice, "
                                      "FirmaPSC, FirmaMisto) VALUES (?, ?, ?, 'SO', 'HL', 'Hlavní sklad', ?, ?, ?, ?, ?, "
                                      "'Suroviny', ?, 'Mlýn Herink s.r.o.', 'U mlýna 1', '251 70', 'Herink')"),
                       {QString::fromLatin1(h.Rada), QString::fromLatin1(h.Cislo),
                        QString(QString::fromLatin1(h.Rada) + QString::fromLatin1(h.Cislo)), QString::fromLatin1(h.Pohyb),
                        QString::fromUtf8(h.NazevPohybu), h.Prijem, h.Prevod, h.Datum, h.Celkem});
        // SUL has no card in SCENIK, so its row shows what a report does when the join to the
        // price list finds nothing. No item belongs to VY0002, which covers an empty detail.
        const struct
        {
            const char *Rada, *Cislo;
            int Klic;
            const char *Polozka, *Text;
            double Mnozstvi, Cena;
        } items[] = {
            {"SP", "0001", 1, "CUKR", "Cukr krupice", 20, 20},
            {"VY", "0001", 1, "MOUKA", "Mouka hladká", 20, 10},
            {"PV", "0001", 1, "MOUKA", "Mouka hladká", 30, 10},
            {"SP", "0001", 2, "SUL", "Sůl bez karty", 1, 0},
        };
        for (const auto &i : items)
            db.ExecSQL(QStringLiteral("INSERT INTO SKLOPERP (DoklSRada, DoklSCislo, Klic, Sklad, PolozkaSkladu, Text, Mnozstvi, "
                                      "Jednotka, JednCena, Celkem) VALUES (?, ?, ?, 'HL', ?, ?, ?, 'kg', ?, ?)"),
                       {QString::fromLatin1(i.Rada), QString::fromLatin1(i.Cislo), i.Klic, QString::fromLatin1(i.Polozka),
                        QString::fromUtf8(i.Text), i.Mnozstvi, i.Cena, i.Mnozstvi * i.Cena});
    }

    // Every invoice has the same date, total and consignee address. Only the consignee's name
    // differs, and it is empty for FT0002, so that label keeps its address line under an empty
    // first line.
    static void writeInvoices(TDatabase &db)
    {
        // XX is deleted and not inserted again: XX0001 must belong to a series missing from the
        // list of series, because the customer labels leave such an invoice out while the labels
        // of whole invoices keep it.
        db.ExecSQL(QStringLiteral("DELETE FROM LDOKLADY WHERE Rada IN ('FT', 'XX')"));
        db.ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, TypDokladu, Mena, PristiCislo) "
                                  "VALUES ('FT', 'Faktury', 'VF', 'F', '', '0003')"));
        // FT0002 has no department and no person, so a label with empty lines in the middle is
        // covered as well.
        const struct
        {
            const char *Rada, *Cislo, *Nazev, *Oddeleni, *Jmeno, *Ulice, *PSC, *Misto, *Prijemce;
        } invoices[] = {
            {"FT", "0001", "Kavárna U Zvonu", "Nákup", "Eva Malá", "Náměstí 3", "301 00", "Plzeň", "Kavárna - pobočka"},
            {"FT", "0002", "Obchod Vrba", "", "", "Lipová 8", "370 01", "České Budějovice", ""},
            {"XX", "0001", "Neznámá řada", "", "", "", "", "", ""},
        };
        for (const auto &i : invoices)
            db.ExecSQL(QStringLiteral("INSERT INTO SVFH (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, KdyVyhotUD, "
                                      "FirmaNazev, FirmaOddeleni, FirmaJmeno, FirmaUlice, FirmaPSC, FirmaMisto, FirmaStat, "
                                      "PrijemceNazev, PrijemceUlice, PrijemcePSC, PrijemceMisto, Celkem, Mena) "
                                      "VALUES (?, ?, ?, 'VF', 'F', ?, ?, ?, ?, ?, ?, ?, 'CZ', ?, 'Zadní 1', '301 00', 'Plzeň', "
                                      "1210, '')"),
                       {QString::fromLatin1(i.Rada), QString::fromLatin1(i.Cislo),
                        QString(QString::fromLatin1(i.Rada) + QString::fromLatin1(i.Cislo)), QDate(2026, 3, 10),
                        QString::fromUtf8(i.Nazev), QString::fromUtf8(i.Oddeleni), QString::fromUtf8(i.Jmeno),
                        QString::fromUtf8(i.Ulice), QString::fromUtf8(i.PSC), QString::fromUtf8(i.Misto),
                        QString::fromUtf8(i.Prijemce)});
    }

    // The shipped definition prepared over the period (an invalid bound: none); the caller ends the run.
    static TReportRec *prepareStock(const char *group, const char *file, TPreparedRun &run, const QDate &from,
                                    const QDate &to, quint8 akce = 0)
    {
        // The group path is ASCII, but file names contain Czech letters and are read as UTF-8;
        // read as Latin-1, the name would not match the shipped definition.
        return PrepareForPeriod(QString::fromLatin1(group), QString::fromUtf8(file), run, from, to, akce);
    }

    // The text of the last message shown, to explain a failed preparation in the test's output.
    // Last() is asked only when there is a message; otherwise the result is an empty string.
    std::string lastMessage() const
    {
        return messages->Asked().empty() ? std::string() : messages->Last().Text.toStdString();
    }
};

// The period of most cases. The receipt SP0001 is dated 1 March and is expected in the lists, so
// the lower bound belongs to the period. The flour received on 10 February and 2 April falls
// outside.
const QDate kMarch1(2026, 3, 1), kMarch31(2026, 3, 31);

TDataSet &dataSet(TPreparedRun &run, const char *name)
{
    static TDataSet *none = nullptr;
    const auto found = run.DataSets.find(QString::fromLatin1(name));
    EXPECT_NE(found, run.DataSets.end()) << name;
    return found != run.DataSets.end() ? *found->second : *none;
}

// The rows of the detail under each row of the master, "|"-joined per master row.
QStringList detailRows(TDataSet &master, TDataSet &detail, const QStringList &fields)
{
    QStringList got;
    // Moving the master is expected to bring the detail to the rows of the current master row, so
    // the detail is read anew at each step. A master row without detail gives an empty string and
    // keeps its place, so the result has one entry per master row.
    for (master.First(); !master.Eof(); master.Next())
        got << RowsOf(detail, fields).join(u'|');
    return got;
}

// Sets up the answer to the question about left-out label positions and returns at once. It has to
// be called before the report is prepared, since the dialog opens during the preparation.
void answerSkipped(const char *typed, bool ok)
{
    // Captured by value, because the handler runs after this function has returned. Only the
    // pointer of typed is copied, so the text must outlive the call; the callers pass string
    // literals.
    WhenShown<TfmAskInteger>([=](TfmAskInteger &dialog) {
        // Entered as text, the way a user types it, so a number above the range such as 99 reaches
        // the dialog's own limit instead of being cut down here.
        dialog.seNumber->setText(QString::fromLatin1(typed));
        (ok ? dialog.btOK : dialog.btStorno)->click();
    });
}

// One report with the rows expected for March. Fields names the columns to read, separated by
// spaces, and each entry of Rows holds their values joined by spaces in the same order, so an
// empty value shows as a doubled or trailing space.
struct TStockListCase
{
    const char *Name;
    const char *Group, *File;
    const char *Fields;
    QStringList Rows;
    QString Selection; // the selection text; null: not checked
};

// Order matters in every entry. Lists by warehouse put HL before VD even when sorted by date, and
// the transfer PV0001 stands under both warehouses. The lists by state, of orders and of items
// alike, rest on N, V and C as written in writeOrders().
const TStockListCase stockListCases[] = {
    {"PriceListEveryCardByWarehouse", "Sklady/Cenik", "00100SS@Ceník.txt", "Sklad PolozkaSkladu Mnozstvi",
     {"HL CUKR 20", "HL DROZDI 0", "HL MOUKA 80", "VD MOUKA 30"}},
    {"InStockLeavesOutTheEmptyCard", "Sklady/Cenik", "00300SS@Zásoby na skladě.txt", "Sklad PolozkaSkladu",
     {"HL CUKR", "HL MOUKA", "VD MOUKA"}},
    // CUKR: 20 is its minimum 10 plus its reservation 10, not below; MOUKA 80 < 50 + 40.
    {"BelowMinimumPlusReservation", "Sklady/Cenik", "00400SS@Pod minimem a rezervací.txt", "Sklad PolozkaSkladu",
     {"HL MOUKA"}},
    {"MovementsByDate", "Sklady/Pohyby", "00100SS@Pohyby podle data.txt", "Sklad Doklad PolozkaSkladu SkladNazev",
     {"HL SP0001 CUKR Hlavní sklad", "HL VY0001 MOUKA Hlavní sklad", "HL PV0001 MOUKA Hlavní sklad",
      "VD PV0001 MOUKA Výdejna"},
     QStringLiteral("Období 01.03.2026 až 31.03.2026 (Datum)")},
    {"MovementsByType", "Sklady/Pohyby", "00200SS@Pohyby podle typu pohybu.txt", "Sklad TypPohybu Doklad",
     {"HL P01 SP0001", "HL V01 VY0001", "HL V02 PV0001", "VD P02 PV0001"}},
    {"MovementsByDocument", "Sklady/Pohyby", "00300SS@Pohyby podle dokladů.txt", "Sklad Doklad",
     {"HL PV0001", "HL SP0001", "HL VY0001", "VD PV0001"}},
    {"MovementsByItem", "Sklady/Pohyby", "00400SS@Pohyby podle položek.txt", "Sklad PolozkaSkladu Doklad",
     {"HL CUKR SP0001", "HL MOUKA VY0001", "HL MOUKA PV0001", "VD MOUKA PV0001"}},
    {"MovementsWithoutTransfersByDate", "Sklady/Pohyby", "00500SS@Pohyby bez převodů podle data.txt", "Sklad Doklad",
     {"HL SP0001", "HL VY0001"}},
    {"MovementsWithoutTransfersByItem", "Sklady/Pohyby", "00600SS@Pohyby bez převodů podle položek.txt",
     "Sklad PolozkaSkladu Doklad", {"HL CUKR SP0001", "HL MOUKA VY0001"}},
    {"ItemTurnovers", "Sklady/Pohyby/Obraty", "00100SS@Obraty položek.txt", "Sklad PolozkaSkladu Doklad",
     {"HL CUKR SP0001", "HL MOUKA VY0001", "HL MOUKA PV0001", "VD MOUKA PV0001"}},
    // The stock value of the movements of March, by account pair and by document and account pair.
    {"ValueByAccountPair", "Sklady/Pohyby/Obraty", "00200SS@Obraty podle účtů.txt", "UcetMD UcetDal Celkem",
     {"112 111 400", "112 112 600", "501 112 200"}},
    {"ValueByDocumentAndAccountPair", "Sklady/Pohyby/Obraty", "00300SS@Obraty podle dokladů a účtů.txt",
     "Doklad UcetMD UcetDal Celkem", {"PV0001 112 112 600", "SP0001 112 111 400", "VY0001 501 112 200"}},
    {"OrdersInTheListsOrder", "Objednavky", "00100SS@Seznam objednávek.txt", "DokladS Stav",
     {"OB0001 N", "OB0002 V", "OB0003 C", "OB0004 S"}},
    {"OrdersBySeriesDateAndNumber", "Objednavky", "00200SS@Objednávky podle řad.txt", "DokladS", {"OB0003", "OB0001", "OB0002", "OB0004"}},
    {"OpenOrders", "Objednavky", "00300SS@Nevyřízené objednávky.txt", "DokladS", {"OB0001"}},
    {"FulfilledOrders", "Objednavky", "00400SS@Vyřízené objednávky.txt", "DokladS", {"OB0002"}},
    {"PartlyFulfilledOrders", "Objednavky", "00500SS@Částečně vyřízené objednávky.txt", "DokladS", {"OB0003"}},
    // Items without a warehouse or an item code are left out; the quantities of every order are summed.
    {"QuantitiesOrderedPerItem", "Objednavky", "00600SS@Objednané množství podle položek.txt",
     "Sklad PolozkaSkladu SumMnozstvi", {"HL CUKR 15", "HL MOUKA 80"}},
    {"OrderItemsByWarehouseAndItem", "Objednavky/Polozky", "00100SS@Položky objednávek.txt", "DokladS PolozkaSkladu Stav",
     {"OB0001  N", "OB0001 CUKR N", "OB0003 CUKR C", "OB0001 MOUKA V", "OB0002 MOUKA V", "OB0003 MOUKA N"}},
    // An item is chosen by its own state, whatever the state of its order.
    {"OpenOrderItems", "Objednavky/Polozky", "00200SS@Nevyřízené položky.txt", "DokladS PolozkaSkladu StavObjednavky",
     {"OB0001  N", "OB0001 CUKR N", "OB0003 MOUKA C"}},
    {"FulfilledOrderItems", "Objednavky/Polozky", "00300SS@Vyřízené položky.txt", "DokladS PolozkaSkladu",
     {"OB0001 MOUKA", "OB0002 MOUKA"}},
    {"PartlyFulfilledOrderItems", "Objednavky/Polozky", "00400SS@Částečně vyřízené položky.txt", "DokladS PolozkaSkladu",
     {"OB0003 CUKR"}},
    {"StockOperationsInTheListsOrder", "Sklady/SkladoveOperace", "00100SS@Seznam skladových operací.txt",
     "DokladS RadaNazev", {"PV0001 ", QString::fromUtf8("SP0001 Skladové příjemky"), "VY0001 ", "VY0002 "}},
};

class StockListRows : public StockReports, public ::testing::WithParamInterface<TStockListCase>
{
};

// Each report lists its rows of March in its order.
TEST_P(StockListRows, ListTheRowsInTheirOrder)
{
    const TStockListCase &c = GetParam();
    inCompany("P", [&] {
        writeStock();
        TPreparedRun run;
        // The file is looked up by its exact name inside the group, so a renamed or moved
        // definition already fails at the check for null below.
        TReportRec *report = prepareStock(c.Group, c.File, run, kMarch1, kMarch31);
        ASSERT_NE(report, nullptr);
        // Ends the report also when a check below leaves the body early. The guard is declared
        // after run and therefore fires first, while run still exists.
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        ASSERT_TRUE(run.Ok) << lastMessage();
        // Compares the whole list, so a missing row, an extra row and a wrong order all fail.
        EXPECT_EQ(RowsOf(dataSet(run, "dsAux"), stockFields(c.Fields)), c.Rows);
        // A null string means that the case does not check the text. An expected text that is
        // empty but not null would still be compared.
        if (!c.Selection.isNull())
            EXPECT_EQ(report->SelectionText(), c.Selection);
    });
}

// The case's Name becomes part of the test's name, so it has to be unique in the table and consist
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, StockListRows, ::testing::ValuesIn(stockListCases),
                         [](const auto &info) { return std::string(info.param.Name); });

// A stock card holds the movements of the period under each card: by date and document, or by movement
// type; without a period every movement of the card.
TEST_F(StockReports, StockCardsHoldTheMovementsOfThePeriod)
{
    inCompany("P", [&] {
        writeStock();
        const struct
        {
            const char *Name, *File;
            QDate From, To;
            // The cards come as HL CUKR, HL DROZDI, HL MOUKA and VD MOUKA; yeast has no movement
            // and gives the empty entry. In March flour in HL has -20 and -30, and without a
            // period also 100 and 30, which together make the card's 80.
            QStringList Movements; // per card, in the price list's order
        } cases[] = {
            {"March by date", "00200SS@Skladové karty.txt", kMarch1, kMarch31,
             {"SP0001 20", "", "VY0001 -20|PV0001 -30", "PV0001 30"}},
            {"March by type", "00500SS@Skladové karty podle typu pohybu.txt", kMarch1, kMarch31,
             {"SP0001 20", "", "VY0001 -20|PV0001 -30", "PV0001 30"}},
            {"no period", "00200SS@Skladové karty.txt", QDate(), QDate(),
             {"SP0001 20", "", "PR0001 100|VY0001 -20|PV0001 -30|PR0002 30", "PV0001 30"}},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.Name);
            TPreparedRun run;
            TReportRec *report = prepareStock("Sklady/Cenik", c.File, run, c.From, c.To);
            ASSERT_NE(report, nullptr);
            // Declared inside the loop, so each report is ended before the next is prepared. The
            // first and the last case use the same definition, and a report still holding its data
            // refuses another preparation.
            auto end = qScopeGuard([&] { report->EndPrepare(); });
            ASSERT_TRUE(run.Ok) << lastMessage();
            EXPECT_EQ(detailRows(dataSet(run, "dsAux"), dataSet(run, "dsAuxDetail"), stockFields("Doklad AditMnozstvi")),
                      c.Movements);
            // The period is named as the movements' period.
            EXPECT_EQ(report->SelectionText().contains(QStringLiteral("Období 01.03.2026 až 31.03.2026 (Datum)")),
                      c.From.isValid())
                << report->SelectionText().toStdString();
        }
    });
}

// The inventory list at a date holds, for each card, exactly the state the stock module's own routine
// computes (the state the year-end carries), and names the date.
TEST_F(StockReports, InventoryListIsTheStockModulesStateAtTheDate)
{
    inCompany("P", [&] {
        writeStock();
        // The dates stand before the transfer of 12 March, after it and after the April receipt.
        // By the fixture's movements flour in HL comes to 100 - 20 = 80, then 80 - 30 = 50, then
        // 50 + 30 = 80.
        for (const QDate &date : {QDate(2026, 3, 11), kMarch31, QDate(2026, 12, 31)}) {
            SCOPED_TRACE(date.toString(Qt::ISODate).toStdString());
            TPreparedRun run;
            TReportRec *report = prepareStock("Sklady/Pohyby/Inventury", "00100SS@Inventurní soupis.txt", run,
                                              QDate(2026, 1, 1), date);
            ASSERT_NE(report, nullptr);
            auto end = qScopeGuard([&] { report->EndPrepare(); });
            ASSERT_TRUE(run.Ok) << lastMessage();
            bool oceneni = false;
            // The setting is read from the company instead of being assumed, and a failed read
            // stops the test, so the initial false is never compared by mistake.
            ASSERT_TRUE(GetSklParOceneniSkladu(dmS(), oceneni));
            QStringList expected;
            // The expected rows come from the stock module's own computation over the same two
            // tables, not from fixed figures. If the fixture changes, both sides change with it,
            // and the test goes on checking that they agree.
            for (const TStavKarty &k : SpocitejStavSkladu(*dmS().dbS(), GetSqlTableName(*dmS().taCenik),
                                                          GetSqlTableName(*dmS().taPohyby), QString(), date, oceneni)
                                           .Karty)
                expected << QStringLiteral("%1 %2 %3 %4 %5")
                                .arg(k.Sklad, k.PolozkaSkladu)
                                .arg(k.Mnozstvi)
                                .arg(k.SkladovaCena)
                                .arg(k.CelkemSkl);
            // Two empty lists would compare as equal, so the expected one must hold at least one
            // card.
            EXPECT_FALSE(expected.isEmpty());
            EXPECT_EQ(RowsOf(dataSet(run, "dsAux"), stockFields("Sklad PolozkaSkladu Mnozstvi SkladovaCena CELKEMSKL")),
                      expected);
            // Only the end date is named: the start of the period, 1 January, does not appear in
            // the text.
            EXPECT_EQ(report->SelectionText(), QStringLiteral("Inventura k :") + date.toString(QStringLiteral("dd.MM.yyyy")));
        }
    });
}

// Without an end date no movement is up to the date: the list is empty and still names no date.
TEST_F(StockReports, InventoryListWithoutAnEndDateIsEmpty)
{
    inCompany("P", [&] {
        writeStock();
        TPreparedRun run;
        // Only the end is missing. The start is 1 March and the fixture has movements after it, so
        // the empty list comes from the missing end and not from a lack of data.
        TReportRec *report = prepareStock("Sklady/Pohyby/Inventury", "00100SS@Inventurní soupis.txt", run, kMarch1, QDate());
        ASSERT_NE(report, nullptr);
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        ASSERT_TRUE(run.Ok) << lastMessage();
        EXPECT_TRUE(RowsOf(dataSet(run, "dsAux"), stockFields("Sklad")).isEmpty());
        EXPECT_EQ(report->SelectionText(), QStringLiteral("Inventura k :"));
    });
}

// A stock operation prints with its items and their price-list cards; an item without a card prints with
// empty card columns, an operation without items with none.
TEST_F(StockReports, StockOperationsPrintWithTheirItems)
{
    inCompany("P", [&] {
        writeStock();
        TPreparedRun run;
        TReportRec *report = prepareStock("Sklady/SkladoveOperace", "00200SS@Skladová operace.txt", run, kMarch1, kMarch31);
        ASSERT_NE(report, nullptr);
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        ASSERT_TRUE(run.Ok) << lastMessage();
        TDataSet &headers = dataSet(run, "dsAux");
        EXPECT_EQ(RowsOf(headers, stockFields("DokladS")), (QStringList{"PV0001", "SP0001", "VY0001", "VY0002"}));
        // One entry per header, in the order checked above. "SUL " ends with a space because its
        // card name is empty, and the last entry is empty because VY0002 has no items.
        EXPECT_EQ(detailRows(headers, dataSet(run, "dsAuxDetail"), stockFields("PolozkaSkladu CenikNazev")),
                  (QStringList{"MOUKA Mouka hladká", QString::fromUtf8("CUKR Cukr krupice|SUL "), "MOUKA Mouka hladká", ""}));
    });
}

// One run of a label report together with the answer given to its question. Where Ok is false the
// preparation is expected to fail, and Fields and Rows are not read.
struct TLabelCase
{
    const char *Name;
    const char *Group, *File;
    const char *Typed; // the answer; null: not asked
    bool Ok;
    const char *Fields;
    QStringList Rows;
};

// A blank label is a row whose fields are all empty, so it shows only the separating spaces: two
// for three fields, one for two fields and none for a single field.
const TLabelCase labelCases[] = {
    // Three positions left out: three blank labels first, then the customers of the series of issued
    // invoices (the series missing from the list of series is none).
    {"CustomersAfterThreeBlanks", "Prodej/VydaneFaktury/VFStitky", "00100SS@Štítky odběratelů.txt", "3", true,
     "Radek1 Radek3 Radek5",
     {"  ", "  ", "  ", "Kavárna U Zvonu Eva Malá 301 00 Plzeň CZ", "Obchod Vrba  370 01 České Budějovice CZ"}},
    {"ConsigneesFromTheFirstPosition", "Prodej/VydaneFaktury/VFStitky", "00300SS@Štítky příjemců.txt", "0", true,
     "DoklSRada Radek1 Radek4", {"FT Kavárna - pobočka Zadní 1", "FT  Zadní 1"}},
    // The whole headers go by the header's own agenda, so the invoice of the unlisted series is one.
    {"WholeInvoicesAfterOneBlank", "Prodej/VydaneFaktury/VFStitky", "00200SS@Štítky faktur.txt", "1", true,
     "DokladS FirmaNazev", {" ", "FT0001 Kavárna U Zvonu", "FT0002 Obchod Vrba", "XX0001 Neznámá řada"}},
    // A number above the question's range is held to its largest, 24 (a whole sheet).
    {"PriceListAfterTheLargestNumber", "Sklady/Cenik", "00600SS@Štítky ceníku.txt", "99", true, "PolozkaSkladu", {}},
    {"Storno", "Sklady/Cenik", "00600SS@Štítky ceníku.txt", nullptr, false, "", {}},
};

class LabelRows : public StockReports, public ::testing::WithParamInterface<TLabelCase>
{
};

// The asked number of blank labels comes first, whatever order the label table keeps; Storno prints
// nothing.
TEST_P(LabelRows, BlankPositionsComeFirst)
{
    const TLabelCase &c = GetParam();
    inCompany("P", [&] {
        writeStock();
        // Storno also gets a number typed, 2, before the button is pressed, so the case shows that
        // the number does not count when the dialog is cancelled.
        answerSkipped(c.Typed ? c.Typed : "2", c.Typed != nullptr);
        TPreparedRun run;
        TReportRec *report = prepareStock(c.Group, c.File, run, kMarch1, kMarch31);
        ASSERT_NE(report, nullptr);
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        // An ASSERT, because a run that did not succeed as expected has no rows worth comparing.
        // After Storno the body ends below, and the guard still ends the report.
        ASSERT_EQ(run.Ok, c.Ok) << lastMessage();
        if (!c.Ok)
            return;
        QStringList rows = RowsOf(dataSet(run, "dsAux"), stockFields(c.Fields));
        // QByteArray compares the characters; comparing the two const char pointers would compare
        // addresses. This case is checked here because its 24 blanks are not spelled out in the
        // table, where Rows is left empty.
        if (QByteArray(c.Name) == "PriceListAfterTheLargestNumber") {
            // The 24 blanks that 99 is held to, plus the four cards of the price list. With the
            // size settled, the two slices below cover every row.
            ASSERT_EQ(rows.size(), 28);
            EXPECT_EQ(rows.mid(0, 24), QStringList(24, QString()));
            // MOUKA stands twice because it has a card in HL and another in VD; each card gets its
            // own label.
            EXPECT_EQ(rows.mid(24), (QStringList{"CUKR", "DROZDI", "MOUKA", "MOUKA"}));
            return;
        }
        EXPECT_EQ(rows, c.Rows);
    });
}

INSTANTIATE_TEST_SUITE_P(Cases, LabelRows, ::testing::ValuesIn(labelCases),
                         [](const auto &info) { return std::string(info.param.Name); });

// The labels ask through the question their registration binds, not a dialog of their own: a stand-in
// answers with no window, and the run takes its number.
TEST_F(StockReports, LabelsAskThroughTheBoundQuestion)
{
    inCompany("P", [&] {
        writeStock();
        int asked = 0;
        // Replaces the bound question for the whole program, not just for this report. Returning
        // true stands for OK, and the number goes back through value.
        TReportQuestions::AskInteger = [&asked](int &value, int min, int max, const QString &, const QString &) {
            ++asked;
            EXPECT_EQ(min, 0);
            EXPECT_EQ(max, 24);
            value = 2;
            return true;
        };
        auto rebind = qScopeGuard([] { RegisterReportQuestions(); });
        TPreparedRun run;
        TReportRec *report = prepareStock("Sklady/Cenik", "00600SS@Štítky ceníku.txt", run, kMarch1, kMarch31);
        ASSERT_NE(report, nullptr);
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        ASSERT_TRUE(run.Ok) << lastMessage();
        EXPECT_EQ(asked, 1);
        // Two blank rows for the answer 2, then the four cards in the price list's order.
        EXPECT_EQ(RowsOf(dataSet(run, "dsAux"), stockFields("PolozkaSkladu")),
                  (QStringList{QString(), QString(), "CUKR", "DROZDI", "MOUKA", "MOUKA"}));
    });
}

// Designing the labels asks nothing and leaves nothing out.
TEST_F(StockReports, DesignedLabelsAskNothing)
{
    inCompany("P", [&] {
        writeStock();
        TPreparedRun run;
        // The last argument, 2, selects designing instead of the default 0. No answer is set up
        // beforehand, since no question is expected.
        TReportRec *report = prepareStock("Sklady/Cenik", "00600SS@Štítky ceníku.txt", run, kMarch1, kMarch31, 2);
        ASSERT_NE(report, nullptr);
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        ASSERT_TRUE(run.Ok) << lastMessage();
        // The four cards alone; any left-out position would add a blank row.
        EXPECT_EQ(RowsOf(dataSet(run, "dsAux"), stockFields("PolozkaSkladu")).size(), 4);
    });
}

// The own templates printed to PDF: the stock cards one page per card with their movements of March,
// the inventory list at the end of March ready to be signed, the receipt with its items, and a sheet of
// customer labels with three positions left out.
TEST_F(StockReports, TemplatesPrintAsTheGoldenTexts)
{
    inCompany("P", [&] {
        writeStock();
        // Skipped is the number typed into the label question; null marks a report that asks none.
        const struct
        {
            const char *Group, *File, *Golden, *Skipped;
        } prints[] = {
            {"Sklady/Cenik", "00200SS@Skladové karty.txt", "skladove-karty.txt", nullptr},
            {"Sklady/Pohyby/Inventury", "00100SS@Inventurní soupis.txt", "inventurni-soupis.txt", nullptr},
            {"Sklady/SkladoveOperace", "00200SS@Skladová operace.txt", "skladova-operace.txt", nullptr},
            {"Prodej/VydaneFaktury/VFStitky", "00100SS@Štítky odběratelů.txt", "stitky-odberatelu.txt", "3"},
            {"Sklady/Cenik", "00600SS@Štítky ceníku.txt", "stitky-ceniku.txt", "1"},
        };
        for (const auto &p : prints) {
            SCOPED_TRACE(p.Golden);
            // Set up anew in each round that needs it, just before the preparation that opens the
            // question.
            if (p.Skipped)
                answerSkipped(p.Skipped, true);
            TPreparedRun run;
            TReportRec *report = prepareStock(p.Group, p.File, run, kMarch1, kMarch31);
            ASSERT_NE(report, nullptr);
            auto end = qScopeGuard([&] { report->EndPrepare(); });
            ASSERT_TRUE(run.Ok) << lastMessage();
            // The text is taken while the report still holds its data, before the guard ends it.
            // It is compared as UTF-8, so the Czech letters count as well.
            ExpectGolden(ProviderGolden(p.Golden), PrintedText(run).toUtf8());
        }
    });
}

// The warehouse chosen in the price list's or the movements' navigator limits their reports and names
// the warehouse; the series chosen in the orders' window limits the order lists and names the series.
TEST_F(StockReports, TheWindowsNavigatorNarrowsItsReports)
{
    inCompany("P", [&] {
        writeStock();
        // The fixture was written by SQL past these tables, so both are read again before the
        // windows open; otherwise the warehouses VD and HL or the series OB might not be there to
        // choose.
        dmS().taSklady->Refresh();
        dmL().taDoklRady->Refresh();
        ASSERT_FALSE(OpenSCenik());
        ASSERT_FALSE(OpenSPohyb());
        ASSERT_FALSE(OpenSObjednavky());
        // qobject_cast gives null both when no window was found and when it is of another class,
        // so the single check below covers either failure for all three.
        auto *cenik = qobject_cast<TfmSCenik *>(FindSForm(QStringLiteral("TfmSCenik")));
        auto *pohyby = qobject_cast<TfmSPohyb *>(FindSForm(QStringLiteral("TfmSPohyb")));
        auto *objednavky = qobject_cast<TfmCDoklad *>(FindSForm(QStringLiteral("TfmSObjednavky")));
        ASSERT_TRUE(cenik && pohyby && objednavky);
        // The three windows are of different classes, and a braced list in a range loop needs one
        // common type, hence the casts to QWidget.
        for (QWidget *form : {static_cast<QWidget *>(cenik), static_cast<QWidget *>(pohyby), static_cast<QWidget *>(objednavky)})
            form->show();
        // Lets the windows handle their pending show events before a warehouse or a series is
        // chosen in them.
        QCoreApplication::processEvents();
        ASSERT_TRUE(cenik->Navigator().Select(QStringLiteral("VD")));
        ASSERT_TRUE(pohyby->Navigator().Select(QStringLiteral("HL")));
        // The price list keeps only the VD card, and the movements lose the half of the transfer
        // that belongs to VD. All orders of the fixture belong to OB, so there Line is what shows
        // the series was taken into account.
        const struct
        {
            const char *Group, *File, *Fields;
            QStringList Rows;
            const char *Line;
        } cases[] = {
            {"Sklady/Cenik", "00100SS@Ceník.txt", "Sklad PolozkaSkladu", {"VD MOUKA"}, "Sklad VD "},
            {"Sklady/Pohyby", "00100SS@Pohyby podle data.txt", "Sklad Doklad", {"HL SP0001", "HL VY0001", "HL PV0001"},
             "Sklad HL "},
            {"Objednavky", "00300SS@Nevyřízené objednávky.txt", "DokladS", {"OB0001"}, "Dokladová řada OB "},
        };
        ASSERT_TRUE(objednavky->SelectRada(QStringLiteral("OB")));
        for (const auto &c : cases) {
            SCOPED_TRACE(c.File);
            TPreparedRun run;
            TReportRec *report = prepareStock(c.Group, c.File, run, kMarch1, kMarch31);
            ASSERT_NE(report, nullptr);
            auto end = qScopeGuard([&] { report->EndPrepare(); });
            ASSERT_TRUE(run.Ok) << lastMessage();
            EXPECT_EQ(RowsOf(dataSet(run, "dsAux"), stockFields(c.Fields)), c.Rows);
            // Searched for as a part, because the selection text may hold more than this line,
            // such as the period.
            EXPECT_TRUE(report->SelectionText().contains(QString::fromUtf8(c.Line))) << report->SelectionText().toStdString();
        }
        for (QWidget *form : {static_cast<QWidget *>(cenik), static_cast<QWidget *>(pohyby), static_cast<QWidget *>(objednavky)})
            form->close();
    });
}

// A second preparation of a report while the first still holds its data is refused with the frame's
// message.
TEST_F(StockReports, AReportBeingPreparedIsNotPreparedTwice)
{
    inCompany("P", [&] {
        writeStock();
        TPreparedRun first;
        TReportRec *report = prepareStock("Sklady/Pohyby/Inventury", "00100SS@Inventurní soupis.txt", first, kMarch1, kMarch31);
        ASSERT_NE(report, nullptr);
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        // The first run has to succeed, because the refusal below is meant to come from the data
        // it holds and not from some other failure.
        ASSERT_TRUE(first.Ok) << lastMessage();
        // Called on the same report object before the guard has ended the first run. The empty
        // request does not matter, as the refusal is expected whatever is asked for.
        TPreparedRun second = report->Prepare({}, RunningProgram());
        EXPECT_FALSE(second.Ok);
        EXPECT_FALSE(messages->Asked().empty());
    });
}

} // namespace
