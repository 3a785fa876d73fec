/*
 * Holds the report groups as a tree that follows the subfolders of the reports folder and fills it
 * with a report object for each .txt definition found. BuildReportTree creates the groups from a
 * fixed table; their reports appear only after ScanReports or Reload. Each group owns its
 * subgroups and reports, while the parent and the basic report are plain pointers that must not
 * outlive their targets. Several groups can stand for one folder with different captions and
 * company types, so one file may have a report object in more than one group.
 */
#include "reports/framework/ReportGroups.h"

#include "lib/util/NumberText.h"
#include "reports/framework/TReportRec.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>

// The name is the folder name that GetPath and FindGroup work with. A null parent marks the root,
// whose own name never enters a path.
TReportGroup::TReportGroup(const QString &name, bool showAlways, bool printLocked, TReportGroup *parent,
                           const QString &companyTypes, const QString &caption)
    : m_name(name)
    , m_caption(caption)
    , m_companyTypes(companyTypes)
    , m_showAlways(showAlways)
    , m_printLocked(printLocked)
    , m_parent(parent)
{
}

// Destroying the owned reports needs the full TReportRec type, which is included here.
TReportGroup::~TReportGroup() = default;

// The returned pointer stays good when more subgroups are added, because the list holds owning
// pointers and moves only those, not the groups. The new group belongs to this one and must not be
// deleted by the caller.
TReportGroup *TReportGroup::AddSubGroup(const QString &name, const QString &caption, bool showAlways,
                                        bool printLocked, const QString &companyTypes)
{
    m_subGroups.push_back(std::make_unique<TReportGroup>(name, showAlways, printLocked, this, companyTypes, caption));
    return m_subGroups.back().get();
}

// Looks through all direct subgroups before going deeper, and does not compare the group it is
// called on. Names repeat in the tree, and the first match wins: from the root, "Pokladna" gives
// the group captioned "Pokladna" under Ucetnictvi, not the one captioned "Hotovost" with the same
// folder.
TReportGroup *TReportGroup::FindGroup(const QString &name) const
{
    for (const auto &group : m_subGroups)
        if (group->m_name == name)
            return group.get();
    for (const auto &group : m_subGroups)
        if (TReportGroup *found = group->FindGroup(name))
            return found;
    return nullptr;
}

// Searches this group's own reports only, by exact file name with case. To reach a report in a
// subgroup, find that group first.
TReportRec *TReportGroup::FindReport(const QString &fileName) const
{
    for (const auto &report : m_reports)
        if (report->GetFileName() == fileName)
            return report.get();
    return nullptr;
}

// Takes the report out of the group that holds it, here or further down, without deleting it.
// After true the object has no owner in the tree, so the caller has to see to its lifetime; false
// means the report was not found and nothing changed.
bool TReportGroup::RemoveReport(TReportRec *report)
{
    for (auto it = m_reports.begin(); it != m_reports.end(); ++it)
        if (it->get() == report) {
            // Must come before erase, which would otherwise delete the report along with its list
            // entry.
            it->release();
            m_reports.erase(it);
            // Without this GetBasicReport would go on handing out a report that has left the
            // group.
            if (m_basic == report)
                m_basic = nullptr;
            return true;
        }
    for (const auto &group : m_subGroups)
        if (group->RemoveReport(report))
            return true;
    return false;
}

// A group's own basic report comes before those of its subgroups, which are asked in tree order
// with their whole branch. The answer reflects the company type of the last scan; another type
// needs a Reload first.
TReportRec *TReportGroup::GetBasicReport() const
{
    if (m_basic)
        return m_basic;
    for (const auto &group : m_subGroups)
        if (TReportRec *basic = group->GetBasicReport())
            return basic;
    return nullptr;
}

// Builds the folder path relative to the reports folder by asking the parents up to the root,
// which gives an empty text. The group Nevyrovnane below Saldokonto gives
// "Ucetnictvi/Denik/Saldokonto/Nevyrovnane".
QString TReportGroup::GetPath() const
{
    if (!m_parent)
        return {};
    const QString above = m_parent->GetPath();
    return above.isEmpty() ? m_name : above + u'/' + m_name;
}

int TReportGroup::GetDepth() const
{
    return m_parent ? m_parent->GetDepth() + 1 : 0;
}

int TReportGroup::GetImageIndex() const
{
    // Depths 0 and 1 give 0, depth 2 gives 2 and depth 3 gives 4. Depth 4 would give 6 and is held
    // at 4.
    return std::min(std::max(0, 2 * GetDepth() - 2), 4);
}

bool TReportGroup::IsShownForCompany(QChar companyType) const
{
    // An empty list of types admits any open company. The comparison minds case, so the type must
    // come as a capital letter like those in the table.
    return !companyType.isNull() && (m_companyTypes.isEmpty() || m_companyTypes.contains(companyType));
}

bool TReportGroup::IsShownWithoutCompany(QChar companyType) const
{
    // Showing always does not depend on the type at all, so the answer can be true with a company
    // open as well. The print lock counts only while none is open; BuildReportTree sets it on no
    // group.
    return m_showAlways || (m_printLocked && companyType.isNull());
}

// Adds to m_reports without emptying it, so a second scan without FreeReports would list each file
// twice; Reload does both in the right order. The company type only decides which report is basic:
// files are listed for any type. A folder that does not exist simply yields no reports.
void TReportGroup::ScanReports(const QString &reportsDir, QChar companyType)
{
    m_basic = nullptr;
    // The root has an empty path and reads the definitions lying directly in the reports folder.
    const QString folder = m_parent ? QDir(reportsDir).filePath(GetPath()) : reportsDir;
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.txt")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &info : files) {
        m_reports.push_back(std::make_unique<TReportRec>(info.fileName(), this));
        // When several files are marked basic for the type, the last one in the directory's name
        // order wins, since this runs before the sorting below.
        if (m_reports.back()->IsBasicReport(companyType))
            m_basic = m_reports.back().get();
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseSensitive);
    // Puts the reports in the order of the user's language. Only the owning pointers move, so
    // m_basic still points to the right report afterwards.
    std::stable_sort(m_reports.begin(), m_reports.end(), [&](const auto &a, const auto &b) {
        return collator.compare(a->GetFileName(), b->GetFileName()) < 0;
    });
    for (const auto &group : m_subGroups)
        group->ScanReports(reportsDir, companyType);
}

// Destroys the reports of the whole branch but keeps the groups, so pointers to groups stay good
// and pointers to reports do not. m_basic is cleared first, as its target goes away with the list.
void TReportGroup::FreeReports()
{
    m_basic = nullptr;
    m_reports.clear();
    for (const auto &group : m_subGroups)
        group->FreeReports();
}

// Does not check whether a report is preparing. The caller must do so beforehand, as
// TReportCatalog::FreshGroup does, because the objects are deleted at once.
void TReportGroup::Reload(const QString &reportsDir, QChar companyType)
{
    FreeReports();
    ScanReports(reportsDir, companyType);
}

// Both arguments are read and overwritten: they come in as the names of the original and go out as
// names unused in this group. Only the reports already scanned here are compared, not those of the
// subgroups or files added since.
void TReportGroup::MakeCopyNames(QString &baseName, QString &title) const
{
    auto hasBase = [&](const QString &base) {
        return std::any_of(m_reports.begin(), m_reports.end(), [&](const auto &r) { return r->Name().BaseName == base; });
    };
    auto hasTitle = [&](const QString &t) {
        return std::any_of(m_reports.begin(), m_reports.end(), [&](const auto &r) { return r->GetTitle() == t; });
    };
    QString candidate = IncNumberText(baseName);
    // Each round lengthens the base itself by "ZA" before counting it up again, so the marks pile
    // up until a name is free.
    while (hasBase(candidate)) {
        baseName += QStringLiteral("ZA");
        candidate = IncNumberText(baseName);
    }
    baseName = candidate;
    QString copy = QStringLiteral("Kopie ") + title;
    // The numbering starts at 2 and always builds on the original title: after "Kopie Kniha" come
    // "Kopie(2) Kniha" and "Kopie(3) Kniha", not a copy of a copy.
    for (int i = 2; hasTitle(copy); ++i)
        copy = QStringLiteral("Kopie(%1) ").arg(i) + title;
    title = copy;
}

namespace {

// One row of the group table. A row has no link to its parent; its place in the table and its
// depth decide where it belongs, so moving a row can move the rows that follow it under another
// group.
struct TGroupLine
{
    // 1 stands directly below the unnamed root. A row may be at most one level deeper than the row
    // above it.
    int Depth;
    // The folder name, which need not be unique: rows with the same name under one parent share
    // the folder and usually part the company types between them.
    const char *Name;
    const char *Caption;
    // Letters of the company types the group is shown for. Empty means any open company; the
    // parent's letters are not taken over.
    const char *Types;
    bool ShowAlways = false;
    const char *RequiredFile = nullptr; // relative to the reports folder
};

// The groups in tree order; each line belongs to the nearest line above it with one level less.
const TGroupLine groupLines[] = {
    {1, "Ucetnictvi", "Účetnictví", "PRVNJCH"},
    {2, "Prehledy", "Přehledy", "PRVN"},
    {3, "HlavniKniha", "Hlavní kniha", ""},
    {3, "Vysledovka", "Výsledovka", ""},
    {3, "Rozvaha", "Rozvaha", ""},
    {2, "Vykazy", "Výkazy", "P"},
    {3, "VykazyDoRoku2001", "Do roku 2001", ""},
    {3, "VykazyRoku2002", "Pro rok 2002", ""},
    {3, "VykazyRoku2003", "Pro rok 2003", ""},
    {3, "VykazyRoku2004", "Pro rok 2004", ""},
    {2, "Vykazy", "Výkazy", "RVN"},
    {3, "VykazyRoku2003", "Pro rok 2003", ""},
    {3, "VykazyRoku2004", "Pro rok 2004", ""},
    {2, "Pokladna", "Pokladna", "JCPRVN"},
    {3, "Kontroly", "Kontroly", ""},
    {3, "CiziMena", "Cizí měny", ""},
    {2, "Pokladna", "Hotovost", "H"},
    {3, "Kontroly", "Kontroly", ""},
    {3, "CiziMena", "Cizí měny", ""},
    {2, "Banka", "Bankovní výpisy", "JCHPRVN"},
    {3, "Kontroly", "Kontroly", ""},
    {2, "PrevodniPrikazy", "Příkazy k úhradě", "JCHPRVN"},
    {3, "Kontroly", "Kontroly", ""},
    {2, "InterniDoklady", "Interní doklady", "JCPRVN"},
    {3, "Kontroly", "Kontroly", ""},
    {2, "PohledavkyZavazky", "Pohledávky a závazky", "JCPRVN"},
    {3, "Kontroly", "Kontroly", ""},
    {3, "CiziMena", "Cizí měny", ""},
    {2, "PohledavkyZavazky", "Plánované příjmy a výdaje", "H"},
    {3, "Kontroly", "Kontroly", ""},
    {2, "Denik", "Peněžní deník", "JCH"},
    {3, "VyvojPV", "Vývoj příjmů a výdajů", ""},
    {3, "UcetniUzaverka", "Účetní uzávěrka", "JC"},
    {3, "DenikDoR2001", "Deník do roku 2001", "C"},
    {3, "Kontroly", "Kontroly", ""},
    {2, "Denik", "Účetní deník", "PRVN"},
    {3, "Saldokonto", "Saldokonto", ""},
    {4, "Nevyrovnane", "Nevyrovnané", ""},
    {4, "Vyrovnane", "Vyrovnané", ""},
    {3, "Strediska", "Střediska", ""},
    {3, "Vykony", "Výkony", ""},
    {3, "Zakazky", "Zakázky", ""},
    {3, "UcetniUzaverka", "Účetní uzávěrka", ""},
    {3, "Kontroly", "Kontroly", ""},
    {2, "UzaverkoveOperace", "Uzávěrkové operace", "JC"},
    {3, "Kontroly", "Kontroly", ""},
    {2, "UctovyRozvrh", "Účtový rozvrh", "PRVN"},
    {3, "HlavniKniha", "Hlavní kniha", ""},
    {3, "Vysledovka", "Výsledovka", ""},
    {3, "Rozvaha", "Rozvaha", ""},
    {3, "Saldokonto", "Saldokonto", ""},
    {4, "Nevyrovnane", "Nevyrovnané", ""},
    {4, "Vyrovnane", "Vyrovnané", ""},
    {2, "DokladoveRady", "Dokladové řady", ""},
    {3, "Pokladna", "Pokladna", "JCPRVN"},
    {3, "Pokladna", "Hotovost", "H"},
    {2, "Druhy", "Druhy", "JCH"},
    {3, "BezDPH", "Bez DPH", ""},
    {2, "Druhy", "Druhy", "PRVN", false, "Ucetnictvi/Druhy/config.ini"},
    {2, "Sloupce", "Skupiny", "H"},
    {2, "Sloupce", "Sloupce", "JC"},
    {2, "Strediska", "Střediska", "JC"},
    {3, "BezDPH", "Bez DPH", ""},
    {2, "Strediska", "Střediska", "PRVN"},
    {2, "Strediska", "Místa", "H"},
    {2, "Vykony", "Výkony", "JC"},
    {3, "BezDPH", "Bez DPH", ""},
    {2, "Vykony", "Výkony", "PRVN"},
    {2, "Vykony", "Činnosti", "H"},
    {2, "Zakazky", "Zakázky", "JC"},
    {3, "BezDPH", "Bez DPH", ""},
    {2, "Zakazky", "Zakázky", "PRVN"},
    {2, "Zakazky", "Osoby", "H"},
    {2, "DPH", "DPH", "JCPRVN"},
    {1, "Nakup", "Nákup", "JCPRVN"},
    {2, "PrijateFaktury", "Přijaté faktury", ""},
    {3, "Kontroly", "Kontroly", ""},
    {1, "Prodej", "Prodej", "JCPRVN"},
    {2, "VydaneFaktury", "Vydané faktury", ""},
    {3, "VFStitky", "Štítky", ""},
    {3, "VFPosta", "Poštovní tiskopisy", ""},
    {3, "Kontroly", "Kontroly", ""},
    {1, "Objednavky", "Objednávky", "JCPRVN"},
    {2, "Polozky", "Položky", ""},
    {2, "Kontroly", "Kontroly", ""},
    {1, "Sklady", "Sklady", "JCPRVN"},
    {2, "Cenik", "Ceník", "JCPRVN"},
    {3, "Zasoby", "Zásoby", "JP"},
    {3, "CarKod", "Čárový kód", "JCPRVN"},
    {3, "Kontroly", "Kontroly", ""},
    {2, "SkladoveOperace", "Skladové operace", "JCPRVN"},
    {3, "Kontroly", "Kontroly", ""},
    {2, "Pohyby", "Pohyby", "JCPRVN"},
    {3, "Obraty", "Obraty", ""},
    {3, "Inventury", "Inventury", ""},
    {3, "Kontroly", "Kontroly", ""},
    {2, "SSeznamy", "Seznamy", "JCPRVN"},
    {1, "Mzdy", "Mzdy", "JCPRVN"},
    {2, "Personalistika", "Personalistika", "JCPRVN"},
    {3, "PracPom", "Pracovní poměr", ""},
    {3, "MSeznamy", "Seznamy", ""},
    {3, "MPTiskopisy", "Tiskopisy", ""},
    {3, "Zalohy", "Zálohy", ""},
    {3, "RocniZuctovaniZalohP", "Roční zúčtování záloh", ""},
    {3, "Kontroly", "Kontroly", ""},
    {2, "MesMzdy", "Měsíční mzdy", "JCPRVN"},
    {3, "SeznamMezd", "Seznam mezd", ""},
    {3, "RozpisMezd", "Rozpis mezd", ""},
    {3, "UkolPrace", "Úkolová práce", ""},
    {3, "MzdoveNaklady", "Mzdové náklady", ""},
    {3, "Vyplaty", "Výplaty", ""},
    {3, "ZdrPoj", "Zdravotní pojištění", ""},
    {3, "SocPoj", "Sociální pojištění", ""},
    {3, "Dan", "Daň z příjmů", ""},
    {3, "Neodpr", "Nepřítomnost", "JCPRVN"},
    {4, "NeodprZam", "Po pracovnících", ""},
    {4, "NeodprSkladby", "Po skladbách", ""},
    {4, "NeodprStred", "Po střediscích", ""},
    {3, "MzdoveListy", "Mzdové listy", ""},
    {3, "RocniZuctovaniZaloh", "Roční zúčtování záloh", ""},
    {4, "PodkladyRZ", "Podklady", ""},
    {4, "PotvrzeniOPrij", "Potvrzení o příjmech", ""},
    {4, "VypDane", "Výpočet daně", ""},
    {3, "ELDP", "Evidenční listy DP", ""},
    {3, "MMKontroly", "Kontroly", ""},
    {1, "Majetek", "Majetek", "JCPRVN"},
    {2, "Dlouhodoby", "Dlouhodobý majetek", "JCPRVN"},
    {3, "DMVEvid", "Majetek v evidenci", ""},
    {4, "DMDanOdpisy", "Daňové odpisy", ""},
    {4, "DMUcOdpisy", "Účetní odpisy", "PRVN"},
    {3, "DMVyrazen", "Vyřazený majetek", ""},
    {4, "DMDanOdpisy", "Daňové odpisy", ""},
    {4, "DMUcOdpisy", "Účetní odpisy", "PRVN"},
    {3, "DMVsechen", "Všechen majetek", ""},
    {4, "DMDanOdpisy", "Daňové odpisy", ""},
    {4, "DMUcOdpisy", "Účetní odpisy", "PRVN"},
    {3, "Kontroly", "Kontroly", ""},
    {2, "Drobny", "Drobný majetek", "JCPRVN"},
    {3, "DRVEvid", "Majetek v evidenci", ""},
    {3, "DRVyrazen", "Vyřazený majetek", ""},
    {3, "DRVsechen", "Všechen majetek", ""},
    {3, "Kontroly", "Kontroly", ""},
    {2, "Leasingovy", "Leasingový majetek", "JCPRVN"},
    {3, "Kontroly", "Kontroly", ""},
    {1, "Kancelar", "Kancelář", ""},
    {2, "Adresar", "Adresář", ""},
    {3, "Prehledy", "Přehledy", "JC"},
    {4, "BezDPH", "Bez DPH", ""},
    {3, "Prehledy", "Přehledy", "PRVN", false, "Kancelar/Adresar/Prehledy/config.ini"},
    {3, "PohledavkyZavazky", "Pohledávky a závazky", "JCPRVN"},
    {4, "Zapocty", "Vzájemné zápočty", ""},
    {3, "PohledavkyZavazky", "Plánované příjmy a výdaje", "H"},
    {3, "Stitky", "Štítky", ""},
    {3, "Obalky", "Obálky", ""},
    {3, "Kontroly", "Kontroly", ""},
    {2, "SpravaKlientu", "Správa klientů", ""},
    {2, "KnihaJizd", "Kniha jízd", ""},
    {3, "Kontroly", "Kontroly", ""},
    {2, "Spotreby", "Spotřeby", "H"},
    {2, "Kalendar", "Kalendář", ""},
    {2, "KSeznamy", "Seznamy", ""},
    {1, "GSeznamy", "Seznamy", "", true},
};

} // namespace

// Creates the groups without reading any report, in one pass over the table. The caller owns the
// root and through it the whole tree. Required files are checked only now, so one added later has
// an effect when the tree is built again.
std::unique_ptr<TReportGroup> BuildReportTree(const QString &reportsDir)
{
    auto root = std::make_unique<TReportGroup>(QString(), false, false, nullptr, QString(), QString());
    // The index is the depth, with the root at 0, so the parent of a row is found one place before
    // its own.
    std::vector<TReportGroup *> last{root.get()}; // the latest group of each depth
    int skippedDepth = 0;                          // below a group left out, its lines are left out too
    for (const TGroupLine &line : groupLines) {
        // The value is the depth of the omitted row. If Druhy at depth 2 is left out, deeper rows
        // would go with it, but the next row, Sloupce, is again at depth 2 and ends the skipping.
        if (skippedDepth && line.Depth > skippedDepth)
            continue;
        skippedDepth = 0;
        if (line.RequiredFile && !QFileInfo::exists(QDir(reportsDir).filePath(QString::fromUtf8(line.RequiredFile)))) {
            skippedDepth = line.Depth;
            continue;
        }
        // at() throws when a row jumps a level, such as depth 3 straight after depth 1, instead of
        // reading past the end.
        TReportGroup *parent = last.at(line.Depth - 1);
        TReportGroup *group = parent->AddSubGroup(QString::fromUtf8(line.Name), QString::fromUtf8(line.Caption),
                                                  line.ShowAlways, false, QString::fromUtf8(line.Types));
        // Forgets the groups of this depth and below, so later rows cannot end up under a branch
        // that is finished. When Strediska at depth 3 follows Nevyrovnane at depth 4, the list
        // shrinks to the root, Ucetnictvi and Denik, and Strediska takes place 3.
        last.resize(line.Depth);
        last.push_back(group);
    }
    return root;
}
