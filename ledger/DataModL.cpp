#include "ledger/DataModL.h"

#include "data/DataModLsys.h"
#include "data/PostingRoutines.h"
#include "data/QGNotify.h"
#include "data/company/TBoFirma.h"
#include "data/users/TBoUser.h"
#include "ledger/AddressBook.h"
#include "ledger/DoklRadyEvents.h"
#include "ledger/DoklRadyGuards.h"
#include "ledger/FieldRoutines.h"
#include "ledger/DoklRadyCalcFields.h"
#include "ledger/FirmaUcty.h"
#include "ledger/SmallLists.h"
#include "ledger/codelists/CodeListRules.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/StoreEvents.h"
#include "lib/util/DateEntry.h"
#include "lib/util/ExIniFile.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TSqlStatement.h"

#include <QLocale>

namespace {

const QString kFirma = QStringLiteral("Firma");

QString padded(const QString &code, int width)
{
    return code.leftJustified(width, QLatin1Char(' '));
}

struct TCodeMeaning
{
    const char *code;
    const char *meaning;
};

void addLines(QStringList &list, int width, std::initializer_list<TCodeMeaning> lines)
{
    for (const TCodeMeaning &line : lines)
        list << padded(QString::fromUtf8(line.code), width) + QStringLiteral(" ... ") + QString::fromUtf8(line.meaning);
}

QString nowText()
{
    return QLocale(QLocale::Czech, QLocale::CzechRepublic)
        .toString(QDateTime::currentDateTime(), QStringLiteral("d.M.yyyy H:mm:ss"));
}

QString userStamp(const TCompanyContext &company)
{
    return company.User().UserName() + QLatin1Char(' ') + nowText();
}

void setDate(TFTable &table, const QString &field, const QDate &date)
{
    if (date.isValid())
        table.FieldByName(field)->SetValue(date);
    else
        table.FieldByName(field)->Clear();
}

} // namespace

TdmL::TdmL(const TDataModuleContext &context)
    : TdmAbsSL(QStringLiteral("TdmL"), QStringLiteral("TovrelLS"), QStringLiteral("TovrelLL"), context)
{
    taAlgoritmy = addTable(QStringLiteral("taAlgoritmy"), QStringLiteral("LALGORIT.DB"), false);
    taAgendy = addTable(QStringLiteral("taAgendy"), QStringLiteral("LAGENDY.DB"), true);
    taMeny = addTable(QStringLiteral("taMeny"), QStringLiteral("LMENY.DB"), false);
    taStred = addTable(QStringLiteral("taStred"), QStringLiteral("LSTRED.DB"), false);
    taVykony = addTable(QStringLiteral("taVykony"), QStringLiteral("LVYKONY.DB"), false);
    taZakazky = addTable(QStringLiteral("taZakazky"), QStringLiteral("LZAKAZKY.DB"), false);
    taRozvrh = addTable(QStringLiteral("taRozvrh"), QStringLiteral("LROZVRH.DB"), false);
    taDoklRady = addTable(QStringLiteral("taDoklRady"), QStringLiteral("LDOKLADY.DB"), false);
    taTridy = addTable(QStringLiteral("taTridy"), QStringLiteral("LTRIDY.DB"), false);
    taSloupce = addTable(QStringLiteral("taSloupce"), QStringLiteral("LSLOUPCE.DB"), false);
    taDruhy = addTable(QStringLiteral("taDruhy"), QStringLiteral("LDRUHY.DB"), false);
    taSDph = addTable(QStringLiteral("taSDph"), QStringLiteral("LSDPH.DB"), false);
    taAdresy = addTable(QStringLiteral("taAdresy"), QStringLiteral("LADRESY.DB"), false);
    taAdrOs = addTable(QStringLiteral("taAdrOs"), QStringLiteral("LADROS.DB"), false);
    taAdrAdr = addTable(QStringLiteral("taAdrAdr"), QStringLiteral("LADRADR.DB"), false);
    taAdrUct = addTable(QStringLiteral("taAdrUct"), QStringLiteral("LADRUCT.DB"), false);
    taFirma = addTable(QStringLiteral("taFirma"), QStringLiteral("LFIRMA.DB"), false);
    taFirmaUct = addTable(QStringLiteral("taFirmaUct"), QStringLiteral("LFIRMAUC.DB"), false);
    taTexty = addTable(QStringLiteral("taTexty"), QStringLiteral("LTEXTY.DB"), false);
    taSkZazPv = addTable(QStringLiteral("taSkZazPv"), QStringLiteral("LSKZAZPV.DB"), false);
    taSkZPv11 = addTable(QStringLiteral("taSkZPv11"), QStringLiteral("LSKZPV11.DB"), false);

    for (TFTable *table : Tables())
        if (table != taAgendy && table != taSkZPv11)
            m_sources.push_back(std::make_unique<TDataSource>(table));
    m_dsAdresy = DataSourceOf(taAdresy);
    taAdrUct->SetMasterSource(m_dsAdresy);
    taAdrUct->SetMasterFields(kFirma);
    // Before the notifiers: they take over the tables' after-events and call the rules' handlers on.
    HookCodeListRules(*this);
    HookAddressBook(*this);
    HookFirmaUcty(*this);
    HookDoklRadyCalcFields(*this);
    HookSmallLists(*this);
    for (TFTable *table : {taFirmaUct, taAdresy, taAdrOs, taAdrUct, taDoklRady, taDruhy, taMeny, taSDph, taSkZazPv,
                           taZakazky, taStred, taVykony, taTridy, taRozvrh, taSloupce, taAlgoritmy, taTexty})
        m_notifiers.push_back(std::make_unique<TNotifyEvents>(DataSourceOf(table)));
    FinishCreate();
}

TdmL::~TdmL() = default;

TFTable *TdmL::addTable(const QString &component, const QString &tableName, bool local, std::unique_ptr<TFTable> table)
{
    if (!table)
        table = std::make_unique<TFTable>();
    table->SetTableName(tableName);
    return local ? AddLocalTable(component, std::move(table)) : AddSharedTable(component, std::move(table));
}

TDataSource *TdmL::DataSourceOf(const TFTable *table) const
{
    for (const auto &source : m_sources)
        if (source->DataSet() == table)
            return source.get();
    return nullptr;
}

TNotifyEvents *TdmL::NotifierOf(const TDataSource *source) const
{
    for (const auto &notifier : m_notifiers)
        if (notifier->DataSource() == source)
            return notifier.get();
    return nullptr;
}

std::vector<TFTable *> TdmL::openOrder() const
{
    return {taAlgoritmy, taAgendy, taMeny,   taStred, taVykony, taZakazky, taRozvrh, taDoklRady, taTridy, taSloupce,
            taDruhy,     taSDph,   taAdresy, taAdrOs, taAdrAdr, taAdrUct,  taFirma,  taFirmaUct, taTexty};
}

void TdmL::OpenTables()
{
    m_firmaDph.reset();
    for (TFTable *table : openOrder()) {
        table->SetIndexName(QString());
        OpenTable(*table);
        if (table == taAdrOs || table == taAdrAdr) {
            table->SetMasterSource(m_dsAdresy);
            table->SetMasterFields(kFirma);
        }
    }
    hookFields();
    const QDate start = FirmaDate(QStringLiteral("ZpracovavaneObdobiOd"));
    const QDate end = FirmaDate(QStringLiteral("ZpracovavaneObdobiDo"));
    SetPeriod(start.isValid() ? start.startOfDay() : QDateTime(), end.isValid() ? end.startOfDay() : QDateTime());
    SetPeriodCheck(start.isValid() || end.isValid());
    if (TdmLsys *lsys = Company().Lsys())
        CheckTextyKeyGen(*lsys);
}

void TdmL::CheckTextyKeyGen(TdmLsys &lsys)
{
    int before = 0;
    int after = 0;
    lsys.CheckKeyGen(taTexty, before, after);
}

void TdmL::CheckFirmaMemoKeys()
{
    TdmLsys *lsys = Company().Lsys();
    if (!lsys)
        throw Exception(QStringLiteral("Vnitřní chyba programu: systémový modul firmy není vytvořen."));
    CheckFirmaMemoKeys(*lsys);
}

void TdmL::CheckFirmaMemoKeys(TdmLsys &lsys)
{
    const bool wasOpen = taFirma->Active();
    if (!wasOpen)
        OpenTable(*taFirma);
    TStoreEvents events(*taFirma);
    events.DetachAll();
    try {
        taFirma->Edit();
        lsys.CheckMemoKey(*taFirma->FieldByName(QStringLiteral("TextNadKlic")), true);
        lsys.CheckMemoKey(*taFirma->FieldByName(QStringLiteral("TextPodKlic")), true);
        PostWithoutConfirm(*taFirma);
    } catch (...) {
        if (taFirma->State() == dsEdit)
            taFirma->Cancel();
        events.AttachAll();
        if (!wasOpen)
            taFirma->Close();
        throw;
    }
    events.AttachAll();
    if (!wasOpen)
        taFirma->Close();
}

void TdmL::ResetSkZazPvTable()
{
    const bool wasOpen = taSkZazPv->Active();
    if (wasOpen)
        taSkZazPv->Close();
    taSkZazPv->SetTableName(QStringLiteral("LSkZazPv.db"));
    if (wasOpen)
        OpenTable(*taSkZazPv);
}

void TdmL::hookFields()
{
    const auto hook = [](TFTable *table, std::initializer_list<const char *> names,
                         TField::TFieldSetTextEvent handler) {
        for (const char *name : names)
            table->FieldByName(name)->OnSetText = handler;
    };
    hook(taFirma,
         {"DatumZahajeni", "ZdanovaciObdobiOd", "ZdanovaciObdobiDo", "ObdobiDPHOd", "ObdobiDPHDo",
          "ZpracovavaneObdobiOd", "ZpracovavaneObdobiDo", "SledovaneObdobiOd", "SledovaneObdobiDo", "RejstrikDatum"},
         DatumSetText);
    hook(taDoklRady, {"Agenda", "TypDokladu"}, UpCaseText);
    hook(taDruhy, {"Druh", "TypDPH", "Sloupec", "SmerPlatby", "ProtiDruh", "TypPrijmu"}, UpCaseText);
    hook(taSDph, {"TypDPH", "Plneni", "TypDokladuDPH"}, UpCaseText);
    hook(taFirma, {"DruhPS"}, UpCaseText);
    hook(taRozvrh, {"TypUctu"}, UpCaseText);
    hook(taFirmaUct, {"ZkrNazev"}, UpCaseText);
    hook(taSloupce, {"Sloupec", "Typ"}, UpCaseText);
    hook(taDruhy, {"Rozpocet"}, FloatSetText);
    taDoklRady->OnNewRecord = [this](TDataSet &dataSet) { doklRadyNewRecord(dataSet); };
    BindDoklRadyGuards(*this);
    BindDoklRadyEvents(*this); // after the guards: it runs around the handlers the table has
}

void TdmL::doklRadyNewRecord(TDataSet &dataSet)
{
    for (const char *name : {"PS", "Prijem", "Vydej"})
        dataSet.FieldByName(name)->SetAsFloat(0);
    dataSet.FieldByName(QStringLiteral("PristiCislo"))->SetAsString(QStringLiteral("0001"));
    if (taFirma->Active() && !taFirma->IsEmpty())
        dataSet.FieldByName(QStringLiteral("Mena"))
            ->SetAsString(taFirma->FieldByName(QStringLiteral("Mena"))->AsString());
}

void TdmL::DatumSetText(TField &field, const QString &text)
{
    field.SetValue(DateTextToVariant(text, QDate::currentDate()));
}

void TdmL::UpCaseText(TField &field, const QString &text)
{
    field.SetAsString(QLocale().toUpper(text));
}

void TdmL::FloatSetText(TField &field, const QString &text)
{
    field.SetValue(SetFloatTextRounded(text));
}

void TdmL::CloseTables()
{
    for (TFTable *table : {taAlgoritmy, taAgendy, taMeny,    taStred,    taVykony, taZakazky, taRozvrh,
                           taDoklRady,  taTridy,  taSloupce, taDruhy,    taSDph,   taAdresy,  taAdrOs,
                           taAdrAdr,    taAdrUct, taFirma,   taFirmaUct, taTexty,  taSkZazPv, taSkZPv11})
        table->Close();
}

void TdmL::Disconnect()
{
    m_firmaDph.reset();
    CloseTables();
    TdmAbsSL::Disconnect();
}

void TdmL::FirmaChanged()
{
    TdmAbsSL::FirmaChanged();
    OnFirmaChanged();
}

void TdmL::FirmaSettingsChanged()
{
    TdmAbsSL::FirmaSettingsChanged();
    m_firmaDph.reset();
}

TFirmaDph TdmL::FirmaDph()
{
    if (m_firmaDph)
        return *m_firmaDph;
    // Not kept while the record is closed: it opens later with the company's own values.
    if (!taFirma->Active() || !dbS())
        return TFirmaDph();
    // The stored record, not the table's buffer: the settings window may hold an edit of it that is
    // not saved yet and may still be cancelled.
    TSqlStatement stored(*dbS(), QStringLiteral("SELECT DPHZaokMist, ZaokDPHNahoru, DPHSlovensko FROM LFIRMA"));
    if (!stored.step())
        return TFirmaDph();
    TFirmaDph firma;
    firma.DPHZaokMist = stored.column(0).toInt();
    firma.ZaokDPHNahoru = stored.column(1).toBool();
    firma.DPHSlovensko = stored.column(2).toBool();
    m_firmaDph = firma;
    return firma;
}

void TdmL::OnFirmaChanged()
{
    m_firmaDph.reset();
    if (!Company().IsFirmaOpen())
        return;
    setTexts(Company().IsDomacnost(), Company().IsJU());
}

void TdmL::setTexts(bool household, bool singleEntry)
{
    TextPokladna = household ? QStringLiteral("Hotovost") : QStringLiteral("Pokladna");
    TextPZ = household ? QStringLiteral("Plánované příjmy a výdaje") : QStringLiteral("Pohledávky a závazky");
    TextDruhy = household ? QStringLiteral("Druhy příjmů a výdajů") : QStringLiteral("Druhy účtování");
    TextSloupce = household ? QStringLiteral("Skupiny příjmů a výdajů") : QStringLiteral("Sloupce peněžního deníku");
    TextStrediska = household ? QStringLiteral("Místa") : QStringLiteral("Střediska");
    TextVykony = household ? QStringLiteral("Činnosti") : QStringLiteral("Výkony");
    TextZakazky = household ? QStringLiteral("Osoby") : QStringLiteral("Zakázky");
    TextPrevzitPZ =
        QStringLiteral("Převzít hodnoty údajů podle záznamu %1?\r\ndoklad: %s, částka: %f, firma: %s")
            .arg(household ? QStringLiteral("plánovaných příjmů a výdajů") : QStringLiteral("pohledávek a závazků"));
    TextDenik = household || singleEntry ? QStringLiteral("Peněžní deník") : QStringLiteral("Účetní deník");
    TextSubjektu = household ? QStringLiteral("domácnosti") : QStringLiteral("firmy");
}

void TdmL::SetConfirmUsr(bool post, bool deleteRecord)
{
    TdmAbsSL::SetConfirmUsr(post, deleteRecord);
    taTexty->ConfirmUsrPost = post;
    taTexty->ConfirmUsrDelete = deleteRecord;
    taDoklRady->ConfirmUsrPost = true;
    taFirma->ConfirmUsrPost = false;
}

void TdmL::WriteMasterDetails(TExIniFile &ini)
{
    for (TFTable *detail : {taAdrUct, taAdrOs, taAdrAdr})
        WriteMasterDetail(ini, *detail, taAdresy, 1, kFirma, kFirma);
}

bool TdmL::GetValueList(const TField &field, QStringList &list, int &index)
{
    if (!Company().IsFirmaOpen())
        return false;
    const bool household = Company().IsDomacnost();
    const int w = field.Size() > 0 ? field.Size() : 1;
    list.clear();
    index = -1;
    const QString name = field.FieldName();
    if (name.compare(QLatin1String("Agenda"), Qt::CaseInsensitive) == 0) {
        list << padded(QStringLiteral("P"), w) + QStringLiteral(" ... ") + TextPokladna;
        if (household)
            addLines(list, w,
                     {{"B", "Bankovní výpisy"}, {"PZ", "Plánované příjmy a výdaje"}, {"PP", "Příkazy k úhradě"}});
        else
            addLines(list, w,
                     {{"B", "Bankovní výpisy"},
                      {"ID", "Interní doklady"},
                      {"PP", "Příkazy k úhradě"},
                      {"PZ", "Pohledávky a závazky"},
                      {"PF", "Přijaté faktury"},
                      {"VF", "Vydané faktury"},
                      {"UO", "Uzávěrkové operace"},
                      {"O", "Objednávky"},
                      {"SO", "Skladové operace"}});
    } else if (name.compare(QLatin1String("Plneni"), Qt::CaseInsensitive) == 0) {
        addLines(list, w, {{"P", "přijaté plnění"}, {"U", "uskutečněné plnění"}, {"V", "vrácená daň"}});
    } else if (name.compare(QLatin1String("SmerPlatby"), Qt::CaseInsensitive) == 0) {
        addLines(list, w, {{"P", "Příjem"}, {"V", "Výdej"}});
    } else if (name.compare(QLatin1String("Typ"), Qt::CaseInsensitive) == 0) {
        addLines(list, w, {{"P", "Příjmy"}, {"V", "Výdaje"}});
        if (!household)
            addLines(list, w, {{"OP", "Ostatní příjmy"}, {"OV", "Ostatní výdaje"}});
        addLines(list, w, {{"X", "Průběžné položky"}});
    } else if (name.compare(QLatin1String("TypUctu"), Qt::CaseInsensitive) == 0) {
        addLines(list, w,
                 {{"A", "Aktivní"},
                  {"P", "Pasivní"},
                  {"R", "Rozvahový"},
                  {"N", "Nákladový"},
                  {"V", "Výnosový"},
                  {"Z", "Závěrkový"},
                  {"O", "Ostatní"}});
    } else if (name.compare(QLatin1String("ZpusobUctovani"), Qt::CaseInsensitive) == 0) {
        addLines(list, w, {{"A", "Automaticky"}, {"N", "Neúčtovat"}, {"P", "Později"}, {"?", "Nevím"}});
        const auto *table = dynamic_cast<const TTable *>(field.DataSet());
        const QString tableName = table ? table->TableName().toUpper() : QString();
        if (tableName == QLatin1String("CPOKL.DB") || tableName == QLatin1String("CINTDOKL.DB"))
            addLines(list, w, {{"S", "V položkách souhrnného dokladu"}});
    } else if (name.compare(QLatin1String("TypDokladu"), Qt::CaseInsensitive) == 0) {
        for (const TTypDokladu &typ : TypyDokladu())
            addLines(list, w, {{typ.Code, typ.Name}});
    } else if (name.compare(QLatin1String("TypUzavOp"), Qt::CaseInsensitive) == 0) {
        addLines(list, w,
                 {{"P", "Příjmy"},
                  {"H", "Odpisy HIM"},
                  {"N", "Odpisy NIM"},
                  {"V", "Jiné výdaje"},
                  {"Z", "Položky upravující základ daně"}});
    } else if (name.compare(QLatin1String("TypDokladuDPH"), Qt::CaseInsensitive) == 0) {
        addLines(list, w,
                 {{"B", "běžné doklady"},
                  {"J", "zjednodušené doklady"},
                  {"D", "dobropisy a vrubopisy"},
                  {"O", "opravné doklady"},
                  {"P", "doklady o použití"},
                  {"Z", "doklady pro opravu základu daně"}});
    } else if (name.compare(QLatin1String("TypPrijmu"), Qt::CaseInsensitive) == 0) {
        addLines(list, w,
                 {{"P", "Příjmy a výdaje z podnikatelské činnosti"},
                  {"Z", "Příjmy ze závislé činnosti"},
                  {"K", "Příjmy z kapitálového majetku"},
                  {"N", "Příjmy z pronájmu"},
                  {"O", "Ostatní příjmy"}});
    } else if (name.compare(QLatin1String("FormatHB"), Qt::CaseInsensitive) == 0) {
        addLines(list, w,
                 {{"ABO", "formát ABO (eBanka: eKomunikátor, ČSOB: Homebanking 24)"},
                  {"ABOOL", "formát ABO (ČS: OfficeLine, KB: KB DATA, UB: I-Banka)"},
                  {"MBEST", "formát MBEST (KB: M-BEST, BEST KB, Moje banka)"},
                  {"GEMINI", "formát GEMINI (komunikační programy Gemini)"},
                  {"MCC", "formát MCC (HVB Bank: HomeCash, Commerzbank AG, ČSOB: MultiCash)"},
                  {"CITIBANK", "formát banky CITIBANK"}});
    }
    const QString current = padded(field.AsString(), w);
    for (int i = 0; i < list.size(); ++i)
        if (list[i].startsWith(current)) {
            index = i;
            break;
        }
    return !list.isEmpty();
}

// --- periods

QDate TdmL::FirmaDate(const QString &fieldName)
{
    if (!taFirma->Active())
        taFirma->Open();
    const TField *field = taFirma->FieldByName(fieldName);
    return field->IsNull() ? QDate() : field->AsDateTime().date();
}

bool TdmL::IsInSledovaneObdobi(const QDate &date)
{
    const QDate from = FirmaDate(QStringLiteral("SledovaneObdobiOd"));
    const QDate to = FirmaDate(QStringLiteral("SledovaneObdobiDo"));
    if (!from.isValid() && !to.isValid())
        return true;
    if (from.isValid() && from > date)
        return false;
    return !to.isValid() || date <= to;
}

bool TdmL::IsInClosedObdobiDPH(const QDate &newDate, const QDate &oldDate)
{
    const QDate from = FirmaDate(QStringLiteral("ObdobiDPHOd"));
    const QDate to = FirmaDate(QStringLiteral("ObdobiDPHDo"));
    for (const QDate &date : {newDate, oldDate}) {
        if (date.isValid() && from.isValid() && date < from)
            return true;
        if (date.isValid() && to.isValid() && date > to)
            return true;
    }
    return false;
}

bool TdmL::IsFieldInZpracObdobi(const TField &field) const
{
    if (!PeriodCheck() || field.IsNull())
        return true;
    return IsDateInZpracObdobi(field.AsDateTime().date());
}

bool TdmL::IsDateInZpracObdobi(const QDate &date) const
{
    if (!PeriodCheck() || !date.isValid())
        return true;
    const QDate start = PeriodStart().date();
    const QDate end = PeriodEnd().date();
    if (start.isValid() && date < start)
        return false;
    return !end.isValid() || date <= end;
}

bool TdmL::GetObdobiDPHLockInfo(QString &text)
{
    if (!taFirma->Active())
        taFirma->Open();
    const bool locked = taFirma->FieldByName(QStringLiteral("ObdobiDPHLocked"))->AsBoolean();
    text = taFirma->FieldByName(locked ? QStringLiteral("ObdobiDPHLockInfo") : QStringLiteral("ObdobiDPHUnlockInfo"))
               ->AsString();
    return locked;
}

template <class Change>
void TdmL::editFirma(Change change)
{
    if (!taFirma->Active())
        taFirma->Open();
    taFirma->Refresh();
    TStoreEvents events(*taFirma);
    events.DetachAll();
    try {
        taFirma->Edit();
        change(*taFirma);
        taFirma->Post();
    } catch (...) {
        if (taFirma->State() == dsEdit)
            taFirma->Cancel();
        events.AttachAll();
        throw;
    }
    events.AttachAll();
}

bool TdmL::LockObdobiDPH(const QDate &from, const QDate &to)
{
    QString info;
    taFirma->Refresh();
    if (GetObdobiDPHLockInfo(info))
        return false;
    const QDate od = FirmaDate(QStringLiteral("ObdobiDPHOd"));
    const QDate doDate = FirmaDate(QStringLiteral("ObdobiDPHDo"));
    const qint64 before = od.isValid() ? std::max<qint64>(0, od.daysTo(from.addDays(-1))) : 0;
    const qint64 after = doDate.isValid() ? std::max<qint64>(0, to.addDays(1).daysTo(doDate)) : 0;
    QDate newFrom, newTo;
    if (before > after) {
        newFrom = od;
        newTo = doDate.isValid() ? std::min(doDate, from.addDays(-1)) : from.addDays(-1);
    } else if (after > 0) {
        newFrom = od.isValid() ? std::max(od, to.addDays(1)) : to.addDays(1);
        newTo = doDate;
    } else {
        newFrom = QDate::currentDate();
        newTo = newFrom.addDays(-1);
    }
    editFirma([&](TFTable &t) {
        setDate(t, QStringLiteral("ObdobiDPHOdOld"), od);
        setDate(t, QStringLiteral("ObdobiDPHDoOld"), doDate);
        setDate(t, QStringLiteral("ObdobiDPHOd"), newFrom);
        setDate(t, QStringLiteral("ObdobiDPHDo"), newTo);
        t.FieldByName(QStringLiteral("ObdobiDPHLocked"))->SetAsBoolean(true);
        t.FieldByName(QStringLiteral("ObdobiDPHLockInfo"))->SetAsString(userStamp(Company()));
    });
    return true;
}

void TdmL::UnlockObdobiDPH()
{
    const QDate od = FirmaDate(QStringLiteral("ObdobiDPHOdOld"));
    const QDate doDate = FirmaDate(QStringLiteral("ObdobiDPHDoOld"));
    editFirma([&](TFTable &t) {
        t.FieldByName(QStringLiteral("ObdobiDPHLocked"))->SetAsBoolean(false);
        setDate(t, QStringLiteral("ObdobiDPHOd"), od);
        setDate(t, QStringLiteral("ObdobiDPHDo"), doDate);
        t.FieldByName(QStringLiteral("ObdobiDPHUnlockInfo"))->SetAsString(userStamp(Company()));
    });
}

bool TdmL::SetObdobiDPH(const QDate &from, const QDate &to)
{
    QString info;
    taFirma->Refresh();
    if (GetObdobiDPHLockInfo(info))
        return false;
    editFirma([&](TFTable &t) {
        setDate(t, QStringLiteral("ObdobiDPHOd"), from);
        setDate(t, QStringLiteral("ObdobiDPHOdOld"), from);
        setDate(t, QStringLiteral("ObdobiDPHDo"), to);
        setDate(t, QStringLiteral("ObdobiDPHDoOld"), to);
    });
    return true;
}
