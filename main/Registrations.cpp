#include "main/Registrations.h"

#include "app/DataFormFocus.h"
#include "app/FirmaSwitch.h"
#include "app/TfmMsgList.h"
#include "data/AgendaForms.h"
#include "data/DataModG.h"
#include "data/Nesrovnalosti.h"
#include "data/PostingRoutines.h"
#include "data/maintenance/UdrzbaModules.h"

void RegisterProgram()
{
    TNesrovnalostiServices::Window = ShowErrorWarningList;
    TNesrovnalostiServices::FocusField = FocusFieldControl;
    TNesrovnalostiServices::FocusOnDataForm = FocusOnDataForm;
    TDataFormServices::FindEditingDataForm = FindEditingDataForm;
    TableDisplayLabel = [](const TTable &table) { return dmG().GetTableDisplayLabel(table); };
    TUdrzbaModules::OpenFirma = [](qint32 firmaId, QString &message) {
        return TryOpenFirmaById(firmaId, message, false);
    };
}
