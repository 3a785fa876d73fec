/*
 * Builds the settings a posting depends on and answers questions about the tracked period and the
 * opening-balance kind. The kind of books and the VAT flag come from the open company object, the
 * rest from the LFIRMA row, which is read even when no company is open.
 */
#include "ledger/posting/PostingSettings.h"

#include "ledger/FieldValues.h"

#include "data/CompanyContext.h"
#include "data/company/TBoFirma.h"
#include "platform/db/TSqlStatement.h"

bool TPostingSettings::IsInSledovaneObdobi(const QDate &date) const
{
    if (!SledovaneOd.isValid() && !SledovaneDo.isValid())
        return true;
    // A missing date fails a set start but passes when only the end is set, as the last line
    // shows.
    if (SledovaneOd.isValid() && (!date.isValid() || SledovaneOd > date))
        return false;
    return !SledovaneDo.isValid() || !date.isValid() || date <= SledovaneDo;
}

bool TPostingSettings::IsBeforeSledovaneObdobi(const QDate &date) const
{
    // A missing date counts as before a set start, so it agrees with the test above; without a
    // start nothing is before.
    return SledovaneOd.isValid() && (!date.isValid() || SledovaneOd > date);
}

bool TPostingSettings::IsDruhPS(const QString &druh) const
{
    return !druh.isEmpty() && druh == DruhPS;
}

void LoadFirmaSettings(TDatabase &db, TPostingSettings &settings)
{
    TSqlStatement st(db, QStringLiteral("SELECT DruhPS, Mena, SledovaneObdobiOd, SledovaneObdobiDo, Filler1, Filler2 "
                                        "FROM LFIRMA"));
    // Without a company row the fields keep what the caller put in them.
    if (!st.step())
        return;
    settings.DruhPS = st.column(0).toString();
    settings.Mena = st.column(1).toString();
    settings.SledovaneOd = IsoDateOf(st.column(2));
    settings.SledovaneDo = IsoDateOf(st.column(3));
    settings.UcetZalohPrijate = st.column(4).toString();
    settings.UcetZalohPoskytnute = st.column(5).toString();
}

QString LoadFirmaMena(TDatabase &db)
{
    TPostingSettings settings;
    LoadFirmaSettings(db, settings);
    return settings.Mena;
}

TPostingSettings LoadPostingSettings(const TCompanyContext &company, TDatabase &db)
{
    TPostingSettings settings;
    if (const TBoFirma *firma = company.OpenFirma()) {
        settings.FirmaOpen = true;
        settings.IsPU = firma->IsPU();
        settings.IsJU = firma->IsJU();
        settings.IsDomacnost = firma->IsDomacnost();
        settings.PlatDPH = firma->PlatDPH;
        const bool singleEntry = !settings.IsPU;
        if (settings.IsDomacnost) {
            settings.NazevPZ = QStringLiteral("Plánované příjmy a výdaje");
            settings.NazevDruhu = QStringLiteral("Druhy příjmů a výdajů");
            settings.NazevSloupcu = QStringLiteral("Skupiny příjmů a výdajů");
        }
        // Everything that is not double-entry calls its journal a cash book; only households also
        // get the other three names changed.
        if (settings.IsDomacnost || singleEntry)
            settings.NazevDeniku = QStringLiteral("Peněžní deník");
    } else {
        settings.FirmaOpen = false;
    }
    LoadFirmaSettings(db, settings);
    return settings;
}
