#include "ledger/settings/TfmLFirmaTiskopisy.h"

#include "ledger/DataModL.h"
#include "ledger/codelists/FirmaRules.h"
#include "ledger/settings/FirmaPageControls.h"

#include "data/company/TBoFirma.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FEdit.h"
#include "lib/controls/FLabel.h"
#include "lib/datasets/FDBTable.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The company properties the page edits, by name.
QString *FirmaProperty(TBoFirma &firma, const QString &name)
{
    static const struct
    {
        const char *Name;
        QString TFirmaData::*Member;
    } Properties[] = {
        {"ObchJmeno", &TFirmaData::ObchJmeno},
        {"DodatekObJmena", &TFirmaData::DodatekObJmena},
        {"Prijmeni", &TFirmaData::Prijmeni},
        {"Jmeno", &TFirmaData::Jmeno},
        {"Titul", &TFirmaData::Titul},
        {"RodnePrijmeni", &TFirmaData::RodnePrijmeni},
        {"RodneCislo", &TFirmaData::RodneCislo},
        {"CisloOP", &TFirmaData::CisloOP},
        {"StatniPrislusnost", &TFirmaData::StatniPrislusnost},
    };
    for (const auto &property : Properties)
        if (name == QLatin1String(property.Name))
            return &(firma.*property.Member);
    return nullptr;
}

QGroupBox *NewGroup(QWidget *parent, const char *title, QGridLayout *&grid)
{
    auto *box = new QGroupBox(QString::fromUtf8(title), parent);
    grid = new QGridLayout(box);
    return box;
}

} // namespace

TfmLFirmaTiskopisy::TfmLFirmaTiskopisy(QWidget *parent)
    : TfmFirmaAbsPage(parent)
{
    setObjectName(QStringLiteral("fmLFirmaTiskopisy"));
    QWidget *content = PageContent();
    auto *layout = new QVBoxLayout(content);
    auto *header = new QLabel(QStringLiteral("Parametry pro základní nastavení tiskopisů. Zadané hodnoty budou použity "
                                             "při vytvoření nového tiskopisu."),
                              content);
    header->setWordWrap(true);
    layout->addWidget(header);

    TdmL *dm = Ledger();
    TDataSource *source = dm ? dm->DataSourceOf(dm->taFirma) : nullptr;
    const auto field = [&](QGridLayout *grid, int row, int column, const char *caption, const char *name) {
        TFDBEdit *edit =
            AddFieldEdit(*grid, row, column, QString::fromUtf8(caption), QString::fromLatin1(name), source);
        m_fieldEdits.append(edit);
        return edit;
    };
    const auto property = [&](QGridLayout *grid, int row, int column, const char *caption, const char *name,
                              const char *hint = nullptr) {
        auto *edit = new TFEdit(grid->parentWidget());
        edit->setObjectName(QStringLiteral("fe") + QString::fromLatin1(name));
        edit->setProperty("FirmaProperty", QString::fromLatin1(name));
        if (hint)
            edit->setToolTip(QString::fromUtf8(hint));
        auto *label = new TFLabel(grid->parentWidget());
        label->SetCaption(QString::fromUtf8(caption));
        label->setBuddy(edit);
        grid->addWidget(label, row, column * 2);
        grid->addWidget(edit, row, column * 2 + 1);
        m_firmaEdits.append(edit);
        connect(edit, &QLineEdit::textChanged, this, &TfmLFirmaTiskopisy::OnInputControlChange);
    };

    QGridLayout *grid = nullptr;
    layout->addWidget(NewGroup(content, " Finanční úřad v, ve, pro ", grid));
    field(grid, 0, 0, "&Číslo", "KodFU");
    field(grid, 0, 1, "&Místo", "TskpFU")->setToolTip(QStringLiteral("Místo sídla finančního úřadu"));

    layout->addWidget(NewGroup(content, " Zdravotní pojišťovna ", grid));
    field(grid, 0, 0, "K&ód", "TskpZPKod");
    laTskpZPKod = qobject_cast<TFLabel *>(grid->itemAtPosition(0, 0)->widget());
    laTskpZPKod->LkpMode = true;
    field(grid, 0, 1, "&Název", "TskpZP");

    layout->addWidget(NewGroup(content, " Správa sociálního zabezpečení ", grid));
    field(grid, 0, 0, "Var.s&ym", "TskpOsszVS");
    field(grid, 0, 1, "zaměst.", "TskpOsszVSFirma");

    layout->addWidget(NewGroup(content, " Právnická osoba ", grid));
    property(grid, 0, 0, "Obch. jméno", "ObchJmeno",
             "Obchodní jméno včetně označení typu společnosti (např. Klasik s.r.o., Nový a.s.)");
    property(grid, 1, 0, "Dodatek", "DodatekObJmena",
             "Dodatek obchodního jména, např. odštěpný závod, dědic po "
             "podnikateli.");

    layout->addWidget(NewGroup(content, " Zástupce právnické osoby ", grid));
    field(grid, 0, 0, "&Jméno", "ZastupceJmeno");
    field(grid, 0, 1, "Př&íjmení", "ZastupcePrijmeni");
    field(grid, 1, 0, "Post&avení", "ZastupcePostaveni");

    layout->addWidget(NewGroup(content, " Fyzická osoba ", grid));
    property(grid, 0, 0, "P&říjmení", "Prijmeni");
    property(grid, 0, 1, "Jméno", "Jmeno");
    property(grid, 0, 2, "Titu&l", "Titul");
    property(grid, 1, 0, "Ro&dné", "RodnePrijmeni");
    property(grid, 1, 1, "Rodné &číslo", "RodneCislo");
    property(grid, 1, 2, "Čí&slo OP", "CisloOP");
    property(grid, 2, 0, "Státní příslušnost", "StatniPrislusnost");
    field(grid, 2, 1, "Datum zahájení činnosti", "DatumZahajeni");

    layout->addWidget(NewGroup(content, " Předmět podnikání ", grid));
    field(grid, 0, 0, "Hlavní", "OKEC");
    field(grid, 0, 1, "", "PredmetPodnikaniHlavni");
    field(grid, 1, 0, "Další", "OKEC1");
    field(grid, 1, 1, "", "PredmetPodnikaniDalsi");
    layout->addStretch(1);

    for (TFDBEdit *edit : std::as_const(m_fieldEdits))
        edit->OnDefaultDBValue = [](QObject *, TDataSet &, TField &f) {
            if (TdmL *ledger = Ledger()) {
                QVariant value = f.Value();
                GetFirmaDefaultValue(*ledger, f, value);
                f.SetValue(value);
            }
        };
}

TFDBEdit *TfmLFirmaTiskopisy::FieldEdit(const QString &field) const
{
    for (TFDBEdit *edit : m_fieldEdits)
        if (edit->DataField().compare(field, Qt::CaseInsensitive) == 0)
            return edit;
    return nullptr;
}

TFEdit *TfmLFirmaTiskopisy::FirmaEdit(const QString &property) const
{
    for (TFEdit *edit : m_firmaEdits)
        if (edit->property("FirmaProperty").toString() == property)
            return edit;
    return nullptr;
}

void TfmLFirmaTiskopisy::LoadControls()
{
    TBoFirma *firma = WorkingCopy();
    for (TFEdit *edit : std::as_const(m_firmaEdits)) {
        const QString *value = firma ? FirmaProperty(*firma, edit->property("FirmaProperty").toString()) : nullptr;
        edit->setText(value ? *value : QString());
    }
}

void TfmLFirmaTiskopisy::StoreControls()
{
    TBoFirma *firma = WorkingCopy();
    if (!firma)
        return;
    for (TFEdit *edit : std::as_const(m_firmaEdits))
        if (QString *value = FirmaProperty(*firma, edit->property("FirmaProperty").toString()))
            *value = edit->text();
}

bool TfmLFirmaTiskopisy::SavePage()
{
    return SaveWorkingCopy() && !IsWorkingCopyModified();
}

bool TfmLFirmaTiskopisy::CancelPage()
{
    return CancelTables({{CompanyRecord(), false}});
}

bool TfmLFirmaTiskopisy::IsPageModified() const
{
    return IsWorkingCopyModified();
}
