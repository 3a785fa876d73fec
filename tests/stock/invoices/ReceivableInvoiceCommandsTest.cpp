/*
 * Tests the commands that lead from a receivable to its invoice: opening the invoice window at a
 * document, and carrying marks over to the issued invoices. prepareInvoices fills the series and
 * headers by SQL and rereads the open tables; a test then calls the command and reads the outcome
 * from the window found by name, from the header table's marks and from the scripted messages. The
 * window tests end with closeInvoiceWindows, so that the next case starts without a window left
 * open.
 */
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/invoices/forms/ReceivableInvoiceCommands.h"
#include "stock/invoices/forms/TfmSFaktury.h"

#include "ledger/DataModL.h"
#include "ledger/forms/LedgerForms.h"

#include "lib/datasets/FDBTable.h"
#include "lib/datasets/MarkedRows.h"
#include "platform/db/TDatabase.h"
#include "tests/support/ScriptedMessages.h"

#include <QApplication>

namespace {

using ReceivableInvoices = StockProgram;

// Issued invoices FV1 and FV2 and FW1 in two series, and the received invoice FP1.
void prepareInvoices(TdmS &dm)
{
    TDatabase &db = *dm.dbS();
    for (const auto &[rada, agenda] : {std::pair{"FV", "VF"}, std::pair{"FW", "VF"}, std::pair{"FP", "PF"}}) {
        // Deleting first leaves one row for the series, with the agenda set here, whether or not
        // the company already had it.
        db.ExecSQL(QStringLiteral("DELETE FROM LDOKLADY WHERE Rada = ?"), {QString::fromLatin1(rada)});
        db.ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, TypDokladu, PristiCislo) "
                                  "VALUES (?, 'Faktury', ?, 'F', '1')"),
                   {QString::fromLatin1(rada), QString::fromLatin1(agenda)});
    }
    for (const auto &[rada, cislo] : {std::pair{"FV", "1"}, std::pair{"FV", "2"}, std::pair{"FW", "1"}})
        db.ExecSQL(QStringLiteral("INSERT INTO SVFH (DoklSRada, DoklSCislo, DokladS, TypDokladu, Text) "
                                  "VALUES (?, ?, ?, 'F', 'Faktura')"),
                   {QString::fromLatin1(rada), QString::fromLatin1(cislo), QString(QString::fromLatin1(rada) + QString::fromLatin1(cislo))});
    db.ExecSQL(QStringLiteral("INSERT INTO SPFH (DoklSRada, DoklSCislo, DokladS, TypDokladu, Text) "
                              "VALUES ('FP', '1', 'FP1', 'F', 'Faktura')"));
    // The rows went in by SQL past the datasets, so the open tables are reread; without this a
    // Locate or a window would still work on the old rows.
    dm.dmL().taDoklRady->Refresh();
    dm.taVydaneFaktH->Refresh();
    dm.taPrijateFaktH->Refresh();
}

// Walks the marks and reads DokladS from the table standing on the marked row, so the table must
// not be filtered or moved by anything else meanwhile.
QStringList markedInvoices(TFTable &header)
{
    QStringList marked;
    TMarkedRows &marks = header.MarkedRows();
    for (bool more = marks.First(); more; more = marks.Next())
        marked << header.FieldByName(QStringLiteral("DokladS"))->AsString();
    // Sorted, so that a comparison depends neither on the order of marking nor on the table's
    // order.
    marked.sort();
    return marked;
}

void closeInvoiceWindows()
{
    // A window that is not open is skipped, so this works whichever of the two a case has opened.
    for (const char *name : {"TfmSVydaneDokl", "TfmSPrijateDokl"})
        if (TfmAbs *form = FindLForm(QString::fromLatin1(name)))
            form->Close();
    // Handles the events posted by the closing before the test goes on to leave the company.
    QCoreApplication::processEvents();
}

struct OpenRow
{
    const char *name;
    const char *agenda;
    const char *dokladS;
    // The expected return value of the command. It is independent of the window: a wrong number in
    // a known agenda still opens the window but returns false.
    bool found;
    const char *window; // the window opened; none for another agenda
};

// googletest finds this overload by its name and prints the case's name in a failure instead of
// the raw bytes of the struct.
void PrintTo(const OpenRow &row, std::ostream *os)
{
    *os << row.name;
}

// FV9 has a known agenda but no stored invoice, so the window opens and the result is false. PZ is
// neither VF nor PF, so nothing opens even though FV1 exists.
const OpenRow openRows[] = {
    {"IssuedInvoice", "VF", "FV2", true, "TfmSVydaneDokl"},
    {"IssuedInvoiceOfTheOtherSeries", "VF", "FW1", true, "TfmSVydaneDokl"},
    {"ReceivedInvoice", "PF", "FP1", true, "TfmSPrijateDokl"},
    {"MissingInvoice", "VF", "FV9", false, "TfmSVydaneDokl"},
    {"AnotherAgenda", "PZ", "FV1", false, nullptr},
};

class OpenInvoiceOfReceivable : public StockProgram, public testing::WithParamInterface<OpenRow>
{};

} // namespace

// The receivable's invoice opens in its agenda's window over all series, with the window standing on it;
// the window shows the series FV first, so an invoice of another series is found only over all of them.
TEST_P(OpenInvoiceOfReceivable, OpensTheWindowAtTheInvoice)
{
    const OpenRow &row = GetParam();
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareInvoices(dm);
        // False is the expected result here and does not mean that the window failed to open; the
        // lookup on the next line proves that it is there.
        ASSERT_FALSE(OpenLForm(QStringLiteral("TfmSVydaneDokl")));
        auto *issued = qobject_cast<TfmSFaktury *>(FindLForm(QStringLiteral("TfmSVydaneDokl")));
        ASSERT_TRUE(issued);
        // Narrows the window to the series FV, so that FW1 can be reached only if the command
        // widens the selection itself.
        ASSERT_TRUE(issued->SelectRada(QStringLiteral("FV")));

        EXPECT_EQ(OpenFakturaByDoklad(QString::fromLatin1(row.agenda), QString::fromLatin1(row.dokladS)), row.found);
        if (row.window) {
            auto *form = qobject_cast<TfmSFaktury *>(FindLForm(QString::fromLatin1(row.window)));
            ASSERT_TRUE(form);
            if (row.found)
                EXPECT_EQ(form->Header().FieldByName(QStringLiteral("DokladS"))->AsString(),
                          QString::fromLatin1(row.dokladS));
        } else {
            // The issued window was opened by the test itself, so only the absence of the received
            // one can show that the command opened nothing.
            EXPECT_FALSE(FindLForm(QStringLiteral("TfmSPrijateDokl")));
        }
        closeInvoiceWindows();
    });
}

// The row's name becomes part of the test's name, so it must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, OpenInvoiceOfReceivable, testing::ValuesIn(openRows),
                         [](const testing::TestParamInfo<OpenRow> &info) { return std::string(info.param.name); });

// The marked receivables mark their issued invoices, and only those: marks made before are cleared.
TEST_F(ReceivableInvoices, TheMarksOfReceivablesMarkTheirIssuedInvoices)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareInvoices(dm);
        TFTable &header = *dm.taVydaneFaktH;
        ASSERT_TRUE(header.Locate(QStringLiteral("DokladS"), QStringLiteral("FV2")));
        // FV2 is not among the receivables passed below, so its absence from the result proves
        // that the old mark was cleared.
        header.MarkedRows().SetCurrentMarked(true);

        EXPECT_TRUE(PrenestOznaceniDoFakturace(QStringLiteral("Pohledávky"), {QStringLiteral("FV1"),
                                                                               QStringLiteral("FW1")}));
        EXPECT_EQ(markedInvoices(header), (QStringList{QStringLiteral("FV1"), QStringLiteral("FW1")}));
        EXPECT_TRUE(messages->Asked().empty());
    });
}

// A receivable whose invoice is not to be found stops the transfer with a warning that names it; the
// invoices before it stay marked.
TEST_F(ReceivableInvoices, AnInvoiceNotFoundStopsTheTransferWithAWarning)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareInvoices(dm);
        TFTable &header = *dm.taVydaneFaktH;

        // FV2 exists but stands after the unknown FV9; that it stays unmarked shows that the
        // transfer stops there and does not merely skip one number.
        EXPECT_FALSE(PrenestOznaceniDoFakturace(
            QStringLiteral("Pohledávky"), {QStringLiteral("FV1"), QStringLiteral("FV9"), QStringLiteral("FV2")}));
        EXPECT_EQ(markedInvoices(header), QStringList{QStringLiteral("FV1")});
        ASSERT_EQ(messages->Asked().size(), 1u);
        EXPECT_EQ(messages->Last().Caption, QStringLiteral("Pohledávky"));
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Nelze najít fakturu FV9. Nastav ve fakturaci Vše a spusť znovu."));
    });
}
