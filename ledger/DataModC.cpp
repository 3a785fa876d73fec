#include "ledger/DataModC.h"

#include "ledger/AccountingUpkeepRun.h"

#include "ledger/Banka.h"
#include "ledger/BankaP.h"
#include "ledger/DataModL.h"
#include "ledger/DenikTableRules.h"
#include "ledger/IntDokl.h"
#include "ledger/IntDoklCalc.h"
#include "ledger/IntDoklSD.h"
#include "ledger/PZCalcFields.h"
#include "ledger/PZRules.h"
#include "ledger/Pokladna.h"
#include "ledger/PokladnaCalc.h"
#include "ledger/PokladnaSD.h"
#include "ledger/PostingService.h"
#include "ledger/PrevPrik.h"
#include "ledger/PrevPrikP.h"
#include "ledger/PSSaldo.h"
#include "ledger/UzavOp.h"

#include "data/DataModLsys.h"
#include "data/PostingRoutines.h"
#include "data/QGNotify.h"
#include "data/company/TBoFirma.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/SqlTables.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TSqlStatement.h"

namespace {

using TableList = std::initializer_list<TFTable *>;

const QString kDocumentLinkFields = QStringLiteral("DoklRada;DoklCislo");

template <class Rules>
Rules &bound(const std::unique_ptr<Rules> &rules, const char *agenda)
{
    if (!rules)
        throw Exception(QStringLiteral("Vnitřní chyba programu: pravidla agendy %1 nejsou připravena.")
                            .arg(QString::fromUtf8(agenda)));
    return *rules;
}

} // namespace

TdmC::TdmC(const TDataModuleContext &context, TdmL &dmL)
    : TdmAbsS(QStringLiteral("TdmC"), QStringLiteral("TovrelCS"), context)
    , m_dmL(dmL)
{
    taPZ = addTable(QStringLiteral("taPZ"), QStringLiteral("CPZ.DB"));
    taPZZ = addTable(QStringLiteral("taPZZ"), QStringLiteral("CPZZ.DB"));
    taPokladna = addTable(QStringLiteral("taPokladna"), QStringLiteral("CPOKL.DB"));
    taPokladnaSD = addTable(QStringLiteral("taPokladnaSD"), QStringLiteral("CPOKLSD.DB"));
    taIntDokl = addTable(QStringLiteral("taIntDokl"), QStringLiteral("CINTDOKL.DB"));
    taIntDoklSD = addTable(QStringLiteral("taIntDoklSD"), QStringLiteral("CINTDOKLSD.DB"));
    taBanka = addTable(QStringLiteral("taBanka"), QStringLiteral("CBANKA.DB"));
    taBankaP = addTable(QStringLiteral("taBankaP"), QStringLiteral("CBANKAP.DB"));
    taPrevPrik = addTable(QStringLiteral("taPrevPrik"), QStringLiteral("CPREPR.DB"));
    taPrevPrikP = addTable(QStringLiteral("taPrevPrikP"), QStringLiteral("CPREPRP.DB"));
    taDenik = addTable(QStringLiteral("taDenik"), QStringLiteral("CDENIK.DB"));
    taUzavOp = addTable(QStringLiteral("taUzavOp"), QStringLiteral("CUZAVOP.DB"));
    taPSSaldo = addTable(QStringLiteral("taPSSaldo"), QStringLiteral("CPSSALDO.DB"));
    taDenikZO = addTable(QStringLiteral("taDenikZO"), QStringLiteral("CDENIKZO.DB"));

    for (TFTable *table : TableList{taPokladna, taPokladnaSD, taIntDokl, taIntDoklSD, taBanka, taBankaP, taPrevPrik,
                                    taPrevPrikP, taPZ, taDenik, taUzavOp, taPSSaldo, taDenikZO})
        m_sources.push_back(std::make_unique<TDataSource>(table));
    for (TFTable *table : TableList{taPokladna, taPokladnaSD, taIntDokl, taIntDoklSD, taBanka, taBankaP, taPrevPrik,
                                    taPrevPrikP, taPZ, taDenik, taUzavOp, taPSSaldo})
        m_notifiers.push_back(std::make_unique<TNotifyEvents>(DataSourceOf(table)));
    for (TFTable *table :
         TableList{taPokladna, taPokladnaSD, taIntDokl, taIntDoklSD, taBanka, taBankaP, taPrevPrik, taPrevPrikP, taPZ})
        table->InitNullValues = false;
    HookPokladnaCalcFields(*this);
    HookBankaCalcFields(*this);
    HookIntDoklCalcFields(*this);
    HookUzavOpCalcFields(*this);
    taDenik->BeforeOpen = [](TDataSet &ds) { TDenikTableRules::AddDisplayFields(static_cast<TTable &>(ds)); };
    taPZ->BeforeOpen = [](TDataSet &ds) { AddPZDisplayFields(static_cast<TTable &>(ds)); };
    taPZ->OnCalcFields = [this](TDataSet &ds) { CalcPZFields(*this, ds); };
    FinishCreate();
}

TdmC::~TdmC() = default;

TFTable *TdmC::addTable(const QString &component, const QString &tableName)
{
    auto table = std::make_unique<TFTable>();
    table->SetTableName(tableName);
    return static_cast<TFTable *>(AddSharedTable(component, std::move(table)));
}

TDataSource *TdmC::DataSourceOf(const TFTable *table) const
{
    for (const auto &source : m_sources)
        if (source->DataSet() == table)
            return source.get();
    return nullptr;
}

TNotifyEvents *TdmC::NotifierOf(const TDataSource *source) const
{
    for (const auto &notifier : m_notifiers)
        if (notifier->DataSource() == source)
            return notifier.get();
    return nullptr;
}

std::vector<TFTable *> TdmC::openOrder() const
{
    return {taPZ,     taPZZ,      taPokladna,  taPokladnaSD, taIntDokl, taIntDoklSD, taBanka,
            taBankaP, taPrevPrik, taPrevPrikP, taDenik,      taUzavOp,  taPSSaldo};
}

void TdmC::OpenTables()
{
    releaseAgendaRules();
    m_pzRules.reset();
    m_denikRules.reset();
    m_denikRules = std::make_unique<TDenikTableRules>(*this);
    for (TFTable *table : openOrder()) {
        table->SetIndexName(QString());
        OpenTable(*table);
        if (table == taPokladnaSD || table == taBankaP || table == taPrevPrikP)
            table->SetMasterSource(nullptr);
    }
    checkItemKeys();
    m_pzRules = std::make_unique<TPZRules>(*this);
    bindAgendaRules();
}

std::function<TForm *()> TdmC::agendaForm(const TFTable *header)
{
    return [this, header] { return AgendaForm(*header); };
}

// Each agenda's items stand on its header's rules.
void TdmC::bindAgendaRules()
{
    m_pokladna = std::make_unique<TPokladnaRules>(*this, agendaForm(taPokladna));
    m_pokladnaSD = std::make_unique<TPokladnaSDRules>(*this, *m_pokladna);
    m_banka = std::make_unique<TBankaRules>(*this, agendaForm(taBanka));
    m_bankaP = std::make_unique<TBankaPRules>(*this, *m_banka, agendaForm(taBanka));
    m_intDokl = std::make_unique<TIntDoklRules>(*this, agendaForm(taIntDokl));
    m_intDoklSD = std::make_unique<TIntDoklSDRules>(*this, *m_intDokl, agendaForm(taIntDokl));
    m_prevPrik = std::make_unique<TPrevPrikRules>(*this, agendaForm(taPrevPrik));
    m_prevPrikP = std::make_unique<TPrevPrikPRules>(*this, *m_prevPrik, agendaForm(taPrevPrik));
    m_uzavOp = std::make_unique<TUzavOpRules>(*this, agendaForm(taUzavOp));
    m_psSaldo = std::make_unique<TPSSaldoRules>(*this);
}

// Items before their headers: an item's rules stand on its header's.
void TdmC::releaseAgendaRules()
{
    m_psSaldo.reset();
    m_uzavOp.reset();
    m_prevPrikP.reset();
    m_prevPrik.reset();
    m_intDoklSD.reset();
    m_intDokl.reset();
    m_bankaP.reset();
    m_banka.reset();
    m_pokladnaSD.reset();
    m_pokladna.reset();
}

TPokladnaRules &TdmC::Pokladna() const
{
    return bound(m_pokladna, "Pokladna");
}

TPokladnaSDRules &TdmC::PokladnaSD() const
{
    return bound(m_pokladnaSD, "Pokladna");
}

TBankaRules &TdmC::Banka() const
{
    return bound(m_banka, "Bankovní výpisy");
}

TBankaPRules &TdmC::BankaP() const
{
    return bound(m_bankaP, "Bankovní výpisy");
}

TIntDoklRules &TdmC::IntDokl() const
{
    return bound(m_intDokl, "Interní doklady");
}

TIntDoklSDRules &TdmC::IntDoklSD() const
{
    return bound(m_intDoklSD, "Interní doklady");
}

TPrevPrikRules &TdmC::PrevPrik() const
{
    return bound(m_prevPrik, "Převodní příkazy");
}

TPrevPrikPRules &TdmC::PrevPrikP() const
{
    return bound(m_prevPrikP, "Převodní příkazy");
}

TUzavOpRules &TdmC::UzavOp() const
{
    return bound(m_uzavOp, "Uzávěrkové operace");
}

TPSSaldoRules &TdmC::PSSaldo() const
{
    return bound(m_psSaldo, "Počáteční stavy saldokonta");
}

void TdmC::SetAgendaForm(const TFTable &header, TForm *form)
{
    if (form)
        m_agendaForms[&header] = form;
    else
        m_agendaForms.erase(&header);
}

TForm *TdmC::AgendaForm(const TFTable &header) const
{
    const auto it = m_agendaForms.find(&header);
    return it == m_agendaForms.end() ? nullptr : it->second;
}

TDenikTableRules &TdmC::Denik() const
{
    if (!m_denikRules)
        throw Exception(QStringLiteral("Vnitřní chyba programu: pravidla deníku nejsou připravena."));
    return *m_denikRules;
}

TPZRules &TdmC::PZ() const
{
    if (!m_pzRules)
        throw Exception(QStringLiteral("Vnitřní chyba programu: pravidla pohledávek a závazků nejsou připravena."));
    return *m_pzRules;
}

// The item keys come from the system module's key generator; a generator behind the highest key of its
// table would hand out a used key.
void TdmC::checkItemKeys()
{
    TdmLsys *lsys = Company().Lsys();
    if (!lsys || !lsys->IsConnected())
        return;
    for (TFTable *table : TableList{taPokladnaSD, taBankaP, taIntDoklSD, taPrevPrikP, taPSSaldo}) {
        int before = 0;
        int after = 0;
        lsys->CheckKeyGen(table, before, after);
    }
}

bool TdmC::ConnectData(const QString &localRoot, const QString &sharedRoot, QString &msg, bool noOpen)
{
    // A company switch connects the next company without disconnecting this one first; the engine's prepared
    // statements must not outlive the connection the switch closes.
    if (m_posting)
        m_posting->Disconnected();
    return TdmAbsS::ConnectData(localRoot, sharedRoot, msg, noOpen);
}

void TdmC::Disconnect()
{
    // The rules leave the tables while their fields still exist.
    releaseAgendaRules();
    for (TFTable *table : TableList{taPSSaldo, taUzavOp, taDenik, taPrevPrikP, taPrevPrik, taBankaP, taBanka,
                                    taIntDoklSD, taIntDokl, taPokladnaSD, taPokladna, taPZZ, taPZ, taDenikZO})
        table->Close();
    m_pzRules.reset();
    m_denikRules.reset();
    // The engine's prepared statements belong to the connection that closes.
    if (m_posting)
        m_posting->Disconnected();
    TdmAbsS::Disconnect();
}

void TdmC::CheckData(TUdrzbaItem &item)
{
    RunAccountingUpkeep(*this, item);
}

void TdmC::FirmaChanged()
{
    TdmAbsS::FirmaChanged();
    FirmaSettingsChanged();
}

void TdmC::FirmaSettingsChanged()
{
    if (m_posting)
        m_posting->SettingsChanged();
}

void TdmC::SetConfirmUsr(bool post, bool deleteRecord)
{
    TdmAbsS::SetConfirmUsr(post, deleteRecord);
    taPZZ->ConfirmUsrPost = false;
    taPZZ->ConfirmUsrDelete = false;
}

void TdmC::WriteMasterDetails(TExIniFile &ini)
{
    for (const auto &[master, detail] : {std::pair{taPokladna, taPokladnaSD}, std::pair{taIntDokl, taIntDoklSD},
                                         std::pair{taBanka, taBankaP}, std::pair{taPrevPrik, taPrevPrikP}})
        WriteMasterDetail(ini, *detail, master, 1, kDocumentLinkFields, kDocumentLinkFields);
}

bool TdmC::GetFieldCodes(const TField &field, QStringList &list, int &itemIndex)
{
    return m_dmL.GetValueList(field, list, itemIndex);
}

bool TdmC::CheckUnsavedLists(const TFTable *own)
{
    QString names;
    bool found = false;
    if (Company().IsFirmaOpen()) {
        TdmL &l = m_dmL;
        std::vector<TFTable *> lists{l.taFirma,  l.taFirmaUct, l.taDoklRady, l.taDruhy,  l.taMeny, l.taSDph,
                                     l.taAdresy, l.taAdrOs,    l.taAdrAdr,   l.taAdrUct, l.taTexty};
        if (Company().IsJU())
            lists.push_back(l.taSloupce);
        else
            lists.insert(lists.end(), {l.taTridy, l.taRozvrh});
        for (TFTable *table : lists)
            found = CollectUnsavedTable(*table, names) || found;
    }
    if (own != taPZ)
        found = CollectUnsavedTable(*taPZ, names) || found;
    if (found)
        ShowErrorMsg(QString(), QStringLiteral("Požadovanou operaci nelze provést, protože potřebné seznamy nebo "
                                               "agendy [%1] obsahují rozpracované a neuložené záznamy. Uložte "
                                               "rozpracované záznamy a pak zopakujte požadovanou operaci znovu.")
                                    .arg(names));
    return found;
}

void TdmC::GetUcetFields(QList<TField *> &list) const
{
    for (TFTable *table : TableList{taPokladna, taBankaP, taIntDokl, taDenik, taPZ})
        for (const char *name : {"UcetMD", "UcetD"})
            list << table->FieldByName(name);
}

int TdmC::FindPZByVarSym(const QString &varSym, QString &dokladS)
{
    try {
        TSqlStatement select(
            *taPZ->Database(),
            QStringLiteral("SELECT VarSym, DokladS FROM %1 WHERE VarSym = ?").arg(GetSqlTableName(*taPZ)));
        select.bindAll({varSym});
        int count = 0;
        QString found;
        while (select.step()) {
            if (count == 0)
                found = select.column(1).toString();
            ++count;
        }
        if (count == 1)
            dokladS = found;
        return count;
    } catch (const Exception &) {
        return 0;
    }
}

TPostingService &TdmC::Posting()
{
    if (!m_posting)
        m_posting = MakeEnginePosting(*this);
    return *m_posting;
}

void TdmC::SetPosting(std::unique_ptr<TPostingService> posting)
{
    m_posting = std::move(posting);
}
