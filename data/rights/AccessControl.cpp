/*
 * Builds and owns the program's access rights: the pictures, the list of rights with their
 * captions and hints, and the tree of entities to which rights are granted. CreateAccessControl
 * makes the three in that order, because the rights look up their pictures and the tree is built
 * from the rights. The tree comes from a flat table whose rows name their parent by id, with
 * wording chosen for the kind of subject. The three getters hand out references to the shared
 * objects and throw until CreateAccessControl has filled them; FreeAccessControl ends the life of
 * all three.
 */
#include "data/rights/AccessControl.h"

#include "platform/sys/Exception.h"

#include <memory>

namespace {

// The order of these three matters: at program exit they are destroyed in reverse, the tree first,
// then the rights it was built from, then the pictures. FreeAccessControl keeps the same order.
std::unique_ptr<TAccessRightImages> g_images;
std::unique_ptr<TAccessRights> g_rights;
std::unique_ptr<TAccessEntity> g_root;

// Marked noreturn because the getters dereference their pointer right after the check and rely on
// this call not coming back.
[[noreturn]] void NotCreated()
{
    throw Exception(QStringLiteral("AccessControl: access rights were not created"));
}

// A name that differs by subject kind: firm, household, taxpayer.
struct Names
{
    // Left implicit on purpose of use: a table row can give one plain string where the name is the
    // same for all kinds, and a braced triple where it differs.
    Names(const char *all)
        : firm(all)
        , household(all)
        , taxpayer(all)
    {}
    Names(const char *f, const char *h, const char *t)
        : firm(f)
        , household(h)
        , taxpayer(t)
    {}

    // The switch has no default, so a compiler can warn when a new kind is added. Firm, and a
    // value outside the enum, end at the firm's wording below.
    QString For(SubjectKind kind) const
    {
        switch (kind) {
        case SubjectKind::Household:
            return QString::fromUtf8(household);
        case SubjectKind::Taxpayer:
            return QString::fromUtf8(taxpayer);
        case SubjectKind::Firm:
            break;
        }
        return QString::fromUtf8(firm);
    }

    // Plain pointers that are not owned, so they must point to text that outlives the row, as
    // string literals do. The text is read as UTF-8.
    const char *firm;
    const char *household;
    const char *taxpayer;
};

// Lets a row say company or common instead of a bare true or false. The enum is unscoped, so both
// words are taken throughout the rest of this file.
enum Scope : bool
{
    company = false,
    common = true
};

// One line of the entity table, filled by position. The lists alternate levels and functions for
// each audience: offered, new user, administrator. All six have the same type, so two lists
// swapped in a row still compile and silently grant other rights.
struct Row
{
    int id;
    Names name;
    // The id of the parent: 1 for the root, or the id of a row that stands earlier in the table.
    int under;
    Scope scope;
    // Handed on to the entity as it stands. BuildTree adds every row whatever its kinds, so the
    // tree also holds entities that do not apply to the current accounting.
    TAccountingKinds kinds;
    QList<int> levels;
    QList<int> functions;
    // In the table as it stands, what a new user or an administrator starts with is a subset of
    // what the row offers, and the administrator's functions equal the offered ones. Keep this
    // when a row is added or changed.
    QList<int> userLevels;
    QList<int> userFunctions;
    QList<int> adminLevels;
    QList<int> adminFunctions;
};

// Registers each right under its id with caption, picture and hint. The pictures must exist before
// this runs, since a right keeps the index of its picture and not the name.
void AddRights(TAccessRights &rights, const TAccessRightImages &images)
{
    const auto add = [&](int id, const char *caption, const char *picture, const char *hint) {
        // Function rights pass no picture and get -1. Picture names are plain ASCII, while
        // captions and hints hold Czech letters and therefore go through UTF-8.
        const int imageIndex = picture ? images.IndexOf(QString::fromLatin1(picture)) : -1;
        rights.Add(id, QString::fromUtf8(caption), imageIndex, QString::fromUtf8(hint));
    };
    // The ampersand stands before the shortcut letter, by the usual menu convention. The two group
    // levels have ids of their own, though rlGroupNone reads and looks just like rlNoAccess.
    add(rlGroupNone, "&žádná práva", "EMPTY", "Uživatel nemá pro danou položku žádná práva.");
    add(rlGroupAll, "&všechna práva", "FULL", "Uživatel má pro danou položku všechna práva.");
    add(rlNoAccess, "&žádná práva", "EMPTY", "Uživatel nemá pro danou položku žádná práva.");
    // By their hints the levels from here to rlFull build on each other: viewing, then adding,
    // then changing one's own records, then changing all records, and at last deleting too.
    add(rlRead, "&čtení", "READ", "Uživatel má právo prohlížet záznamy, ale nemůže je opravovat ani přidávat.");
    add(rlAppend, "zápis &nových", "READAPPEND", "Uživatel má právo prohlížet záznamy a přidávat další.");
    add(rlEditOwn, "zápis a zm&ěna vlastních", "READAPPENDEDITSELF",
        "Uživatel má právo prohlížet záznamy, přidávat další a jím vytvořené záznamy opravovat.");
    add(rlEditAll, "zápis a změna v&šech", "READAPPENDEDITALL",
        "Uživatel má právo prohlížet, přidávat další a opravovat všechny záznamy.");
    add(rlFull, "&bez omezení", "FULL",
        "Uživatel má právo prohlížet, přidávat další, opravovat a mazat všechny záznamy.");
    // The function rights do not build on each other: each stands for one action, and an entity
    // lists exactly those it offers.
    add(frCreate, "z&aložit", nullptr, "Uživatel má právo použít funkci Založit.");
    add(frUse, "pou&žít", nullptr, "Uživatel má právo použít funkci Použít.");
    add(frChange, "zm&ěnit", nullptr, "Uživatel má právo použít funkci Změnit.");
    add(frDelete, "smaza&t", nullptr, "Uživatel má právo použít funkci Smazat.");
    add(frHomebanking, "&homebanking", nullptr, "Uživatel má právo použít funkci Homebanking.");
    add(frImport, "&import", nullptr, "Uživatel má právo použít funkci Import.");
    add(frExport, "&export", nullptr, "Uživatel má právo použít funkci Export.");
    add(frPosting, "za&účtování", nullptr, "Uživatel má právo použít funkci Zaúčtování.");
    add(frPostalImport, "import po&štovních poukázek", nullptr,
        "Uživatel má právo použít funkci Import poštovních poukázek.");
    add(frLockForm, "z&amknout tiskopis", nullptr, "Uživatel má právo použít funkci Zamknout/Odemknout tiskopis.");
    add(frPrint, "vytisknout", nullptr, "Uživatel má právo použít funkci Náhled a Tisk.");
    add(frAccessAll, "povolit p&řístup ke všem", nullptr, "Povolit přístup ke všem podle společného nastavení.");
    add(rlMixed, "x", "SOME", "Uživatel má kombinaci práv.");
}

// The entities below the root, in the order they are added.
QList<Row> EntityRows()
{
    using enum TAccountingKind;
    // The letters stand for the accounting kinds: S single entry, D double entry, H household. Row
    // 1110, for example, is for double entry alone, row 1170 for single entry and household.
    const TAccountingKinds SDH{akSingleEntry, akDoubleEntry, akHousehold};
    const TAccountingKinds SD{akSingleEntry, akDoubleEntry};
    const TAccountingKinds SH{akSingleEntry, akHousehold};
    const TAccountingKinds S{akSingleEntry};
    const TAccountingKinds D{akDoubleEntry};
    const TAccountingKinds H{akHousehold};
    // The pair of levels for entities that merely group others, rows 100 and 7000. They offer no
    // functions, and a new user starts there without a level.
    const QList<int> group{0, 1};
    // The full scale of levels. A row offers either this scale, the group pair, or no levels at
    // all when it is governed by functions alone.
    const QList<int> levels{10, 11, 12, 13, 14, 15};
    const QList<int> none;
    const QList<int> l1{1};
    // Wherever the full scale is offered, new users and administrators alike start with 15, so a
    // restriction has to be set by hand afterwards.
    const QList<int> l15{15};
    // Rows that use this list offer both functions and give them to administrators, but leave the
    // new user's functions empty. Row 6010 spells the two ids out because it grants them to new
    // users as well.
    const QList<int> ei{251, 250};
    // For entities with a single function and no levels: the same list is offered, given to new
    // users and given to administrators. The next list serves rows 7010 and 7030 in the same way.
    const QList<int> use{101};
    const QList<int> change{102};

    // id, name, under, scope, kinds, levels, functions, new user levels and functions, administrator levels
    // and functions
    return {
        {100, "Soubor", 1, common, SDH, group, none, none, none, l1, none},
        {110,
         {"Správce firem", "Správce domácností", "Správce poplatníků"},
         100,
         common,
         SDH,
         none,
         {100, 103, 666},
         none,
         {100, 103},
         none,
         {100, 103, 666}},
        {120, "Správce sestav", 100, common, SDH, none, {101, 102}, none, {101}, none, {101, 102}},
        {7020, "Správce uživatelů", 100, common, SDH, none, {100, 102, 103}, none, none, none, {100, 102, 103}},
        {130, "Import", 100, common, SDH, none, use, none, use, none, use},
        {1000, "Účetnictví", 1, company, SDH, levels, {251, 250, 200, 260}, l15, {200, 260}, l15, {251, 250, 200, 260}},
        {1010,
         {"Pokladna", "Hotovost", "Pokladna"},
         1000,
         company,
         SDH,
         levels,
         {251, 250, 260},
         l15,
         {260},
         l15,
         {251, 250, 260}},
        {1020,
         "Bankovní výpisy",
         1000,
         company,
         SDH,
         levels,
         {251, 250, 270, 200, 260},
         l15,
         {200, 260},
         l15,
         {251, 250, 270, 200, 260}},
        {1030, "Příkazy k úhradě", 1000, company, SDH, levels, {251, 250, 200}, l15, {200}, l15, {251, 250, 200}},
        {1040, "Interní doklady", 1000, company, SD, levels, {251, 250, 260}, l15, {260}, l15, {251, 250, 260}},
        {1050,
         {"Pohledávky a závazky", "Plánované příjmy a výdaje", "Pohledávky a závazky"},
         1000,
         company,
         SDH,
         levels,
         {251, 250, 260},
         l15,
         {260},
         l15,
         {251, 250, 260}},
        {1070, "Deník", 1000, company, SDH, levels, ei, l15, none, l15, ei},
        {1080, "DPH", 1000, company, SD, none, use, none, use, none, use},
        {1090, "Daň z příjmů", 1000, company, SD, none, use, none, use, none, use},
        {1100,
         {"Druhy účtování", "Druhy příjmů a výdajů", "Druhy účtování"},
         1000,
         company,
         SDH,
         levels,
         ei,
         l15,
         none,
         l15,
         ei},
        {1110, "Účtový rozvrh", 1000, company, D, levels, ei, l15, none, l15, ei},
        {1120, "Účtové třídy", 1000, company, D, levels, ei, l15, none, l15, ei},
        {1130, "Souvztažnosti", 1000, company, D, levels, ei, l15, none, l15, ei},
        {1140, "Algoritmy výkazů", 1000, company, D, levels, ei, l15, none, l15, ei},
        {1150, "Skupiny záznamní povinnosti", 1000, company, SD, levels, ei, l15, none, l15, ei},
        {1160, "Uzávěrkové operace", 1000, company, S, levels, ei, l15, none, l15, ei},
        {1170,
         {"Sloupce peněžního deníku", "Skupiny příjmů a výdajů", "Sloupce peněžního deníku"},
         1000,
         company,
         SH,
         levels,
         ei,
         l15,
         none,
         l15,
         ei},
        {1180, "Uzávěrka dat", 1000, company, SDH, none, use, none, use, none, use},
        {2000, "Nákup a prodej", 1, company, SD, levels, ei, l15, none, l15, ei},
        {2015, "Objednávky", 2000, company, SD, levels, ei, l15, none, l15, ei},
        {2030, "Přijaté faktury", 2000, company, SD, levels, {251, 250, 260}, l15, {260}, l15, {251, 250, 260}},
        {2040, "Vystavené faktury", 2000, company, SD, levels, {251, 250, 260}, l15, {260}, l15, {251, 250, 260}},
        {4000, "Sklady", 1, company, SD, levels, ei, l15, none, l15, ei},
        {4010, "Ceník", 4000, company, SD, levels, ei, l15, none, l15, ei},
        {4020, "Skladové operace", 4000, company, SD, levels, ei, l15, none, l15, ei},
        {5000, "Mzdy", 1, company, SD, levels, ei, l15, none, l15, ei},
        {5010, "Personalistika", 5000, company, SD, levels, ei, l15, none, l15, ei},
        {5020, "Měsíční mzdy", 5000, company, SD, levels, ei, l15, none, l15, ei},
        {5220, "Docházka", 5000, company, SD, levels, ei, l15, none, l15, ei},
        {5030, "Výpočet průměrného výdělku", 5000, company, SDH, none, use, none, use, none, use},
        {5035, "Výpočet průměrů pro nemoc", 5000, company, SDH, none, use, none, use, none, use},
        {5060, "Výpočet zákonného pojištění", 5000, company, SDH, none, use, none, use, none, use},
        {5040, "Přenos mezd do pohledávek a závazků", 5000, company, SDH, none, use, none, use, none, use},
        {5050, "Přenos mezd do deníku", 5000, company, SDH, none, use, none, use, none, use},
        {5100, "Seznamy", 5000, company, SDH, levels, ei, l15, none, l15, ei},
        {5110, "Pojišťovny", 5100, company, SDH, levels, ei, l15, none, l15, ei},
        {5120, "Kategorie", 5100, company, SDH, levels, ei, l15, none, l15, ei},
        {5130, "Skladby", 5100, company, SDH, levels, ei, l15, none, l15, ei},
        {5140, "Práce", 5100, company, SDH, levels, ei, l15, none, l15, ei},
        {5150, "Stavy", 5100, company, SDH, levels, ei, l15, none, l15, ei},
        {5160, "Pracoviště", 5100, company, SDH, levels, ei, l15, none, l15, ei},
        {5170, "Funkce", 5100, company, SDH, levels, ei, l15, none, l15, ei},
        {5180, "Vzdělání", 5100, company, SDH, levels, ei, l15, none, l15, ei},
        {5190, "Platové třídy", 5100, company, SDH, levels, ei, l15, none, l15, ei},
        {5200, "Plánovací kalendář", 5100, company, SDH, levels, ei, l15, none, l15, ei},
        {5210, "Platidla", 5100, company, SDH, levels, ei, l15, none, l15, ei},
        {8000, "Majetek", 1, company, SDH, levels, ei, l15, none, l15, ei},
        {8010, "Dlouhodobý majetek", 8000, company, SDH, levels, ei, l15, none, l15, ei},
        {8020, "Drobný majetek", 8000, company, SDH, levels, ei, l15, none, l15, ei},
        {8030, "Leasingový majetek", 8000, company, SDH, levels, ei, l15, none, l15, ei},
        {8040, "Zaúčtování majetku", 8000, company, SDH, none, use, none, use, none, use},
        {8050, "Přenos a účt. leasingu", 8000, company, SDH, none, use, none, use, none, use},
        {8100, "Seznamy", 8000, company, SDH, levels, ei, l15, none, l15, ei},
        {8110, "Klasifikace", 8100, company, SDH, levels, ei, l15, none, l15, ei},
        {6000, "Kancelář", 1, company, SDH, levels, ei, l15, none, l15, ei},
        {6010,
         "Tiskopisy",
         6000,
         company,
         SD,
         none,
         {100, 102, 301, 103, 300, 251, 250},
         none,
         {100, 102, 301, 103, 300, 251, 250},
         none,
         {100, 102, 301, 103, 300, 251, 250}},
        {6020, "Adresář", 6000, company, SDH, levels, ei, l15, none, l15, ei},
        {6030, "Kniha jízd", 6000, company, SDH, levels, ei, l15, none, l15, ei},
        {6040, "Spotřeby", 6000, company, H, levels, ei, l15, none, l15, ei},
        {6050, "Kalendář", 6000, common, SDH, levels, ei, l15, none, l15, ei},
        {6100, "Seznamy", 6000, company, SDH, levels, ei, l15, none, l15, ei},
        {6110, "Vozidla", 6100, company, SDH, levels, ei, l15, none, l15, ei},
        {6120, "Opakované cesty", 6100, company, SDH, levels, ei, l15, none, l15, ei},
        {6130, "Typy spotřeb", 6100, company, H, levels, ei, l15, none, l15, ei},
        {7000, "Ostatní", 1, company, SDH, group, none, none, none, l1, none},
        {7010,
         {"Nastavení firmy", "Nastavení domácnosti", "Nastavení poplatníka"},
         7000,
         company,
         SDH,
         none,
         change,
         none,
         change,
         none,
         change},
        {7030, "Nastavení programu", 7000, common, SDH, none, change, none, change, none, change},
        {7040, "Údržba dat", 7000, company, SDH, none, use, none, use, none, use},
        {7050, "Zálohování dat", 7000, common, SDH, none, use, none, use, none, use},
        {7060, "Obnova dat", 7000, common, SDH, none, use, none, use, none, use},
        {7070, "Aktualizace programu", 7000, common, SDH, none, use, none, use, none, use},
        {7100, "Seznamy", 7000, company, SDH, levels, ei, l15, none, l15, ei},
        {7110, "Dokladové řady", 7100, company, SDH, levels, ei, l15, none, l15, ei},
        {7120, "Typy DPH", 7100, company, SDH, levels, ei, l15, none, l15, ei},
        {7130, "Měny", 7100, company, SDH, levels, ei, l15, none, l15, ei},
        {7140, {"Střediska", "Místa", "Střediska"}, 7100, company, SDH, levels, ei, l15, none, l15, ei},
        {7150, {"Výkony", "Činnosti", "Výkony"}, 7100, company, SDH, levels, ei, l15, none, l15, ei},
        {7160, {"Zakázky", "Osoby", "Zakázky"}, 7100, company, SDH, levels, ei, l15, none, l15, ei},
        {7170, "Texty", 7100, company, SDH, levels, ei, l15, none, l15, ei},
        {7200, "Seznamy společné", 7000, common, SDH, levels, ei, l15, none, l15, ei},
        {7210, "Banky", 7200, common, SDH, levels, ei, l15, none, l15, ei},
        {7220, "Obce", 7200, common, SDH, levels, ei, l15, none, l15, ei},
        {7230, "Právní formy", 7200, common, SDH, levels, ei, l15, none, l15, ei},
        {7240, "Finanční úřady", 7200, common, SDH, levels, ei, l15, none, l15, ei},
    };
}

// Adds the rows one by one in table order, looking up each parent in the part of the tree that
// already exists. A parent must therefore stand above its children: 5110 finds 5100 because that
// row was added before it, and 5100 in turn needed 5000. The names are fixed here for one kind of
// subject, so another kind needs a new tree.
std::unique_ptr<TAccessEntity> BuildTree(const TAccessRights &rights, SubjectKind subjectKind)
{
    // The root is not in the table. Its id 1 is what the top rows such as 1000 or 8000 give as
    // their parent.
    TAccessEntityDef rootDef;
    rootDef.Id = 1;
    rootDef.Name = QStringLiteral("xxx");
    rootDef.OfferedLevels = {rlGroupNone, rlGroupAll};
    // No default is set here for new users; the administrator alone starts with the whole group.
    rootDef.AdminDefaultLevels = {rlGroupAll};
    auto root = std::make_unique<TAccessEntity>(rights, rootDef);

    for (const Row &row : EntityRows()) {
        TAccessEntity *parent = root->FindById(row.under);
        // Stops at a mistyped parent id or a row placed above its parent; the part of the tree
        // built so far is released with root.
        if (!parent)
            throw Exception(
                QStringLiteral("AccessControl: entity %1 under unknown entity %2").arg(row.id).arg(row.under));
        // The definition is filled by position and in another order than Row: first the three
        // lists of levels, then the three of functions. A change to either structure has to be
        // carried over here, as the compiler cannot tell the lists apart.
        parent->AddChild(rights,
                         {row.id, row.scope == common, row.name.For(subjectKind), row.kinds, row.levels, row.userLevels,
                          row.adminLevels, row.functions, row.userFunctions, row.adminFunctions});
    }
    return root;
}

} // namespace

// May be called again, for instance for another kind of subject. The old objects go first, so that
// no old tree remains while the rights beneath it are replaced. References obtained earlier from
// the getters are invalid afterwards. If building the tree throws, g_root stays empty and
// AccessRoot goes on throwing.
void CreateAccessControl(SubjectKind subjectKind)
{
    FreeAccessControl();
    g_images = std::make_unique<TAccessRightImages>();
    g_rights = std::make_unique<TAccessRights>();
    AddRights(*g_rights, *g_images);
    g_root = BuildTree(*g_rights, subjectKind);
}

// Releases in the reverse order of creation, so nothing outlives what it was built from. A
// repeated call, or one before any creation, does nothing.
void FreeAccessControl()
{
    g_root.reset();
    g_rights.reset();
    g_images.reset();
}

// The reference holds until the next CreateAccessControl or FreeAccessControl; callers should ask
// again instead of keeping it. The same goes for the two getters below.
const TAccessRightImages &AccessRightImages()
{
    if (!g_images)
        NotCreated();
    return *g_images;
}

const TAccessRights &AccessRights()
{
    if (!g_rights)
        NotCreated();
    return *g_rights;
}

const TAccessEntity &AccessRoot()
{
    if (!g_root)
        NotCreated();
    return *g_root;
}
