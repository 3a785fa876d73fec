/*
 * Connects the export and import commands of database windows to handlers that open the matching
 * wizard. Both handlers take the same path: find the window's table, ask the form for its options,
 * create the wizard with the settings file, pass the options on and show it modally. The table is
 * looked up when the command runs, so it follows the data set active at that moment.
 */
#include "exchange/csv/RegisterCsvWizards.h"

#include "app/QFMain.h"
#include "app/dataforms/DbFormCommands.h"
#include "app/dataforms/QFAbsDb.h"
#include "exchange/csv/TfmExportCSVPruv.h"
#include "exchange/csv/TfmImportCSVPruv.h"
#include "lib/datasets/DataSetRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TField.h"
#include "platform/ui/TDBGrid.h"

namespace {

TFTable *csvFormTable(TfmAbsDb &form)
{
    // The main data set is used only when none is active; an active one of another type gives
    // null, and the command then does nothing.
    return dynamic_cast<TFTable *>(form.GetActiveDataSet() ? form.GetActiveDataSet() : form.MainDataSet());
}

// The fields the window's grid of the table shows: the ones a first export offers checked.
QStringList csvGridFields(TfmAbsDb &form, TFTable &table)
{
    QStringList names;
    for (const TDBGrid *grid : form.findChildren<TDBGrid *>()) {
        if (grid->DataSet() != &table)
            continue;
        // Names come in the table's field order, not the grid's column order, and from the first
        // matching grid alone; without such a grid the list stays empty.
        for (int i = 0; i < table.FieldCount(); ++i)
            if (GridShowsField(table.Fields(i), *grid))
                names << table.Fields(i)->FieldName();
        break;
    }
    return names;
}

QString csvSettingsFile(TfmAbsDb &form)
{
    TfmMain *main = MainForm();
    // The form's own name serves only when there is no main window.
    return CsvSettingsFileName(main ? main->GetUserIniName() : form.GetUserIniName());
}

} // namespace

void RegisterCsvWizards()
{
    RegisterDbFormCommand(DbFormCommand::RunExportCSVPruv, [](TfmAbsDb &form, const QString &) {
        TFTable *table = csvFormTable(form);
        if (!table)
            return;
        const TCsvTableOptions options = form.CsvExportOptions(*table);
        FormPtr<TfmExportCSVPruv> wizard =
            TForm::Create<TfmExportCSVPruv>(*table, csvGridFields(form, *table), csvSettingsFile(form));
        // Set before ShowModal, which returns only once the wizard is closed.
        wizard->SetupDisconnect(options.ShowOption, options.OptionCaption, options.OptionDefault, options.OptionHint);
        wizard->ShowModal();
    });
    RegisterDbFormCommand(DbFormCommand::RunImportCSVPruv, [](TfmAbsDb &form, const QString &fileName) {
        TFTable *table = csvFormTable(form);
        if (!table)
            return;
        const TCsvTableOptions options = form.CsvImportOptions(*table);
        FormPtr<TfmImportCSVPruv> wizard = TForm::Create<TfmImportCSVPruv>(*table, fileName, csvSettingsFile(form));
        wizard->SetupWithMaster(options.ShowOption, options.OptionCaption, options.OptionDefault, options.OptionHint);
        wizard->SetRequiredFields(options.RequiredFields);
        wizard->ShowModal();
    });
}
