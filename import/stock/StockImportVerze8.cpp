#include "import/stock/StockImportVerze8.h"

#include "import/paradox/CopyTableByFieldNames.h"

#include "stock/DataModS.h"
#include "stock/defaults/StockDefaults.h"

#include "lib/datasets/FDBTable.h"

namespace {

// What a copied record of some tables is changed to: the old posting marks go, since the journal of the
// converted company is not theirs, and the e-shop settings start over.
TCopyAdjustment adjustmentOf(TdmS &dm, const TFTable *table)
{
    if (table == dm.taPohyby)
        return [](TCopiedRecord &r) {
            r.Set(QStringLiteral("Zauctovano"), false);
            r.Set(QStringLiteral("DokladUct"), QVariant());
            r.Set(QStringLiteral("DatumUctA"), QVariant());
        };
    if (table == dm.taSklOperH)
        return [](TCopiedRecord &r) {
            r.Set(QStringLiteral("Uctovano"), QStringLiteral("N"));
            r.Set(QStringLiteral("DokladUctA"), QVariant());
            r.Set(QStringLiteral("DatumUctA"), QVariant());
        };
    if (table == dm.taSklOperP)
        return [](TCopiedRecord &r) {
            r.Set(QStringLiteral("Uctovano"), false);
            r.Set(QStringLiteral("DokladUctA"), QVariant());
            r.Set(QStringLiteral("DatumUctA"), QVariant());
        };
    if (table == dm.taSklPar)
        return [](TCopiedRecord &r) {
            r.Set(QStringLiteral("EObchod"), false);
            r.Set(QStringLiteral("EDoklRadaObj"), QStringLiteral("objpe"));
        };
    if (table == dm.taCenik)
        return [](TCopiedRecord &r) {
            for (const char *flag : {"ENovinka", "EVyprodej", "ETip", "ENeodeslat"})
                r.Set(QLatin1String(flag), false);
        };
    if (table == dm.taObjH)
        return [](TCopiedRecord &r) { r.Set(QStringLiteral("Zdroj"), QStringLiteral("R")); };
    return {};
}

struct TVerze8Krok
{
    const char *caption;
    std::vector<TFTable *> tables;
};

} // namespace

bool ImportSkladuVerze8(TdmS &dm, const QString &staraFirma, const TImportProgress &progress,
                        const TImportCaption &caption, TImportProtocol &protocol)
{
    if (caption)
        caption(QStringLiteral("Aktualizace dokladových řad"));
    VychoziRadaEshop(dm);
    protocol << QStringLiteral("Nastavení dokladových řad verze 8.xx");

    const TVerze8Krok kroky[] = {
        {"Seznam typu pohybu", {dm.taTypyPoh}},
        {"Seznam skladů", {dm.taSklady}},
        {"Seznam skupin", {dm.taSkupiny}},
        {"Skladové pohyby", {dm.taPohyby}},
        {"Rezervace", {dm.taCenikR}},
        {"Skladové převody", {dm.taSklOperH, dm.taSklOperP}},
        {"Parametry skladu", {dm.taSklPar}},
        {"Ceník", {dm.taCenik}},
        {"Seznam výrobních čísel", {dm.taVyrCis}},
        {"Objednávky", {dm.taObjH, dm.taObjP}},
        {"Přijaté faktury", {dm.taPrijateFaktH, dm.taPrijateFaktP}},
        {"Vydané faktury", {dm.taVydaneFaktH, dm.taVydaneFaktP}},
    };
    bool stopped = false;
    for (const TVerze8Krok &krok : kroky) {
        if (caption)
            caption(QString::fromUtf8(krok.caption));
        for (TFTable *table : krok.tables)
            if (CopyTableByFieldNames(staraFirma, QStringLiteral("SDATA/S"), *table, progress, protocol,
                                      adjustmentOf(dm, table)) == TTableCopy::Stopped) {
                stopped = true;
                break;
            }
        if (stopped)
            break;
    }
    // the next new item, movement or reservation takes a key after the copied ones
    dm.CheckKeyGenerators();
    return !stopped;
}
