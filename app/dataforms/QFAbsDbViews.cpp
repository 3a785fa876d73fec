// The views menu of the database window and the choice of a view from it.

#include "app/dataforms/QFAbsDb.h"

#include "app/dataforms/FormPohledy.h"

#include <QMenu>

namespace {

// Views count from 0: the digits 0 to 9, then the letters from K on.
QString viewPrefix(int index)
{
    const QString mark = index < 10 ? QString::number(index) : QString(QChar(u'K' + (index - 10)));
    return QStringLiteral("&") + mark + QStringLiteral(". ");
}

} // namespace

void TfmAbsDb::DoNastavitPohled(const QString &name)
{
    if (!m_pohledy)
        return;
    m_pohledy->DoNastavitPohled(name);
    RefreshViewsMenu();
}

void TfmAbsDb::RefreshViewsMenu()
{
    QMenu *menu = SubMenu(QStringLiteral("miPohledy"));
    if (!menu)
        return;
    for (QAction *item : std::as_const(m_viewItems)) {
        menu->removeAction(item);
        item->deleteLater();
    }
    m_viewItems.clear();
    QString current;
    try {
        if (m_pohledy)
            current = m_pohledy->List().GetAktualniPohledName();
        QAction *separator = nullptr;
        for (QAction *action : menu->actions())
            if (action->objectName() == u"miPohledySep1")
                separator = action;
        if (m_pohledy) {
            QString previous;
            for (const TFormPohledInfo &entry : m_pohledy->List().Entries()) {
                if (!m_viewItems.isEmpty() && entry.Name == previous)
                    break;
                previous = entry.Name;
                auto *item = new QAction(viewPrefix(int(m_viewItems.size())) + entry.Name, menu);
                item->setObjectName(QStringLiteral("miPohled%1").arg(m_viewItems.size()));
                item->setCheckable(true);
                item->setChecked(entry.Name == current);
                const QString name = entry.Name;
                connect(item, &QAction::triggered, this, [this, name] { runGuarded([&] { DoNastavitPohled(name); }); });
                menu->insertAction(separator, item);
                m_viewItems.append(item);
            }
        }
        if (separator)
            separator->setVisible(!m_viewItems.isEmpty());
    } catch (const std::exception &) {
        // A menu that cannot be rebuilt keeps the window usable.
    }
    const bool named = !current.isEmpty() && current.compare(QStringLiteral("Základní"), Qt::CaseInsensitive) != 0;
    const QString base = CaptionBase();
    if (!base.isEmpty())
        TForm::SetCaption(named ? QStringLiteral("%1 - %2").arg(base, current) : base);
    Q_EMIT viewsChanged();
}
