#include "tests/ledger/posting/PostingFixture.h"

#include "data/schema/FolderBuilders.h"
#include "ledger/posting/JournalRebuild.h"
#include "platform/db/TSqlStatement.h"
#include "tests/support/FolderImage.h"

#include <cmath>

namespace {
void exec(TDatabase &db, const QString &sql, const QVariantList &params = {})
{
    db.ExecSQL(sql, params);
}
} // namespace

void CreatePostingTables(TDatabase &db)
{
    CreateLDataSTables(db);
    CreateCDataSTables(db);
}

void SeedPostingData(TDatabase &db)
{
    exec(db, QStringLiteral(
                 "INSERT INTO LFIRMA (Mena, DruhPS, Filler1, Filler2) VALUES ('CZK', 'PS', '324001', '314001')"));
    const QStringList accounts{
        QStringLiteral("211"),    QStringLiteral("211001"), QStringLiteral("211002"), QStringLiteral("221"),
        QStringLiteral("311"),    QStringLiteral("314"),    QStringLiteral("314001"), QStringLiteral("321"),
        QStringLiteral("324"),    QStringLiteral("324001"), QStringLiteral("343"),    QStringLiteral("343110"),
        QStringLiteral("343120"), QStringLiteral("343210"), QStringLiteral("343220"), QStringLiteral("501"),
        QStringLiteral("518"),    QStringLiteral("602"),    QStringLiteral("604")};
    for (const QString &ucet : accounts)
        exec(db,
             QStringLiteral("INSERT INTO LROZVRH (Ucet, SU, AU, TypUctu, PSMD, PSD, ObratMD, ObratD, PocetAU) "
                            "VALUES (?, ?, ?, 'A', 0, 0, 0, 0, 0)"),
             {ucet, ucet.left(3), ucet.size() > 3 ? QVariant(ucet.mid(3)) : QVariant()});
    // VAT types: output VAT with two accounts, one account for both rates, input VAT, EU self-assessment
    const auto sdph = [&db](const QString &typ, const QString &plneni, const QString &z, const QString &s,
                            const QString &protiZ, const QString &protiS) {
        exec(db,
             QStringLiteral("INSERT INTO LSDPH (TypDPH, Plneni, UcetDPHz, UcetDPHs, UcetProtiDPHz, UcetProtiDPHs) "
                            "VALUES (?, ?, ?, ?, ?, ?)"),
             {typ, plneni, z.isEmpty() ? QVariant() : QVariant(z), s.isEmpty() ? QVariant() : QVariant(s),
              protiZ.isEmpty() ? QVariant() : QVariant(protiZ), protiS.isEmpty() ? QVariant() : QVariant(protiS)});
    };
    sdph(QStringLiteral("U"), QStringLiteral("U"), QStringLiteral("343110"), QStringLiteral("343120"), {}, {});
    sdph(QStringLiteral("U1"), QStringLiteral("U"), QStringLiteral("343110"), QStringLiteral("343110"), {}, {});
    sdph(QStringLiteral("P"), QStringLiteral("P"), QStringLiteral("343210"), QStringLiteral("343220"), {}, {});
    sdph(QStringLiteral("EU"), QStringLiteral("P"), QStringLiteral("343210"), QStringLiteral("343220"),
         QStringLiteral("343110"), QStringLiteral("343120"));
    sdph(QStringLiteral("PX"), QStringLiteral("P"), QStringLiteral("343210"), {}, {}, {});
    for (const auto &[druh, smer, sloupec] : {std::tuple{"PS", "P", "01"}, std::tuple{"PRI", "P", "01"},
                                              std::tuple{"VYD", "V", "02"}, std::tuple{"UHR", "P", "01"}})
        exec(db,
             QStringLiteral("INSERT INTO LDRUHY (Druh, SmerPlatby, Sloupec, Obrat, Rozpocet) VALUES (?, ?, ?, 0, 100)"),
             {QString::fromLatin1(druh), QString::fromLatin1(smer), QString::fromLatin1(sloupec)});
    for (const char *sloupec : {"01", "02", "18", "25"})
        exec(db, QStringLiteral("INSERT INTO LSLOUPCE (Sloupec, Obrat) VALUES (?, 0)"), {QString::fromLatin1(sloupec)});
    for (const auto &[rada, cislo, smer, mena] :
         {std::tuple{"FV", "001", "P", "CZK"}, std::tuple{"FV", "002", "P", "CZK"}, std::tuple{"FP", "001", "V", "CZK"},
          std::tuple{"FV", "003", "P", "EUR"}}) {
        const QVariantList params{QString::fromLatin1(rada), QString::fromLatin1(cislo), QString::fromLatin1(smer),
                                  QString::fromLatin1(mena)};
        exec(db,
             QStringLiteral("INSERT INTO CPZ (DoklSRada, DoklSCislo, SmerPlatby, Mena, TypDokladu, Celkem, Uhrazeno, "
                            "UhrazVlastni) VALUES (?, ?, ?, ?, 'F', 1000, 0, 0)"),
             params);
        exec(db, QStringLiteral("INSERT INTO CPZZ (DoklSRada, DoklSCislo, SmerPlatby, Mena) VALUES (?, ?, ?, ?)"),
             params);
    }
}

TPostingSettings DoubleEntrySettings(TDatabase &db)
{
    TPostingSettings s;
    s.IsPU = true;
    s.PlatDPH = true;
    LoadFirmaSettings(db, s);
    return s;
}

TPostingSettings SingleEntrySettings(TDatabase &db)
{
    TPostingSettings s;
    s.IsPU = false;
    s.IsJU = true;
    s.PlatDPH = true;
    s.NazevDeniku = QStringLiteral("Peněžní deník");
    LoadFirmaSettings(db, s);
    return s;
}

namespace {
// The posting tables with their data, in a root's folder.
void makeSeededPostingTables(const QString &root)
{
    TDatabase db(root + QStringLiteral("/CDATA/S"));
    CreatePostingTables(db);
    SeedPostingData(db);
}
} // namespace

std::unique_ptr<TDatabase> OpenSeededPostingData(const QString &root)
{
    if (!CopyFolderImage(QStringLiteral("posting tables seeded"), root, makeSeededPostingTables))
        makeSeededPostingTables(root);
    return std::make_unique<TDatabase>(root + QStringLiteral("/CDATA/S"));
}

void PostingFixture::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    // Made once and copied: building the tables costs more than most cases, most of all on the server.
    serverDatabase = StartFromFolderImage(
        {{QStringLiteral("posting tables with their data"), dir.path(), makeSeededPostingTables}});
    db = std::make_unique<TDatabase>(dir.path() + QStringLiteral("/CDATA/S"));
    engine = std::make_unique<TPostingEngine>(*db, DoubleEntrySettings(*db));
    messages.emplace();
}

void PostingFixture::useSingleEntry()
{
    engine = std::make_unique<TPostingEngine>(*db, SingleEntrySettings(*db));
}

TPostToDenikArgs PostingFixture::document(const QString &cislo, double castka, const QString &md,
                                          const QString &d) const
{
    TPostToDenikArgs a;
    a.OldKey = a.Key = {QStringLiteral("PP"), cislo, 0};
    a.KdyUcPripad = QDate(2005, 3, 15);
    a.Agenda = QStringLiteral("P");
    a.Doklad = QStringLiteral("PP") + cislo;
    a.Text = QStringLiteral("Nákup materiálu");
    a.Druh = QStringLiteral("VYD");
    a.SmerPlatby = QStringLiteral("V");
    a.Castka = castka;
    a.UcetMD = md;
    a.UcetD = d;
    return a;
}

double PostingFixture::value(const QString &sql, const QVariantList &params)
{
    return db->SelectValue(sql, params).toDouble();
}

std::vector<TDenikLine> PostingFixture::lines(const QString &rada, const QString &cislo, int klic)
{
    return engine->Lines({rada, cislo, klic});
}
