#include "payroll/forms/PayrollCodeListWindows.h"

#include "payroll/DataModM.h"
#include "payroll/PayrollDefaultValues.h"
#include "payroll/PlanKalFill.h"
#include "payroll/forms/PayrollForms.h"
#include "payroll/forms/PayrollLinks.h"
#include "payroll/forms/PayrollTemplateFill.h"
#include "payroll/forms/PayrollTownLookup.h"

#include "ledger/forms/EditorRows.h"

#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/controls/FLabel.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/TDataSource.h"
#include "platform/ui/MessageService.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

TfmMCodeList::TfmMCodeList(TdmM &dm, const TCodeListDescription &description, TDataSource *source)
    : TfmCodeList(description, source)
    , m_dm(dm)
{
}

TForm *TfmMCodeList::OpenAgendaForm(const QString &className, bool &wasOpen, bool &known, bool open)
{
    if (!m_payrollDispatcher)
        return TfmCodeList::OpenAgendaForm(className, wasOpen, known, open);
    TForm *form = OpenMzdyFormByClassName(className, wasOpen, open, known);
    // a list of another module (the municipalities) comes through the program's own chain
    return known ? form : TfmCodeList::OpenAgendaForm(className, wasOpen, known, open);
}

void TfmMCodeList::SetFieldDefaults(TFieldDefault defaults)
{
    const auto fill = [this, defaults](TField &field) {
        const QVariant value = defaults(m_dm, field);
        if (value != field.Value())
            field.SetValue(value);
    };
    FDBGrid1->OnDefaultDBValue = [fill](TFDBGrid &, TDataSet &, TField &field) { fill(field); };
    for (TFDBEdit *edit : DetailPanel()->findChildren<TFDBEdit *>())
        edit->OnDefaultDBValue = [fill](QObject *, TDataSet &, TField &field) { fill(field); };
}

// --- the categories and the wage components

namespace {

int fillFromTemplate(TdmM &dm, TFTable &table, const char *keyField, const QString &caption, const QString &question)
{
    if (ShowQuestionMsg(caption, question, MB_YESNO | MB_DEFBUTTON1) != IDYES)
        return 0;
    (void)dm;
    return FillMissingFromTemplate(table, QString::fromLatin1(keyField), PayrollTemplateFolder());
}

} // namespace

TfmMOdvody::TfmMOdvody(TdmM &dm, const TCodeListDescription &description, TDataSource *source)
    : TfmMCodeList(dm, description, source)
{
    AddFunction(QStringLiteral("Doplnit chybějící kategorie"), [this] { DoplnitChybejici(); })
        ->setObjectName(QStringLiteral("miDoplnit"));
}

int TfmMOdvody::DoplnitChybejici()
{
    return fillFromTemplate(m_dm, *m_dm.taOdvody, "Odvod", QStringLiteral("Odvody"),
                            QStringLiteral("Chcete naplnit chybějící kategorie (odvody)?"));
}

TfmMSkladby::TfmMSkladby(TdmM &dm, const TCodeListDescription &description, TDataSource *source)
    : TfmMCodeList(dm, description, source)
{
    AddFunction(QStringLiteral("Doplnit chybějící skladby"), [this] { DoplnitChybejici(); })
        ->setObjectName(QStringLiteral("Doplnit1"));
}

int TfmMSkladby::DoplnitChybejici()
{
    return fillFromTemplate(m_dm, *m_dm.taSkladby, "Skladba", QStringLiteral("Číselník skladeb"),
                            QStringLiteral("Chcete naplnit chybějící skladby?"));
}

// --- the planning calendar

TfmMPlankal::TfmMPlankal(TdmM &dm, const TCodeListDescription &description, TDataSource *source)
    : TfmMCodeList(dm, description, source)
{
    AddFunction(QStringLiteral("Doplnění záznamů pro rok %1").arg(kFillYear), [this] { Doplnit(); })
        ->setObjectName(QStringLiteral("Doplnit2004"));
}

int TfmMPlankal::Doplnit()
{
    const QString caption = QStringLiteral("Plánovací kalendář");
    if (ShowQuestionMsg(caption, QStringLiteral("Chcete naplnit plánovací kalendář pro rok %1?").arg(kFillYear),
                        MB_YESNO | MB_DEFBUTTON1) != IDYES)
        return 0;
    const TDataSetState state = m_dm.taPlankal->State();
    if (state == dsEdit || state == dsInsert) {
        ShowInfoMsg(caption, QStringLiteral("Před použitím funkce nejprve uložte záznam."));
        return 0;
    }
    const int added = FillPlanKal(m_dm, kFillYear);
    m_dm.taPlankal->Refresh();
    ShowInfoMsg(caption, QStringLiteral("Do plánovacího kalendáře byly doplněny záznamy roku %1").arg(kFillYear));
    return added;
}

// --- the health insurers

namespace {

QLabel *pojistLinkLabel(const QString &text, const char *name, const QString &hint, QWidget *parent)
{
    auto *label = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(text.toHtmlEscaped()), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    label->setToolTip(hint);
    return label;
}

TFDBEdit *pojistEdit(QWidget *parent, TDataSource *source, const char *name, const char *field)
{
    auto *edit = new TFDBEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->SetDataSource(source);
    edit->SetDataField(QString::fromLatin1(field));
    return edit;
}

} // namespace

TfmMPojist::TfmMPojist(TdmM &dm, const TCodeListDescription &description, TDataSource *source)
    : TfmMCodeList(dm, description, source)
{
    m_payrollDispatcher = true;
    auto *form = qobject_cast<QFormLayout *>(DetailPanel()->layout());
    auto *panel = new QWidget(DetailPanel());
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    QGroupBox *pojistovna = EditorGroup(panel, QStringLiteral("Zdravotní pojišťovna"), "gbPojistovna");
    TEditorRows rows(pojistovna, source);
    rows.Row(QStringLiteral("Zkratka"), {{"fePojistovna", "Pojistovna"}});
    rows.Row(QStringLiteral("Ná&zev"), {{"feNazev", "Nazev"}});
    rows.Row(QStringLiteral("&Ulice"), {{"feUlice", "Ulice"}});
    rows.Row(QStringLiteral("M&ísto"), {{"fePSC", "PSC"}, {"feMisto", "Misto"}, {"feStat", "Stat"}});
    rows.Row(QStringLiteral("Tele&fon"), {{"feTelefon", "Telefon"}});
    rows.Row(QStringLiteral("Fa&x"), {{"feFax", "Fax"}});
    rows.Row(QStringLiteral("Mobil"), {{"feMobil", "Mobil"}});
    rows.Row(QStringLiteral("&IČO/DIČ"), {{"feICO", "ICO"}, {"feDIC", "DIC"}});
    rows.Row(QStringLiteral("B.účet"), {{"feBaUcet", "BaUcet"}, {"feKodBanky", "KodBanky"}, {"feSpecSym", "SpecSym"}});
    rows.Row(QStringLiteral("Var.sym."), {{"feVarSym", "VarSym"}, {"feKonSym", "KonSym"}});
    rows.Row(QStringLiteral("Kód pojišťovny"), {{"feKodZP", "KodZP"}});
    rows.Row(QStringLiteral("Klient"), {{"feKlient", "Klient"}});
    rows.Row(QStringLiteral("AU"), {{"feAU", "AU"}});
    rows.Row(QStringLiteral("Pozn."), {{"fePoznamka", "Poznamka"}});
    row->addWidget(pojistovna, 2);

    QGroupBox *spojeni = EditorGroup(panel, QStringLiteral(" Spojení "), "gbSpojeni");
    auto *links = new QFormLayout(spojeni);
    laEmail = pojistLinkLabel(QStringLiteral("E-mail"), "laEmail",
                              QStringLiteral("Klepnutím otevřete odeslání zprávy"), spojeni);
    laWWW = pojistLinkLabel(QStringLiteral("WWW"), "laWWW",
                            QStringLiteral("Klepnutím otevřete internetovou stránku"), spojeni);
    links->addRow(laEmail, pojistEdit(spojeni, source, "feEmail", "Email"));
    links->addRow(laWWW, pojistEdit(spojeni, source, "feWWW", "WWW"));
    row->addWidget(spojeni, 1, Qt::AlignTop);
    if (form)
        form->addRow(panel);
    connect(laEmail, &QLabel::linkActivated, this, [this] { NapsatEmail(); });
    connect(laWWW, &QLabel::linkActivated, this, [this] { JitNaWWW(); });
}

bool TfmMPojist::NapsatEmail()
{
    const QString address = m_dm.taPojist->FieldByName(QStringLiteral("Email"))->AsString();
    if (address.trimmed().isEmpty() &&
        ShowQuestionMsg(Caption(), QStringLiteral("E-mailová adresa není zadána, chcete přesto psát e-mail?"),
                        MB_YESNO | MB_DEFBUTTON1) != IDYES)
        return false;
    return OpenPayrollMail(address);
}

bool TfmMPojist::JitNaWWW()
{
    const QString address = m_dm.taPojist->FieldByName(QStringLiteral("WWW"))->AsString();
    if (address.trimmed().isEmpty() &&
        ShowQuestionMsg(Caption(), QStringLiteral("Adresa není zadána, chcete přesto jít na Internet?"),
                        MB_YESNO | MB_DEFBUTTON1) != IDYES)
        return false;
    return OpenPayrollWebPage(address);
}

// The bank account of the insurer, which is a firm of the address book under its code, is chosen from
// that firm's accounts.
bool TfmMPojist::ExecFieldAssist()
{
    TFTable &pojist = *m_dm.taPojist;
    QWidget *active = ActiveControl();
    const bool onBaUcet = (active == FDBGrid1 && FDBGrid1->SelectedField() &&
                           FDBGrid1->SelectedField()->FieldName() == u"BaUcet") ||
                          active == findChild<QWidget *>(QStringLiteral("feBaUcet"));
    if (pojist.ReadOnly()) {
        ShowNavigatorRefused(QStringLiteral("Zdravotní pojišťovny"));
        return true;
    }
    if (!onBaUcet || !pojist.CanModify())
        return TfmMCodeList::ExecFieldAssist();
    QVariantList chosen;
    if (!PickFirmBankAccount(m_dm, pojist.FieldByName(QStringLiteral("Pojistovna"))->AsString(), chosen))
        return true;
    if (pojist.State() == dsBrowse)
        pojist.Edit();
    pojist.FieldByName(QStringLiteral("BaUcet"))->SetValue(chosen.value(0));
    pojist.FieldByName(QStringLiteral("KodBanky"))->SetValue(chosen.value(1));
    pojist.FieldByName(QStringLiteral("SpecSym"))->SetValue(chosen.value(2));
    return true;
}

// A municipality chosen for the insurer's postcode or town brings both along.
bool TfmMPojist::GetLookupTarget(const TField &field, QString &formName, QString &keyFields) const
{
    return TownLookupTarget(field, MainDataSet(), formName, keyFields) ||
           TfmMCodeList::GetLookupTarget(field, formName, keyFields);
}

QString TfmMPojist::LookupTargetFields(const TField &field) const
{
    const QString town = TownLookupFields(field, MainDataSet());
    return town.isEmpty() ? TfmMCodeList::LookupTargetFields(field) : town;
}

void TfmMPojist::ApplyLookupSelection()
{
    const QVariant town = ChosenTown(ChosenForm());
    TfmMCodeList::ApplyLookupSelection();
    KeepChosenTown(MainDataSet(), town);
}

void TfmMPojist::OnFirmaChanged()
{
    TfmMCodeList::OnFirmaChanged();
    const bool single = IsFirmaOpen() && CurrentFirma()->IsJU();
    if (QWidget *au = findChild<QWidget *>(QStringLiteral("feAU"))) {
        au->setVisible(!single);
        for (TFLabel *label : findChildren<TFLabel *>())
            if (label->buddy() == au)
                label->setVisible(!single);
    }
}

TfmMPracov::TfmMPracov(TdmM &dm, const TCodeListDescription &description, TDataSource *source)
    : TfmMCodeList(dm, description, source)
{
    m_payrollDispatcher = true;
}

// --- the descriptions

namespace {

struct TPayrollList
{
    TCodeListDescription Description;
    TFTable *TdmM::*Table;
    FormPtr<TfmMCodeList> (*Create)(TdmM &dm, const TCodeListDescription &description, TDataSource *source);
    // The proposals for a new row's fields; none for a list without them.
    TfmMCodeList::TFieldDefault Defaults = nullptr;
};

template <class F>
FormPtr<TfmMCodeList> createPayrollList(TdmM &dm, const TCodeListDescription &description, TDataSource *source)
{
    return FormPtr<TfmMCodeList>(TForm::Create<F>(dm, description, source).release());
}

std::function<QString()> payrollListCaption(const char *text)
{
    return [text] { return QString::fromUtf8(text); };
}

// A column of a list that is a code: an edit of the same caption in the detail.
TCodeListDescription payrollList(const char *className, const char *objectName, const char *caption, int entity,
                                 std::vector<TCodeListField> columns, int view = 2)
{
    TCodeListDescription d{className, objectName, payrollListCaption(caption), entity, "", view, {}, {}};
    d.Columns = columns;
    for (const TCodeListField &column : columns)
        if (std::string_view(column.Field).substr(0, 2) != "Ca")
            d.Edits.push_back(column);
    return d;
}

const std::vector<TPayrollList> &payrollLists()
{
    static const std::vector<TPayrollList> lists{
        {payrollList("TfmMOdvody", "fmMOdvody", "Kategorie pracovníků ", 5120,
                     {{"Odvod", "Kategorie", 70},
                      {"Nazev", "Název", 200},
                      {"ZdrPoj", "Zdr.poj.", 50},
                      {"SocPoj", "Soc.poj.", 50},
                      {"OSSZ", "OSSZ", 50},
                      {"Poznamka", "Poznámka", 160}}),
         &TdmM::taOdvody, createPayrollList<TfmMOdvody>},
        {payrollList("TfmMPlatidl", "fmMPlatidl", "Platidla", 5210, {{"Castka", "Částka", 90}}), &TdmM::taPlatidl,
         createPayrollList<TfmMPlatidl>},
        {payrollList("TfmMPlankal", "fmMPlankal", "Plánovací kalendář", 5200,
                     {{"Mesic", "Měsíc", 45},
                      {"Rok", "Rok", 50},
                      {"Nazev", "Název", 100},
                      {"KalDny", "Kal. dny", 60},
                      {"PracDny", "Prac. dny", 60},
                      {"Svatek", "Svátky", 60},
                      {"Poznamka", "Poznámka", 160}}),
         &TdmM::taPlankal, createPayrollList<TfmMPlankal>, GetPlankalDefaultValue},
        {TCodeListDescription{"TfmMPojist",
                              "fmMPojist",
                              payrollListCaption("Pojištovny"),
                              5110,
                              "",
                              5,
                              {{"Pojistovna", "Zkratka", 70}, {"Nazev", "Název", 240}, {"Misto", "Místo", 140}},
                              {}},
         &TdmM::taPojist, createPayrollList<TfmMPojist>, GetPojistDefaultValue},
        {payrollList("TfmMPracov", "fmMPracov", "Pracoviště", 5160,
                     {{"Pracoviste", "Pracoviště", 80},
                      {"Nazev", "Název", 200},
                      {"Stredisko", "Středisko", 70},
                      {"CaNazevStrediska", "Název střediska", 160},
                      {"Poznamka", "Poznámka", 160}}),
         &TdmM::taPracov, createPayrollList<TfmMPracov>},
        {payrollList("TfmMStav", "fmMStav", "Rodinné stavy", 5150,
                     {{"Stav", "Stav", 60}, {"Nazev", "Název", 200}, {"Poznamka", "Poznámka", 160}}),
         &TdmM::taStav, createPayrollList<TfmMStav>},
        {payrollList("TfmMTridy", "fmMTridy", "Platové tarifní třídy", 5190,
                     {{"Trida", "Třída", 60},
                      {"HodTarif", "Hodinový tarif", 90},
                      {"MesTarif", "Měsíční tarif", 90},
                      {"Poznamka", "Poznámka", 160}}),
         &TdmM::taPlTridy, createPayrollList<TfmMTridy>},
        {payrollList("TfmMVzdel", "fmMVzdel", "Číselník vzdělání", 5180,
                     {{"Vzdelani", "Vzdělání", 70}, {"Nazev", "Název", 200}, {"Poznamka", "Poznámka", 160}}),
         &TdmM::taVzdel, createPayrollList<TfmMVzdel>},
        {payrollList("TfmMPrace", "fmMPrace", "Číselník prací", 5140,
                     {{"Prace", "Práce", 70},
                      {"Nazev", "Název", 200},
                      {"Sazba", "Sazba", 80},
                      {"Jednotka", "Jednotka", 60},
                      {"Poznamka", "Poznámka", 160}}),
         &TdmM::taPrace, createPayrollList<TfmMPrace>},
        {payrollList("TfmMSkladby", "fmMSkladby", "Skladby mzdy", 5130,
                     {{"Skladba", "Skladba", 60},
                      {"DruhSkladby", "Druh", 40},
                      {"CaNazevDruhu", "Název druhu", 110},
                      {"Nazev", "Název", 180},
                      {"TypSkladby", "Typ", 40},
                      {"CaNazevTypu", "Název typu", 110},
                      {"Sazba", "Sazba", 70},
                      {"CaTypSazby", "Typ sazby", 80},
                      {"OmluvAbs", "Omluv. abs.", 50},
                      {"VyloucDoby", "Vylouč. doby", 50},
                      {"Poznamka", "Poznámka", 140}}),
         &TdmM::taSkladby, createPayrollList<TfmMSkladby>, GetSkladbyDefaultValue},
        {payrollList("TfmMDoch", "fmMDoch", "Docházka", 5220,
                     {{"Prac", "Pracovník", 70},
                      {"Prichod", "Příchod", 75},
                      {"PrichodT", "Čas příchodu", 60},
                      {"Odchod", "Odchod", 75},
                      {"OdchodT", "Čas odchodu", 60},
                      {"Odprac", "Odpracováno", 70},
                      {"Poznamka", "Poznámka", 140},
                      {"CisPozn", "Č. pozn.", 50},
                      {"Zmeneno", "Změněno", 110},
                      {"Vyber", "Výběr", 40},
                      {"UID", "Uživatel", 50},
                      {"Klic", "Klíč", 50}}),
         &TdmM::taDoch, createPayrollList<TfmMDoch>},
        {payrollList("TfmMFunkce", "fmMFunkce", "Funkce", 5170,
                     {{"Funkce", "Funkce", 70}, {"Nazev", "Název", 200}, {"Poznamka", "Poznámka", 160}}),
         &TdmM::taFunkce, createPayrollList<TfmMFunkce>},
    };
    return lists;
}

// Only the fields the table has: a name the data module calculates comes with its rules.
std::vector<TCodeListField> fieldsOf(const std::vector<TCodeListField> &fields, const TFTable &table)
{
    std::vector<TCodeListField> present;
    for (const TCodeListField &field : fields)
        if (!table.Active() || table.FindField(QLatin1String(field.Field)))
            present.push_back(field);
    return present;
}

} // namespace

FormPtr<TfmMCodeList> CreatePayrollCodeList(const QString &className, TdmM &dm)
{
    for (const TPayrollList &list : payrollLists())
        if (className.compare(QLatin1String(list.Description.ClassName), Qt::CaseInsensitive) == 0) {
            TFTable &table = *(dm.*list.Table);
            TCodeListDescription description = list.Description;
            description.Columns = fieldsOf(description.Columns, table);
            description.Edits = fieldsOf(description.Edits, table);
            FormPtr<TfmMCodeList> form = list.Create(dm, description, dm.DataSourceOf(&table));
            if (list.Defaults)
                form->SetFieldDefaults(list.Defaults);
            return form;
        }
    return {};
}
