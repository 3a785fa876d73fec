#pragma once

#include "data/dmAbsS.h"

#include <QStringList>

#include <memory>
#include <vector>

class TdmL;
class TDataSource;
class TDenikTableRules;
class TDocumentTable;
class TField;
class TNotifyEvents;
class TPostingService;
class TPZRules;

// The accounting data module of the open company: the document tables of its CDATA folder (cash
// vouchers, bank statements, internal documents, payment orders, receivables and payables, the journal
// and the closing operations), the rules every document agenda shares, and the hand-over of saved
// document lines to the posting engine. It shares the company connection with the ledger module, so a
// document, the totals it moves in the ledger lists and its journal lines are saved in one unit of work.
class TdmC : public TdmAbsS
{
public:
    TdmC(const TDataModuleContext &context, TdmL &dmL);
    ~TdmC() override;

    TdmL &dmL() const { return m_dmL; }

    TDocumentTable *taDenik = nullptr;
    TFTable *taUzavOp = nullptr;
    TDocumentTable *taPokladna = nullptr;
    TDocumentTable *taPokladnaSD = nullptr;
    TDocumentTable *taBanka = nullptr;
    TDocumentTable *taBankaP = nullptr;
    TDocumentTable *taPrevPrik = nullptr;
    TDocumentTable *taPrevPrikP = nullptr;
    TDocumentTable *taIntDokl = nullptr;
    TDocumentTable *taIntDoklSD = nullptr;
    TDocumentTable *taPZ = nullptr;
    TFTable *taPZZ = nullptr;
    TFTable *taPSSaldo = nullptr;
    TFTable *taDenikZO = nullptr;

    // The data source of a table (none for CPZZ).
    TDataSource *DataSourceOf(const TFTable *table) const;
    TNotifyEvents *NotifierOf(const TDataSource *source) const;

    // Off while a program fills documents by itself: the field rules then ask and warn about nothing.
    bool Interactive = true;
    // Off while data are taken over from a receivable or payable: a new posting kind sets its VAT type
    // without asking.
    bool AskTypDPH = true;

    // --- overrides of the base
    void OpenTables() override;
    void Disconnect() override;
    void GetDataFolderName(QString &name) const override { name = QStringLiteral("CDATA"); }
    void SetConfirmUsr(bool post, bool deleteRecord) override;
    void WriteMasterDetails(TExIniFile &ini) override;
    bool GetFieldCodes(const TField &field, QStringList &list, int &itemIndex) override;

    // --- shared operations of the document rules
    // True, after an error box naming them, when a list the documents need holds an unsaved record; the
    // receivables and payables count unless they are the document's own table.
    bool CheckUnsavedLists(const TFTable *own = nullptr);
    // The account fields of the documents and the journal, for the account re-mapping.
    void GetUcetFields(QList<TField *> &list) const;
    // The number of receivables and payables with the variable symbol; with exactly one, its designation.
    int FindPZByVarSym(const QString &varSym, QString &dokladS);

    // The rules of the receivables and payables, bound while the tables are open; throws otherwise.
    TPZRules &PZ() const;
    // The rules of the journal lines changed by hand, bound while the tables are open; throws otherwise.
    TDenikTableRules &Denik() const;

    // The posting engine, made by its registered factory on first use; throws when none is registered.
    TPostingService &Posting();
    // Puts another engine in place of the registered one (tests, data maintenance).
    void SetPosting(std::unique_ptr<TPostingService> posting);

private:
    TDocumentTable *addTable(const QString &component, const QString &tableName);
    std::vector<TFTable *> openOrder() const;
    void checkItemKeys();

    TdmL &m_dmL;
    std::vector<std::unique_ptr<TDataSource>> m_sources;
    std::vector<std::unique_ptr<TNotifyEvents>> m_notifiers;
    std::unique_ptr<TPostingService> m_posting;
    std::unique_ptr<TPZRules> m_pzRules;
    std::unique_ptr<TDenikTableRules> m_denikRules;
};
