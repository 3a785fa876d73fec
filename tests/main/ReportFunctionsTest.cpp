#include "main/Registrations.h"

#include "app/FirmaSwitch.h"
#include "app/QFMain.h"
#include "app/StartUp.h"
#include "data/DataModG.h"
#include "data/company/TBoFirmy.h"
#include "data/dmAbs.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/report/TReportExpression.h"
#include "platform/ui/MessageService.h"
#include "tests/support/TestProgramRoot.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Takes every box as its default button and keeps nothing.
class ReportRunMessages : public MessageService
{
public:
    // The installation member receives this object and lives exactly as long as it does, so the
    // object has to outlive the program run that asks it.
    ReportRunMessages()
        : m_installation(*this)
    {}
    int Show(const MessageRequest &request) override
    {
        // The mask drops the icon and default-button bits, so only the set of buttons decides:
        // MB_YESNO with MB_ICONQUESTION still matches MB_YESNO and gives IDNO.
        switch (request.Flags & MB_TYPEMASK) {
        case MB_YESNO:
        case MB_YESNOCANCEL:
            return IDNO;
        case MB_OKCANCEL:
        case MB_RETRYCANCEL:
            return IDCANCEL;
        default:
            return IDOK;
        }
    }

private:
    InstalledService<MessageService> m_installation;
};

// No report is being printed here, so page one of one stands in for the page position an
// expression may ask for.
struct ReportRunContext : TReportExpressionContext
{
    int PageNumber() const override { return 1; }
    int PageCount() const override { return 1; }
};

QString evaluateInProgram(const QString &expression)
{
    const TReportValue v = TReportExpression::Compile(expression, nullptr)->Evaluate(ReportRunContext());
    // An error is printed as the marker followed by its own text. The rows compare the whole
    // string, so a bare "<chyba>" matches only an error whose text is empty.
    return v.isError() ? QStringLiteral("<chyba>") + v.Text : v.toText();
}

struct ProgramFunctionRow
{
    const char *name;
    const char *expression;
    const char *expected; // as printed; "<chyba>" for the error result
};

// What a template reads of the open company and its lists, through the program's own look-ups.
const ProgramFunctionRow withCompany[] = {
    {"CompanyName", "UctFyNazev", "Alfa s.r.o."},
    {"DoubleEntryBooks", "IsPodvojne", "True"},
    {"CompanyCaption", "NastavenaFirma", "Alfa s.r.o."},
    {"PartnerName", "NazevFirmy('NOV')", "Novák a syn"},
    {"PartnerFax", "GetAdresyFax('NOV')", "222333444"},
    {"PartnerPaymentTerm", "GetAdresySplatnost('NOV')", "14"},
    {"UnknownPartnerPaymentTerm", "GetAdresySplatnost('XYZ')", "<chyba>"},
    {"UnknownPartnerName", "NazevFirmy('XYZ')", ""},
    {"MainAccount", "UctFyBaUcet", "19-2000145399"},
    {"MainAccountBank", "UctFyKodBanky", "0800"},
    {"OwnAccountPlace", "MistoBanky('19-2000145399', '0800')", "Praha"},
    {"OwnAccountOfAnotherBank", "MistoBanky('19-2000145399', '0100')", ""},
    {"ChartAccountName", "RozvrhNazev('311')", "Odběratelé"},
    {"DueDateOfReceivable", "DatSplatByDokl('FV', '001', 0)", "31.01.2026"},
    {"VariableSymbolOfReceivable", "VarSymByDokl('FV', '001', 0)", "2026001"},
    {"RowsOfTheAddressBook", "GetRecordCountEx('taAdresy', 'Splatnost > 10')", "1"},
    {"RowsByAQuotedValue", "GetRecordCountEx('taAdresy', 'Firma = ''NOV''')", "1"},
    {"RowsByAWrite", "GetRecordCountEx('taAdresy', '1=1; DELETE FROM LADRESY')", "<chyba>"},
    {"AddressBookNotEmpty", "IsNotEmpty('taAdresy')", "True"},
    {"TaxAdviser", "DKUsrJmeno", "Eva"},
};

// With no company the answers differ by function: a fixed notice, False, an empty text or an
// error. DKUsrJmeno still gives Eva, because the test sets it in the main form's settings and not
// in the company.
const ProgramFunctionRow withoutCompany[] = {
    {"CompanyName", "UctFyNazev", "Firma není aktivní"},
    {"VatPayer", "UctFyPlatDPH", "Firma není aktivní"},
    {"MainAccount", "UctFyBaUcet", "Firma není aktivní"},
    {"DoubleEntryBooks", "IsPodvojne", "False"},
    {"OrderCaption", "CapZakazka", ""},
    {"PartnerName", "NazevFirmy('NOV')", "<chyba>"},
    {"TaxAdviser", "DKUsrJmeno", "Eva"},
    {"AddressBookCount", "GetRecordCountEx('taAdresy', '')", "<chyba>"},
};

// Stores just what the rows of withCompany look up; the company must already be open.
void prepareCompany(TDatabase &db)
{
    db.ExecSQL(QStringLiteral("INSERT INTO LADRESY (Firma, Nazev, Fax, Splatnost) VALUES (?, ?, ?, ?)"),
               {QStringLiteral("NOV"), QStringLiteral("Novák a syn"), QStringLiteral("222333444"), 14});
    // The term of 7 days keeps this partner out of 'Splatnost > 10', so that filter counts 1 of
    // the two partners.
    db.ExecSQL(QStringLiteral("INSERT INTO LADRESY (Firma, Nazev, Splatnost) VALUES (?, ?, ?)"),
               {QStringLiteral("KRA"), QStringLiteral("Král"), 7});
    // The bank code 0800 matters as much as the number: the same account asked for with 0100 must
    // find no place.
    db.ExecSQL(QStringLiteral("INSERT INTO LFIRMAUC (NazevUctu, BaUcet, KodBanky, Misto, Hlavni, DoklRada) "
                              "VALUES ('BU', '19-2000145399', '0800', 'Praha', 1, 'BU')"));
    // Clears any row the new company already has for 311, so the name read back can only be the
    // one inserted next.
    db.ExecSQL(QStringLiteral("DELETE FROM LROZVRH WHERE Ucet = '311'"));
    db.ExecSQL(QStringLiteral("INSERT INTO LROZVRH (Ucet, Nazev, TypUctu, PocetAU) VALUES ('311', ?, 'A', 0)"),
               {QStringLiteral("Odběratelé")});
    // The series FV is replaced in the same way, before a document is stored under it.
    db.ExecSQL(QStringLiteral("DELETE FROM LDOKLADY WHERE Rada = 'FV'"));
    db.ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, PristiCislo, Mena, PS, Prijem, Vydej) "
                              "VALUES ('FV', 'Faktury', 'PZ', '002', 'CZK', 0, 0, 0)"));
    // Series FV and number 001 are the key that the due date and variable symbol rows ask by; the
    // date comes back printed as 31.01.2026.
    db.ExecSQL(QStringLiteral("INSERT INTO CPZ (DoklSRada, DoklSCislo, DokladS, TypDokladu, SmerPlatby, Mena, Celkem, "
                              "VarSym, DatumSpl) VALUES ('FV', '001', 'FV001', 'F', 'P', 'CZK', 1000, '2026001', ?)"),
               {QDate(2026, 1, 31)});
}

void checkRows(const char *world, const ProgramFunctionRow *begin, const ProgramFunctionRow *end)
{
    for (const ProgramFunctionRow *row = begin; row != end; ++row) {
        // Both tables use some of the same names, so the prefix tells "company/PartnerName" from
        // "none/PartnerName" in a failure.
        SCOPED_TRACE(std::string(world) + "/" + row->name);
        EXPECT_EQ(evaluateInProgram(QString::fromUtf8(row->expression)), QString::fromUtf8(row->expected));
    }
}

TEST(ReportFunctionsInTheProgram, ReadTheOpenCompanyItsListsAndTheUsersSettings)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    TestProgramRoot programRoot(root.path());
    // Installed before the program starts, so that boxes raised during start-up are answered too.
    ReportRunMessages messages;
    RegisterProgram();
    TStartUpHooks hooks;
    // The hook captures locals by reference, which holds because RunProgram calls it while this
    // test is still on the stack.
    hooks.BeforeMessageLoop = [&] {
        TfmMain *main = MainForm();
        // EXPECT with an explicit return is needed here: a failing ASSERT returns without a value,
        // which a lambda returning bool does not allow.
        EXPECT_NE(main, nullptr);
        if (!main)
            return false;
        main->Settings().DKJmeno = QStringLiteral("Eva");
        TBoFirmy list(&DbFirmy(), &DbFirma());
        QString error;
        const int firma = list.CreateFirma(QStringLiteral("Alfa"), QStringLiteral("Alfa s.r.o."), true,
                                           QStringLiteral("ALFA"), QStringLiteral("P"), QDate(2026, 1, 1), false, false,
                                           error);
        EXPECT_GT(firma, 0) << error.toStdString();
        EXPECT_TRUE(TryOpenFirmaById(firma, error, false)) << error.toStdString();
        TdmAbs *ledger = dmG().CompanyModule(TCompanyModule::L);
        EXPECT_NE(ledger, nullptr);
        if (!ledger)
            return false;
        // The rows go into the ledger's own database, reached through the first of its tables.
        prepareCompany(*ledger->Tables().front()->Database());
        checkRows("company", std::begin(withCompany), std::end(withCompany));
        // Closing has to come after the first table of rows and before the second, since the same
        // functions are expected to answer differently.
        CloseFirma();
        checkRows("none", std::begin(withoutCompany), std::end(withoutCompany));
        return false;
    };
    EXPECT_EQ(RunProgram(root.path(), {QStringLiteral("tovrel"), root.path()}, true, hooks), 0);
}

} // namespace
