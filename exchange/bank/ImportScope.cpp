/*
 * Prepares the bank statement tables for an import and puts their settings back afterwards. The
 * constructor keeps the form and the confirmation settings while it replaces them, and notes
 * whether it linked the lines; the destructor relies on these three to undo the changes.
 * CompleteImportedLine stands apart and sets the last fields of a line before its save.
 */
#include "exchange/bank/ImportScope.h"

#include "ledger/Banka.h"
#include "ledger/DataModC.h"
#include "ledger/DataSetStates.h"
#include "ledger/posting/PostingSettings.h"

#include "data/PostingRoutines.h"
#include "lib/datasets/FDBTable.h"

TStatementImportScope::TStatementImportScope(TdmC &dm)
    : m_dm(dm)
    , m_form(dm.AgendaForm(*dm.taBanka))
    , m_batch(dm, *dm.taBanka, {dm.taBanka, dm.taBankaP, dm.taPZ})
    , m_relinked(false)
    , m_bankaConfirm(SuspendConfirmUsr(*dm.taBanka))
    , m_linesConfirm(SuspendConfirmUsr(*dm.taBankaP))
{
    m_dm.SetAgendaForm(*m_dm.taBanka, nullptr);
    m_relinked = m_dm.Banka().RelinkBankaP();
}

TStatementImportScope::~TStatementImportScope()
{
    // a line or statement left in edit by a failed save goes before the tables leave the run
    for (TFTable *table : {m_dm.taBankaP, m_dm.taBanka})
        if (IsEditing(*table))
            try {
                table->Cancel();
            } catch (...) {
                // leaving the scope: the failure that got here is the one reported
            }
    // Unlinked when this scope made the link, so one that existed before stays.
    if (m_relinked)
        m_dm.Banka().UnlinkBankaP();
    RestoreConfirmUsr(*m_dm.taBankaP, m_linesConfirm);
    RestoreConfirmUsr(*m_dm.taBanka, m_bankaConfirm);
    // m_batch is destroyed after this body, so the form is back in place before the batch ends.
    m_dm.SetAgendaForm(*m_dm.taBanka, m_form);
}

void CompleteImportedLine(TFTable &lines, const TPostingSettings &settings)
{
    const auto f = [&lines](const char *name) { return lines.FieldByName(QString::fromLatin1(name)); };
    if (!settings.IsDomacnost) {
        // With IsPU set, two filled accounts make up for a missing Druh; without it the missing
        // Druh alone gives "P".
        const bool bezDruhu = f("Druh")->AsString().isEmpty();
        const bool bezUctu = f("UcetMD")->AsString().isEmpty() || f("UcetD")->AsString().isEmpty();
        if (bezDruhu && (!settings.IsPU || bezUctu))
            f("ZpusobUctovani")->SetAsString(QStringLiteral("P"));
    }
    f("Uctovano")->SetAsString(QStringLiteral("N"));
    f("ZpracovatDPH")->SetAsBoolean(false);
}
