#include "platform/ui/TDBLookupComboBox.h"

#include "platform/ui/TDBEdit.h"

#include <QKeyEvent>

class TDBLookupComboBox::ListLink : public TDataLink
{
public:
    explicit ListLink(TDBLookupComboBox &owner)
        : m_owner(owner)
    {}

protected:
    void ActiveChanged() override { m_owner.ReloadList(); }
    void DataSetChanged() override { m_owner.ReloadList(); }
    void LayoutChanged() override { m_owner.ReloadList(); }

private:
    TDBLookupComboBox &m_owner;
};

TDBLookupComboBox::TDBLookupComboBox(QWidget *parent)
    : QComboBox(parent)
    , m_listLink(std::make_unique<ListLink>(*this))
{
    m_link.OnDataChange = [this] { loadFromField(); };
    m_link.OnUpdateData = [this] { Field()->SetValue(currentData()); };
    connect(this, &QComboBox::activated, this, [this] {
        if (!m_loading)
            m_link.SetModified();
    });
}

TDBLookupComboBox::~TDBLookupComboBox() = default;

TDataSource *TDBLookupComboBox::ListSource() const
{
    return m_listLink->DataSource();
}

void TDBLookupComboBox::SetListSource(TDataSource *source)
{
    m_listLink->SetDataSource(source);
    ReloadList();
}

// Reads the list records by position, without moving the list dataset's current record.
void TDBLookupComboBox::ReloadList()
{
    m_loading = true;
    clear();
    TDataSet *list = m_listLink->Active() ? m_listLink->DataSet() : nullptr;
    TField *key = list ? list->FindField(KeyField) : nullptr;
    TField *shown = list ? list->FindField(ListField) : nullptr;
    if (key && shown) {
        QVariantList values;
        const int count = list->RecordCount();
        for (int i = 0; i < count; ++i)
            if (list->ReadRecord(i, values))
                addItem(shown->DisplayTextOf(values.value(shown->Index())),
                        key->fromStorage(values.value(key->Index())));
    }
    m_loading = false;
    loadFromField();
}

void TDBLookupComboBox::loadFromField()
{
    m_loading = true;
    int index = -1;
    if (Field() && !Field()->IsNull()) {
        const QVariant value = Field()->Value();
        for (int i = 0; i < count() && index < 0; ++i)
            if (itemData(i) == value)
                index = i;
    }
    setCurrentIndex(index);
    m_loading = false;
}

void TDBLookupComboBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_link.Modified()) {
        m_link.Reset();
        event->accept();
        return;
    }
    const bool choosing = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down ||
                          event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown ||
                          event->key() == Qt::Key_Home || event->key() == Qt::Key_End || IsEditingKey(*event);
    if (choosing && !BeginEdit()) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void TDBLookupComboBox::wheelEvent(QWheelEvent *event)
{
    if (BeginEdit())
        QComboBox::wheelEvent(event);
}

void TDBLookupComboBox::showPopup()
{
    if (BeginEdit())
        QComboBox::showPopup();
}

void TDBLookupComboBox::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    CommitOnLeaving(this, *event);
}
