#include "payroll/forms/TfmMPrenosPZ.h"

#include "payroll/DataModM.h"
#include "payroll/transfer/IDTransfer.h"

#include "data/ProgramFolders.h"
#include "data/rights/AccessControl.h"
#include "lib/util/FSysUtils.h"

#include <QCheckBox>
#include <QProgressBar>

namespace {

QString mpAmount(double castka)
{
    return QString::number(castka, 'f', 2);
}

TDavkaKeep mpKeep(const TfmMMzdyPrenos &f)
{
    return {f.fchkStred->isChecked(), f.fchkVykony->isChecked(), f.fchkZakaz->isChecked()};
}

} // namespace

TfmMPrenosPZ::TfmMPrenosPZ(TdmM &dm, QWidget *parent)
    : TfmMMzdyPrenos(dm,
                     {QStringLiteral("Průvodce zkontroluje zpracování mezd a ze všech měsíčních mezd zadaného období "
                                     "vytvoří dávku pohledávek a závazků, které připojí k existujícím záznamům."),
                      QStringLiteral("Před přenosem zkontrolujte měsíční mzdy sestavami kontrol a v Nastavení firmy "
                                     "upravte parametry pro přenos do pohledávek a závazků."),
                      QStringLiteral("Ve vytvořené dávce vznikly chyby. Obvykle je způsobují špatně vyplněné symboly "
                                     "v seznamu zdravotních pojišťoven nebo v kartách zaměstnanců. Po jejich opravě "
                                     "se vraťte tlačítkem Zpět a znovu pokračujte tlačítkem Další."),
                      QStringLiteral("Dokončením průvodce se mzdy přenesou do pohledávek a závazků. Přenesené "
                                     "záznamy budou v pohledávkách a závazcích označeny."),
                      true},
                     parent)
{
    setObjectName(QStringLiteral("fmMPrenosPZ"));
    SetCaption(QStringLiteral("Přenos mezd do pohledávek a závazků"));
}

void TfmMPrenosPZ::InitAccessEntity()
{
    SetAccessEntity(AccessRoot().FindById(5040));
}

QStringList TfmMPrenosPZ::seriesProblems(int rok, int mesic)
{
    QStringList problems;
    for (const QString &p : PZDavkaRefusals(m_dm, rok, mesic))
        problems << (p.startsWith(QStringLiteral("Den výplaty")) ? p
                                                                 : QStringLiteral("Některá dokladová řada pro přenos "
                                                                                  "mezd do Pohledávek a závazků zadaná "
                                                                                  "v Nastavení firmy, záložka "
                                                                                  "Zpracování mezd neexistuje v seznamu "
                                                                                  "dokladových řad nebo nepatří "
                                                                                  "agendě Pohledávky a závazky"));
    problems.removeDuplicates();
    return problems;
}

bool TfmMPrenosPZ::createBatch(int rok, int mesic)
{
    const TPZDavka davka =
        CreatePZDavka(m_dm, {rok, mesic, fchkSumMzHot->isChecked(), mpKeep(*this)}, startProgress(rok, mesic));
    if (!acceptBatch(davka.Refusal, davka.Msgs))
        return false;
    m_rows = davka.Rows;
    QStringList headers{QStringLiteral("Řada"),    QStringLiteral("Text"),    QStringLiteral("Firma"),
                        QStringLiteral("Název"),   QStringLiteral("Jméno"),   QStringLiteral("Místo"),
                        QStringLiteral("Var. symbol"), QStringLiteral("Konst. symbol"), QStringLiteral("Spec. symbol"),
                        QStringLiteral("Bankovní účet"), QStringLiteral("Kód banky"), QStringLiteral("Druh"),
                        QStringLiteral("Párovací znak"), QStringLiteral("Středisko"), QStringLiteral("Výkon"),
                        QStringLiteral("Zakázka"), QStringLiteral("Celkem")};
    std::vector<QStringList> rows;
    for (const TPZDavkaRow &r : m_rows)
        rows.push_back({r.DoklSRada, r.Text, r.Firma, r.Partner.Nazev, r.Partner.Jmeno, r.Partner.Misto, r.VarSym,
                        r.KonSym, r.SpecSym, r.BaUcet, r.KodBanky, r.Druh, r.ParZnak, r.Stredisko, r.Vykon, r.Zakazka,
                        mpAmount(r.Celkem)});
    setBatchRows(headers, rows);
    return true;
}

bool TfmMPrenosPZ::writeBatch(int rok, int mesic)
{
    const TPZZapis zapis = WritePZDavka(m_dm, rok, mesic, m_rows);
    (zapis.Ok ? ShowInfoMsg : ShowErrorMsg)(Caption(), zapis.Zprava, 0);
    return zapis.Ok;
}

TfmMZauctovani::TfmMZauctovani(TdmM &dm, QWidget *parent)
    : TfmMMzdyPrenos(dm,
                     {QStringLiteral("Průvodce zkontroluje zpracování mezd a ze všech měsíčních mezd zadaného období "
                                     "vytvoří dávku interních dokladů, které připojí k existujícím záznamům a "
                                     "zaúčtuje do deníku."),
                      QStringLiteral("Před zaúčtováním zkontrolujte měsíční mzdy sestavami kontrol a v Nastavení firmy "
                                     "upravte parametry v části Účtování mezd."),
                      QStringLiteral("Ve vytvořené dávce vznikly chyby. Obvykle je způsobují špatně zadané analytické "
                                     "účty v seznamu zdravotních pojišťoven nebo v kartách zaměstnanců. Po jejich "
                                     "opravě se vraťte tlačítkem Zpět a znovu pokračujte tlačítkem Další."),
                      QStringLiteral("Dokončením průvodce se mzdy přenesou do interních dokladů a zaúčtují. "
                                     "Přenesené záznamy budou v interních dokladech označeny."),
                      false},
                     parent)
{
    setObjectName(QStringLiteral("fmMZauctovani"));
    SetCaption(QStringLiteral("Zaúčtování mezd"));
}

void TfmMZauctovani::InitAccessEntity()
{
    SetAccessEntity(AccessRoot().FindById(5050));
}

QStringList TfmMZauctovani::seriesProblems(int rok, int mesic)
{
    QStringList problems;
    for (const QString &p : IDDavkaRefusals(m_dm, rok, mesic))
        problems << (p.startsWith(QStringLiteral("Den výplaty"))
                         ? p
                         : QStringLiteral("Dokladová řada pro přenos mezd do Interních dokladů zadaná v Nastavení "
                                          "firmy, záložka Zpracování mezd neexistuje v seznamu dokladových řad nebo "
                                          "nepatří agendě Interní doklady"));
    return problems;
}

bool TfmMZauctovani::createBatch(int rok, int mesic)
{
    const TIDDavka davka = CreateIDDavka(m_dm, {rok, mesic, mpKeep(*this)}, startProgress(rok, mesic));
    if (!acceptBatch(davka.Refusal, davka.Msgs))
        return false;
    m_rows = davka.Rows;
    QStringList headers{QStringLiteral("Text"),   QStringLiteral("Firma"),     QStringLiteral("Var. symbol"),
                        QStringLiteral("Párovací znak"), QStringLiteral("Druh"), QStringLiteral("Má dáti"),
                        QStringLiteral("Dal"),    QStringLiteral("Středisko"), QStringLiteral("Výkon"),
                        QStringLiteral("Zakázka"), QStringLiteral("Částka")};
    std::vector<QStringList> rows;
    for (const TIDDavkaRow &r : m_rows)
        rows.push_back({r.Text, r.Firma, r.VarSym, r.ParZnak, r.Druh, r.UcetMD, r.UcetD, r.Stredisko, r.Vykon,
                        r.Zakazka, mpAmount(r.Castka)});
    setBatchRows(headers, rows);
    return true;
}

bool TfmMZauctovani::writeBatch(int rok, int mesic)
{
    const TIDZapis zapis = WriteIDDavka(m_dm, rok, mesic, m_rows);
    (zapis.Ok ? ShowInfoMsg : ShowErrorMsg)(Caption(), zapis.Zprava, 0);
    return zapis.Ok;
}
