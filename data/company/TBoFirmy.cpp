#include "data/company/TBoFirmy.h"

#include "data/PrgParam.h"
#include "data/bo/TIdList.h"
#include "data/company/TBoFirma.h"
#include "data/company/TDbFirma.h"

#include <QLocale>

namespace {
// The next text of a counter: the last character counted up 0-9, A-Z, a-z with carry.
QString nextCounterText(QString text)
{
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const QChar c = text.at(i);
        if (c == u'z') {
            text[i] = u'0';
            continue;
        }
        if (c == u'9')
            text[i] = u'A';
        else if (c == u'Z')
            text[i] = u'a';
        else if (c.isDigit() || (c >= u'A' && c < u'Z') || (c >= u'a' && c < u'z'))
            text[i] = QChar(c.unicode() + 1);
        else
            text[i] = u'0';
        return text;
    }
    return QLatin1Char('1') + text;
}
} // namespace

TBoFirmy::TBoFirmy(TdbFirmy *dbList, TDbFirma *db)
    : TBoList(ItemClassOf<TBoFirma>(), dbList, db)
{}

void TBoFirmy::SetFilterAndLoad(bool includeLocal, bool includeAttached, bool includeOther, const QString &stationId,
                                bool loadAll)
{
    IncludeLocal = includeLocal;
    IncludeAttached = includeAttached;
    IncludeOther = includeOther;
    StationId = stationId;
    Reload(loadAll);
}

void TBoFirmy::LoadForStation()
{
    SetFilterAndLoad(true, true, false, PrgParam().GetIdStanice(), false);
}

void TBoFirmy::Reload(bool loadAll)
{
    Clear();
    const std::unique_ptr<TIdList> ids = dbFirmy().GetFirmaIds(IncludeLocal, IncludeAttached, IncludeOther, StationId);
    for (const int id : ids->Ids())
        AddItem(id);
    if (loadAll)
        LoadAll();
}

QList<TFirmaListEntry> TBoFirmy::FillOznaceniList(bool includeLocal, bool includeAttached, bool includeOther,
                                                  const QString &stationId)
{
    return dbFirmy().GetFirmaList(includeLocal, includeAttached, includeOther, stationId);
}

TBoFirma *TBoFirmy::GetFirma(int index)
{
    return static_cast<TBoFirma *>(GetObject(index));
}

std::unique_ptr<TBoFirma> TBoFirmy::LoadFirma(int id)
{
    auto firma = std::make_unique<TBoFirma>(Db());
    firma->SetId(id);
    firma->Load();
    return firma;
}

TBoFirma *TBoFirmy::FindByOznaceni(const QString &text)
{
    for (int i = 0; i < Count(); ++i)
        if (GetFirma(i)->Oznaceni == text)
            return GetFirma(i);
    return nullptr;
}

TBoFirma *TBoFirmy::FindByOznaceniText(const QString &text)
{
    const QLocale locale;
    const QString wanted = locale.toLower(text);
    for (int i = 0; i < Count(); ++i)
        if (locale.toLower(GetFirma(i)->Oznaceni) == wanted)
            return GetFirma(i);
    return nullptr;
}

QString TBoFirmy::MakeUniqueOznaceni(const QString &base)
{
    QString result = base;
    for (int k = 2; FindByOznaceniText(result); ++k) {
        const QString suffix = QStringLiteral(" v") + QString::number(k);
        result = base.size() + suffix.size() < 256 ? base + suffix : nextCounterText(result);
    }
    return result;
}

QStringList TBoFirmy::GetOznaceniList()
{
    QStringList list;
    for (int i = 0; i < Count(); ++i)
        list << GetFirma(i)->Oznaceni;
    return list;
}

void TBoFirmy::SortByOznaceni()
{
    Sort([](const TBo &a, const TBo &b) {
        return static_cast<const TBoFirma &>(a).Oznaceni.localeAwareCompare(static_cast<const TBoFirma &>(b).Oznaceni) <
               0;
    });
}

bool TBoFirmy::IsBackupDue()
{
    const std::unique_ptr<TIdList> ids = dbFirmy().GetFirmaIds(true, true, false, PrgParam().GetIdStanice());
    return dbFirmy().IsAnyBackupDue(*ids, PrgParam().GetIntervalProZalohy());
}
