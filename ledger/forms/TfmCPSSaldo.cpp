/*
 * Shows the opening balances of the subledger as a grid of fixed columns and keeps the window
 * registered with the data module from construction to destruction.
 */
#include "ledger/forms/TfmCPSSaldo.h"

#include "ledger/DataModC.h"
#include "ledger/forms/GridDetailColumns.h"

#include "lib/datasets/FDBTable.h"

TfmCPSSaldo::TfmCPSSaldo(TdmC &dm, QWidget *parent)
    : TfmAbsDb(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("fmCPSSaldo"));
    SetCaption(QStringLiteral("Saldokonto - počáteční zůstatky"));
    AddDataSource(dm.DataSourceOf(dm.taPSSaldo));
    // The rules show their record checks in this window while it is open.
    dm.SetAgendaForm(*dm.taPSSaldo, this);
    SetGridDetailColumns(*this, MainDataSource(),
                         {{"KdyUcPripad", "Uskutečnění", 75},
                          {"Doklad", "Doklad", 90},
                          {"ParZnak", "Pár. zn.", 90},
                          {"Text", "Text", 200},
                          {"Ucet", "Účet", 60},
                          {"Strana", "Strana", 40},
                          {"Castka", "Částka", 90},
                          {"Firma", "Firma", 70}},
                         [](TField &) {});
    resize(820, 480);
}

TfmCPSSaldo::~TfmCPSSaldo()
{
    // Ends the registration made in the constructor, so the module does not keep a pointer to this
    // window after it is gone. m_dm is a reference, so the module must outlive the window.
    m_dm.SetAgendaForm(*m_dm.taPSSaldo, nullptr);
}
