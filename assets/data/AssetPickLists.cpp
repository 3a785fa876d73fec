#include "assets/data/AssetPickLists.h"

#include "data/LegalLookups.h"

#include <algorithm>
#include <utility>

namespace {

using TPickLine = std::pair<QString, QString>;

const TPickLine kTypHmotny{QStringLiteral("H"), QStringLiteral("Hmotný majetek")};
const TPickLine kTypNehmotny{QStringLiteral("N"), QStringLiteral("Nehmotný majetek")};
const TPickLine kTypDrobnyDlouhodoby{QStringLiteral("D"), QStringLiteral("Drobný dlouhodobý hmotný majetek")};

bool sameName(const QString &name, const char *candidate)
{
    return name.compare(QLatin1String(candidate), Qt::CaseInsensitive) == 0;
}

bool isTable(const QString &table, const char *name)
{
    const QByteArray file = QByteArray(name) + QByteArray(".DB");
    return sameName(table, name) || sameName(table, file.constData());
}

std::vector<TPickLine> pickLinesOf(const QString &table, const QString &field, const TDphKDatu &dph)
{
    if (sameName(field, "Typ")) {
        if (isTable(table, "JMAJETEK"))
            return {kTypHmotny, kTypNehmotny, kTypDrobnyDlouhodoby};
        if (isTable(table, "JDROBMAJ") || isTable(table, "JLEASING"))
            return {kTypHmotny, kTypNehmotny};
        return {};
    }
    if (sameName(field, "ZpusobDanOdepisovani"))
        return {{QStringLiteral("Z"), QStringLiteral("Zrychlené odepisování")},
                {QStringLiteral("R"), QStringLiteral("Rovnoměrné odepisování")},
                {QStringLiteral("N"), QStringLiteral("Neodepisovat")}};
    if (sameName(field, "ZpusobUcOdepisovani"))
        return {{QStringLiteral("Z"), QStringLiteral("Zrychlené odepisování")},
                {QStringLiteral("R"), QStringLiteral("Rovnoměrné odepisování")},
                {QStringLiteral("D"), QStringLiteral("Odepisování rozdělením na stejné díly")}};
    if (sameName(field, "SazbaDPH") || sameName(field, "SazbaDPHFinCin"))
        return {{dph.ZkrDPHz, QStringLiteral("Základní sazba")},
                {dph.ZkrDPHs, QStringLiteral("Snížená sazba")},
                {dph.ZkrDPH0, QStringLiteral("Bez daně")}};
    return {};
}

} // namespace

bool AssetPickLines(const QString &table, const QString &field, int size, const QString &current,
                    const TDphKDatu &dph, QStringList &lines, int &index)
{
    lines.clear();
    index = -1;
    const int width = std::max(1, size);
    for (const auto &[code, name] : pickLinesOf(table, field, dph))
        lines << code.leftJustified(width) + QStringLiteral(" ... ") + name;
    // an empty value is all blanks, which begins no line
    const QString padded = current.leftJustified(width);
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith(padded)) {
            index = i;
            break;
        }
    return !lines.isEmpty();
}
