#pragma once

#include "platform/ui/TFieldControl.h"

#include <QComboBox>

#include <memory>

// A combo box that chooses the field's value from another dataset: the list shows ListField of the list
// source's records and the field takes the chosen record's KeyField.
class TDBLookupComboBox : public QComboBox, public TFieldControl
{
    Q_OBJECT
public:
    explicit TDBLookupComboBox(QWidget *parent = nullptr);
    ~TDBLookupComboBox() override;

    TDataSource *ListSource() const;
    void SetListSource(TDataSource *source);
    QString KeyField;
    QString ListField;
    // Re-reads the list; done by itself whenever the list dataset changes.
    void ReloadList();
    QVariant KeyValue() const { return currentData(); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void showPopup() override;

private:
    class ListLink;

    void loadFromField();

    std::unique_ptr<ListLink> m_listLink;
    bool m_loading = false;
};
