#pragma once

#include "data/dmAbsS.h"

#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class TdmL;
class TBankaPRules;
class TBankaRules;
class TDataSource;
class TDenikTableRules;
class TFTable;
class TField;
class TForm;
class TIntDoklRules;
class TIntDoklSDRules;
class TNotifyEvents;
class TPokladnaRules;
class TPokladnaSDRules;
class TPostingService;
class TPrevPrikPRules;
class TPrevPrikRules;
class TPZRules;
class TPSSaldoRules;
class TUzavOpRules;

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

    TFTable *taDenik = nullptr;
    TFTable *taUzavOp = nullptr;
    TFTable *taPokladna = nullptr;
    TFTable *taPokladnaSD = nullptr;
    TFTable *taBanka = nullptr;
    TFTable *taBankaP = nullptr;
    TFTable *taPrevPrik = nullptr;
    TFTable *taPrevPrikP = nullptr;
    TFTable *taIntDokl = nullptr;
    TFTable *taIntDoklSD = nullptr;
    TFTable *taPZ = nullptr;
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
    // Another company's connection replaces this one's: the posting engine goes with the old connection.
    bool ConnectData(const QString &localRoot, const QString &sharedRoot, QString &msg, bool noOpen) override;
    void Disconnect() override;
    void FirmaChanged() override;
    void FirmaSettingsChanged() override;
    void GetDataFolderName(QString &name) const override { name = QStringLiteral("CDATA"); }
    void SetConfirmUsr(bool post, bool deleteRecord) override;
    // The company's data maintenance: the accounting data rebuilt from the documents.
    void CheckData(TUdrzbaItem &item) override;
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
    // The rules of the document agendas and their items, bound while the tables are open, whatever window
    // is open, so that a batch run or an import saves through them too; throw otherwise.
    TPokladnaRules &Pokladna() const;
    TPokladnaSDRules &PokladnaSD() const;
    TBankaRules &Banka() const;
    TBankaPRules &BankaP() const;
    TIntDoklRules &IntDokl() const;
    TIntDoklSDRules &IntDoklSD() const;
    TPrevPrikRules &PrevPrik() const;
    TPrevPrikPRules &PrevPrikP() const;
    TUzavOpRules &UzavOp() const;
    TPSSaldoRules &PSSaldo() const;

    // The window of the agenda whose header table is Header, while it is open (null: none); the record
    // checks show their lists in it and a new record takes its series from its navigator.
    void SetAgendaForm(const TFTable &header, TForm *form);
    TForm *AgendaForm(const TFTable &header) const;

    // The module's one posting engine over its company connection, made on first use.
    TPostingService &Posting();
    // Puts another posting service in place of the engine (tests).
    void SetPosting(std::unique_ptr<TPostingService> posting);

private:
    TFTable *addTable(const QString &component, const QString &tableName);
    std::vector<TFTable *> openOrder() const;
    void checkItemKeys();
    void bindAgendaRules();
    void releaseAgendaRules();
    std::function<TForm *()> agendaForm(const TFTable *header);

    TdmL &m_dmL;
    std::vector<std::unique_ptr<TDataSource>> m_sources;
    std::vector<std::unique_ptr<TNotifyEvents>> m_notifiers;
    std::unique_ptr<TPostingService> m_posting;
    std::unique_ptr<TPZRules> m_pzRules;
    std::unique_ptr<TDenikTableRules> m_denikRules;
    std::unique_ptr<TPokladnaRules> m_pokladna;
    std::unique_ptr<TPokladnaSDRules> m_pokladnaSD;
    std::unique_ptr<TBankaRules> m_banka;
    std::unique_ptr<TBankaPRules> m_bankaP;
    std::unique_ptr<TIntDoklRules> m_intDokl;
    std::unique_ptr<TIntDoklSDRules> m_intDoklSD;
    std::unique_ptr<TPrevPrikRules> m_prevPrik;
    std::unique_ptr<TPrevPrikPRules> m_prevPrikP;
    std::unique_ptr<TUzavOpRules> m_uzavOp;
    std::unique_ptr<TPSSaldoRules> m_psSaldo;
    std::map<const TFTable *, TForm *> m_agendaForms;
};
