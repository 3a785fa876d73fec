#include "ledger/settings/TfmFirmaLegislativa.h"

#include "data/DataModG.h"
#include "data/SubjectNouns.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/ExIniFile.h"
#include "platform/db/TDataSource.h"
#include "platform/ui/TGridColumns.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

TFTable *ProgramTable(TFTable *TdmG::*member)
{
    return DmGExists() ? dmG().*member : nullptr;
}

} // namespace

TfmFirmaLegislativaPage::TfmFirmaLegislativaPage(const QString &instruction, const QString &warning, QWidget *parent)
    : TfmFirmaTablesPage(parent)
    , m_layout(new QVBoxLayout(PageContent()))
{
    auto *text = new QLabel(instruction, PageContent());
    text->setWordWrap(true);
    m_layout->addWidget(text);
    laWarning = new QLabel(QString(warning).replace(QLatin1String("%s"), GetSubjectNounPlural(4)), PageContent());
    laWarning->setObjectName(QStringLiteral("laWarning"));
    laWarning->setWordWrap(true);
    QPalette palette = laWarning->palette();
    palette.setColor(QPalette::WindowText, Qt::darkRed);
    laWarning->setPalette(palette);
    m_layout->addWidget(laWarning);
}

TfmFirmaLegislativaPage::~TfmFirmaLegislativaPage() = default;

TFDBGrid *TfmFirmaLegislativaPage::AddGrid(QWidget *parent, const QString &name, TFTable *table,
                                           std::initializer_list<const char *> columns)
{
    auto *grid = new TFDBGrid(parent);
    grid->setObjectName(name);
    if (table) {
        m_sources.push_back(std::make_unique<TDataSource>(table));
        grid->SetDataSource(m_sources.back().get());
        for (const char *column : columns)
            grid->Columns().Add(QString::fromLatin1(column));
        AddPageTable(table, true);
    }
    return grid;
}

TfmFirmaSazbyDPH::TfmFirmaSazbyDPH(QWidget *parent)
    : TfmFirmaLegislativaPage(
          QStringLiteral("Sazby DPH. Pokud by došlo k legislativní změně sazeb DPH pořiďte nový záznam. Údaj Označení "
                         "slouží \r\nk rozlišení DPH v sestavách. Údaj Zkratka slouží k výběru sazby při pořizování "
                         "dokladů. "),
          QStringLiteral("Upozornění: Nastavení sazeb DPH ovlivňuje výpočty DPH. Nastavení je společné pro všechny "
                         "\r\nzpracovávané %s."),
          parent)
{
    setObjectName(QStringLiteral("fmFirmaSazbyDPH"));
    fdbgDph = AddGrid(
        PageContent(), QStringLiteral("fdbgDph"), ProgramTable(&TdmG::taDph),
        {"DatumOd", "SazbaDPHz", "SazbaDPHs", "OznDPHz", "OznDPHs", "OznDPH0", "ZkrDPHz", "ZkrDPHs", "ZkrDPH0"});
    PageLayout()->addWidget(fdbgDph, 1);
}

TfmFirmaSazbyDani::TfmFirmaSazbyDani(QWidget *parent)
    : TfmFirmaLegislativaPage(
          QStringLiteral("Parametry pro výpočet daní z příjmů nastavte podle platných předpisů pro každé zdaňovací "
                         "období. "),
          QStringLiteral("Upozornění: Změna těchto parametrů ovlivní výpočty daní. Nastavení je společné pro všechny "
                         "zpracovávané \r\n%s."),
          parent)
{
    setObjectName(QStringLiteral("fmFirmaSazbyDani"));
    auto *splitter = new QSplitter(Qt::Horizontal, PageContent());
    const auto panel = [&](const char *name, const char *caption, TFTable *table,
                           std::initializer_list<const char *> columns, const char *gridName) {
        auto *widget = new QWidget(splitter);
        widget->setObjectName(QString::fromLatin1(name));
        auto *layout = new QVBoxLayout(widget);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *label = new QLabel(QString::fromUtf8(caption), widget);
        TFDBGrid *grid = AddGrid(widget, QString::fromLatin1(gridName), table, columns);
        label->setBuddy(grid);
        layout->addWidget(label);
        layout->addWidget(grid, 1);
        splitter->addWidget(widget);
        return widget;
    };
    // Saved in the order GPARROK, GZALDAN, GPARSD; the road tax has no grid on this page.
    TFTable *parRok = ProgramTable(&TdmG::taParRok);
    TFTable *zalDan = ProgramTable(&TdmG::taZalDan);
    paDPFO = panel("paDPFO", "Daň z příj&mů fyzických osob", zalDan, {"Rok", "CastkaOd", "CastkaDo", "Rozdil", "Dan"},
                   "fdbgZalDan");
    panel("paDPPO", "Daň z příjmů p&rávnických osob", parRok, {"DatumOd", "DPPOSazba1", "DPPOSazba2"}, "fdbgParRok");
    PageLayout()->addWidget(splitter, 1);
    // The grids added their tables as they were built; the page saves them in its own order.
    ResetPageTables({parRok, zalDan, ProgramTable(&TdmG::taParSD)});
}

void TfmFirmaSazbyDani::LoadFromIni(TExIniFile &ini)
{
    TfmFirmaLegislativaPage::LoadFromIni(ini);
    const int width = ini.ReadInteger(objectName(), QStringLiteral("paDPFO"), 0);
    if (width > 0)
        paDPFO->resize(width, paDPFO->height());
}

void TfmFirmaSazbyDani::SaveToIni(TExIniFile &ini)
{
    TfmFirmaLegislativaPage::SaveToIni(ini);
    ini.WriteInteger(objectName(), QStringLiteral("paDPFO"), paDPFO->width());
}

TfmFirmaOdecitatelne::TfmFirmaOdecitatelne(QWidget *parent)
    : TfmFirmaLegislativaPage(
          QStringLiteral("Parametry pro výpočet daně z příjmů, zdravotního a sociálního pojištění nastavte podle "
                         "platných předpisů pro \r\nkaždé zdaňovací období. "),
          QStringLiteral("Upozornění: Změna těchto parametrů ovlivní výpočty daně z příjmu, zdravotního pojištění, "
                         "sociálního pojištění \r\na nemocenských dávek. Nastavení je společné pro všechny "
                         "zpracovávané %s."),
          parent)
{
    setObjectName(QStringLiteral("fmFirmaOdecitatelne"));
    PageLayout()->addWidget(AddGrid(PageContent(), QStringLiteral("fdbgParRok"), ProgramTable(&TdmG::taParRok),
                                    {"DatumOd",
                                     "NezdanitelneMinimum",
                                     "Dite",
                                     "Manzelka",
                                     "CastInvalDuchod",
                                     "InvalDuchod",
                                     "ZTPP",
                                     "Student",
                                     "DarMinKc",
                                     "DarMinProc",
                                     "DarMaxProc",
                                     "ZivPojMaxKc",
                                     "PenzMaxKc",
                                     "SOCPojistneP",
                                     "SOCMinZaklad",
                                     "SOCMaxZaklad",
                                     "SOCPodnikatel",
                                     "ZDRPojistneP",
                                     "ZDRPodnikatel",
                                     "ZDRMinZaklad",
                                     "ZDRMaxZaklad",
                                     "ZDRDuchodce",
                                     "SrazkovaDan",
                                     "SazZDanDoSD",
                                     "SazZDanNadSD",
                                     "ZPS",
                                     "ZPSTZP",
                                     "SazbaZaklPodn",
                                     "SazbaNPOdSP",
                                     "SazbaZahranici1",
                                     "SazbaZahranici2",
                                     "NDMax1",
                                     "NDMax2",
                                     "NDMaxProc",
                                     "NDNemDny",
                                     "NDRedDny",
                                     "NDRedProc",
                                     "NDSazba1",
                                     "NDSazba2",
                                     "DanZvyhMin",
                                     "DanZvyhMax"}),
                            1);
}

TfmFirmaOdpSazby::TfmFirmaOdpSazby(QWidget *parent)
    : TfmFirmaLegislativaPage(
          QStringLiteral("Parametry pro výpočet odpisů majetku nastavte podle platných předpisů pro každé účetní "
                         "období. "),
          QStringLiteral("Upozornění: Změna těchto parametrů ovlivní výpočty odpisů majetku. Nastavení je společné "
                         "pro všechny \r\nzpracovávané %s."),
          parent)
{
    setObjectName(QStringLiteral("fmFirmaOdpSazby"));
    auto *label = new QLabel(QStringLiteral("&Odpisové sazby"), PageContent());
    TFDBGrid *grid = AddGrid(PageContent(), QStringLiteral("fdbgOdpSazby"), ProgramTable(&TdmG::taOdpSazby),
                             {"DatumOd", "OdpSkupina", "ZvyseniSazProc", "Nazev", "DobaOdepisovani", "SazbaPrvniRok",
                              "SazbaDalsiRoky", "SazbaZvysenaCena", "KoefPrvniRok", "KoefDalsiRoky", "KoefZvysCena"});
    label->setBuddy(grid);
    PageLayout()->addWidget(label);
    PageLayout()->addWidget(grid, 1);
}
