/*
 * Builds the program's table of report types at start. One call first fills the questions that
 * providers put to the user, then type 1100 is registered directly with its preparing function,
 * and the remaining types are left to the registration function of each provider group. A new
 * provider group needs both its include and its call in RegisterReportTypes: an include alone
 * still compiles, but the group's types would not be registered from here.
 */
#include "reports/providers/ReportProviders.h"

#include "reports/framework/ReportTypes.h"
#include "reports/providers/RegisterReportQuestions.h"
#include "reports/providers/accounting/AccountReports.h"
#include "reports/providers/assetreports/RegisterAssetReports.h"
#include "reports/providers/accounting/AnalyticLedger.h"
#include "reports/providers/accounting/FinancialOverview.h"
#include "reports/providers/accounting/FormulaUsage.h"
#include "reports/providers/accounting/JournalReports.h"
#include "reports/providers/accounting/LedgerReports.h"
#include "reports/providers/accounting/OpenItemsReports.h"
#include "reports/providers/accounting/SingleEntryStatements.h"
#include "reports/providers/accounting/StatementReports.h"
#include "reports/providers/ledger/AddressBookReports.h"
#include "reports/providers/ledger/JournalAnalyses.h"
#include "reports/providers/ledger/JournalColumns.h"
#include "reports/providers/office/TiskopisyList.h"
#include "reports/providers/payroll/RegisterPayrollReports.h"
#include "reports/providers/recordchecks/RegisterStockAndOfficeReports.h"
#include "reports/providers/singleentry/AgendaChecks.h"
#include "reports/providers/singleentry/BankReports.h"
#include "reports/providers/singleentry/CashDeskReports.h"
#include "reports/providers/singleentry/CashJournalReports.h"
#include "reports/providers/singleentry/ClosingOperationReports.h"
#include "reports/providers/singleentry/InternalDocumentReports.h"
#include "reports/providers/singleentry/JournalOverviews.h"
#include "reports/providers/singleentry/NumberingGaps.h"
#include "reports/providers/singleentry/PaymentOrderReports.h"
#include "reports/providers/singleentry/PaymentsAtDate.h"
#include "reports/providers/singleentry/PostingChecks.h"
#include "reports/providers/singleentry/ReceivablesReports.h"
#include "reports/providers/singleentry/RecordChecks.h"
#include "reports/providers/singleentry/SelectedCashBook.h"
#include "reports/providers/singleentry/VatDateChecks.h"
#include "reports/providers/singleentry/VatRecords.h"
#include "reports/providers/stock/InvoiceReports.h"
#include "reports/providers/stock/LabelReports.h"
#include "reports/providers/stock/MovementReports.h"
#include "reports/providers/stock/OrderReports.h"
#include "reports/providers/stock/PriceListReports.h"
#include "reports/providers/stock/StockOperationReports.h"

void RegisterReportTypes()
{
    // Only assigns the question slots and opens no dialog, so it can run before any company or
    // window exists.
    RegisterReportQuestions();
    // the companies and their stored tax forms
    ReportTypes().Register(1100, PrepareTiskopisyList);
    // The accounting group starts here, including RegisterSingleEntryStatements, whose header lies
    // in the accounting folder and not in singleentry. Two more accounting calls,
    // RegisterFormulaUsage and RegisterOpenItemsReports, stand further down.
    RegisterJournalReports();
    RegisterLedgerReports();
    RegisterAnalyticLedger();
    RegisterAccountReports();
    RegisterStatementReports();
    RegisterSingleEntryStatements();
    RegisterFinancialOverview();
    // From here to RegisterStockOperationReports come the providers of the stock folder.
    RegisterInvoiceReports();
    RegisterLabelReports();
    RegisterPriceListReports();
    RegisterOrderReports();
    RegisterMovementReports();
    RegisterStockOperationReports();
    // The singleentry folder runs from here to RegisterVatRecords.
    RegisterCashDeskReports();
    RegisterCashJournalReports();
    RegisterClosingOperationReports();
    RegisterJournalOverviews();
    RegisterBankReports();
    RegisterReceivablesReports();
    RegisterPaymentsAtDate();
    RegisterInternalDocumentReports();
    RegisterPaymentOrderReports();
    RegisterNumberingGaps();
    RegisterSelectedCashBook();
    RegisterAgendaChecks();
    RegisterPostingChecks();
    // Belongs to singleentry/RecordChecks.h; the folder named recordchecks is entered through
    // RegisterStockAndOfficeReports below.
    RegisterRecordChecks();
    RegisterVatDateChecks();
    RegisterVatRecords();
    // The three calls from here on cover the ledger folder.
    RegisterAddressBookReports();
    RegisterJournalAnalyses();
    RegisterJournalColumns();
    RegisterFormulaUsage();
    RegisterOpenItemsReports();
    // Payroll, recordchecks and assetreports each have a single entry point, so a new report in
    // those folders is added behind that function and not in this list.
    RegisterPayrollReports();
    RegisterStockAndOfficeReports();
    RegisterAssetReports();
}
