/*
 * Checks the stock functions that report templates call, by compiling an expression from text,
 * evaluating it and comparing the printed result. The module source and the functions must be in
 * place before anything is evaluated, so each test sets them first. A table of rows covers
 * arguments, errors and unknown codes against one known card, and a separate test takes its codes
 * from the company's own lists.
 */
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/StockReportFunctions.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/report/TReportExpression.h"
#include "stock/forms/StockModule.h"

namespace {

struct StockFunctionContext : TReportExpressionContext
{
    int PageNumber() const override { return 1; }
    int PageCount() const override { return 1; }
};

// An error prints as "<chyba>" followed by its text, so a row expecting just "<chyba>" also
// requires that text to be empty.
QString evaluateStock(const QString &expression)
{
    const TReportValue v = TReportExpression::Compile(expression, nullptr)->Evaluate(StockFunctionContext());
    return v.isError() ? QStringLiteral("<chyba>") + v.Text : v.toText();
}

// The first code of a stock list with its name, as the new company's defaults have them.
std::pair<QString, QString> firstCode(TFTable &table, const char *keyField)
{
    // Moves the table's own cursor and needs a row to stand on, so the caller passes over empty
    // tables.
    table.First();
    return {table.FieldByName(QLatin1String(keyField))->AsString(), table.FieldByName(QStringLiteral("Nazev"))->AsString()};
}

struct StockFunctionRow
{
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char *name;
    const char *expression;
    const char *expected; // as printed; "<chyba>" for the error result
};

// Wrong argument types or counts give the error result, while an unknown code gives empty text.
// The literal's form matters: 3.0 times 0.125 is 0.375 and prints as 0,38, but a whole 3 is an
// error.
const StockFunctionRow stockRows[] = {
    {"BankTransfer", "ZpUhrady('B')", "Bankovním převodem"},
    {"Card", "ZpUhrady('K')", "Kartou"},
    {"LowerCaseCodeUndetermined", "ZpUhrady('b')", "Neurčeno"},
    {"PaymentMethodOfANumber", "ZpUhrady(1)", "<chyba>"},
    {"LineTotalHalfAwayFromZero", "CalcObjPCelkem(3.0, 0.125)", "0,38"},
    {"LineTotalOfAWholeQuantity", "CalcObjPCelkem(3, 0.125)", "<chyba>"},
    {"CardStock", "CalcCenikStavSkladu(12.5, 2.5)", "15"},
    {"CardStockWithOneArgument", "CalcCenikStavSkladu(12.5)", "<chyba>"},
    {"ReceivedOrder", "OBJIsPrijata('O')", "True"},
    {"LowerCaseOrderType", "OBJIsPrijata('o')", "False"},
    {"LongerOrderType", "OBJIsPrijata('OV')", "False"},
    {"EmptyOrderType", "OBJIsPrijata('')", "False"},
    {"PricesWithoutVatWithAnArgument", "GetSklParCenybezDPH(1)", "<chyba>"},
    {"PricesWithoutVat", "GetSklParCenybezDPH", "True"}, // a new VAT payer keeps its prices without VAT
    {"CardName", "GetCenikNazev('HL', 'CHL')", "Chléb"},
    {"UnknownCard", "GetCenikNazev('HL', 'XXX')", ""},
    {"CardOfAnotherWarehouse", "GetCenikNazev('JI', 'CHL')", ""},
    {"UnknownWarehouse", "GetSkladyNazev('ŽŽŽ')", ""},
    {"UnknownMovementType", "GetTypyPohNazev('ŽŽŽ')", ""},
};

class StockReportFunctions : public StockProgram, public ::testing::WithParamInterface<StockFunctionRow>
{};

TEST_P(StockReportFunctions, Evaluate)
{
    // Module holds a function, so it can be set before the company is entered; StockModule() runs
    // only when that function is called.
    TStockReportSources::Module = [] { return StockModule(); };
    RegisterStockReportFunctions();
    inCompany("P", [&] {
        TdmS &dm = dmS();
        // This card answers the CardName row; the rows asking for XXX or for warehouse JI each
        // miss it by one part of the key.
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, TypPolozky, GenerovatPohyb) "
                                         "VALUES ('HL', 'CHL', ?, 'Z', 1)"),
                          {QStringLiteral("Chléb")});
        EXPECT_EQ(evaluateStock(QString::fromUtf8(GetParam().expression)), QString::fromUtf8(GetParam().expected));
    });
}

INSTANTIATE_TEST_SUITE_P(Rows, StockReportFunctions, ::testing::ValuesIn(stockRows),
                         [](const auto &info) { return std::string(info.param.name); });

// The names behind the codes the new company's stock lists hold.
TEST_F(StockProgram, StockCodeNamesReachTemplates)
{
    TStockReportSources::Module = [] { return StockModule(); };
    RegisterStockReportFunctions();
    inCompany("P", [&] {
        TdmS &dm = dmS();
        // firstCode reads straight from these tables, so both must be open first.
        if (!dm.taSklady->Active())
            dm.taSklady->Open();
        if (!dm.taTypyPoh->Active())
            dm.taTypyPoh->Open();
        for (const auto &[table, key, function] :
             {std::tuple{dm.taSklady, "Sklad", "GetSkladyNazev"}, std::tuple{dm.taTypyPoh, "TypPohybu", "GetTypyPohNazev"}}) {
            if (table->IsEmpty())
                continue;
            const auto [code, name] = firstCode(*table, key);
            // The code is placed in quotes as a template would write it, so HL becomes
            // GetSkladyNazev('HL').
            EXPECT_EQ(evaluateStock(QStringLiteral("%1('%2')").arg(QLatin1String(function), code)), name) << function;
        }
    });
    // Outside the company the same call is an error, unlike an unknown warehouse inside it, which
    // gives empty text.
    EXPECT_EQ(evaluateStock(QStringLiteral("GetSkladyNazev('HL')")), QStringLiteral("<chyba>"));
}
} // namespace
