/*
 * Resolves the program's icon and the toolbar pictures to PNG files in the Qt resources under
 * :/icons. A toolbar component name goes through a fixed table that gives the base name of its
 * file, and both public functions end in the same loader.
 */
#include "app/ProgramPictures.h"

#include <QFile>

namespace {

struct TPicture
{
    const char *Item;
    const char *File;
};

// The pictures drawn by app/icons/make-icons.sh.
constexpr TPicture kPictures[] = {
    {"tbbLAdresy", "adresar"},
    {"tbbUUctovyRozvrh", "rozvrh"},
    {"tbbLPZ", "pohledavky"},
    {"tbbLPokladna", "pokladna"},
    {"tbbLBankaVypisy", "banka"},
    {"tbbLPrevodniPrikazy", "prikazy"},
    {"tbbUCDenik", "denik"},
    {"tbbSLCenik", "cenik"},
    {"tbbSVystaveneFaktury", "vydane-faktury"},
    {"tbbSPrijateFaktury", "prijate-faktury"},
    {"tbbTiskopisy", "tiskopisy"},
    {"tbbLInterniDoklady", "interni-doklady"},
    {"tbbMPersonalistika", "personalistika"},
    {"tbbMMzdy", "mzdy"},
    {"tbbParFirmy", "nastaveni-firmy"},
    {"tbbJinaFirma", "firmy"},
    {"tbbNPohledDefault", "pohled-kombinovany"},
    {"tbbNPohledSeznam", "pohled-seznam"},
    {"tbbNDefaultSize", "zakladni-velikost"},
    {"tbbSPreviewZakladniSestava", "nahled"},
    {"tbbNastPrg", "nastaveni-programu"},
    {"tbbZalohovaniDat", "zalohovani"},
    {"tbbVzory", "vzory"},
};

QIcon picture(const QString &file)
{
    const QString path = QStringLiteral(":/icons/%1.png").arg(file);
    // A QIcon made from a missing path still reports itself as not null, so the test is what gives
    // callers a truly null icon.
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

} // namespace

QIcon ProgramIcon()
{
    return picture(QStringLiteral("tovrel"));
}

QIcon ToolbarPicture(const QString &itemName)
{
    // The comparison is exact, case included: "tbbMMzdy" gives ":/icons/mzdy.png".
    for (const TPicture &entry : kPictures)
        if (itemName == QLatin1String(entry.Item))
            return picture(QString::fromLatin1(entry.File));
    return {};
}
