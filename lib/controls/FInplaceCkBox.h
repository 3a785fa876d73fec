#pragma once

#include <QVariant>
#include <QWidget>

#include <memory>

class TFDBGrid;
class TField;

// The check box that edits Boolean cells inside a data grid. The grid has one and lays it over the
// focused Boolean cell. It keeps its own value while the user works and writes it into the field when it
// is detached (the user leaves the cell, presses Enter, moves or leaves the grid) or when the record is
// written; once the record is written, cancelled or left, it shows the field of the record now current, so
// a value meant for one record never lands in another.
class TFInplaceCkBox : public QWidget
{
    Q_OBJECT
public:
    explicit TFInplaceCkBox(TFDBGrid &grid);
    ~TFInplaceCkBox() override;

    void Attach(int dataCol);
    // Writes the value into the field and hides; stays attached when the dataset cannot be modified.
    void Detach();
    void Place(const QRect &rect);
    bool Value() const { return m_value.toBool(); }
    void SetValue(bool value);
    bool IsSelectedLook() const { return m_selectedLook; }
    TField *Field() const { return m_field; }
    int Column() const { return m_column; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void keyDown(int &key, Qt::KeyboardModifiers shift);
    void handToGrid(int key, Qt::KeyboardModifiers shift, bool swallowErrors);
    void setEditingLook();
    bool recordEdited() const;
    void insertRecord(bool append);
    void backToGrid();
    // The value the user set, into the field of the record being written.
    void writePending();
    // The field's value of the current record, the user's own given up.
    void reload();

    class Link;
    std::unique_ptr<Link> m_link;

    TFDBGrid &m_grid;
    int m_column = -1;
    TField *m_field = nullptr;
    QVariant m_startValue;
    QVariant m_value;
    bool m_selectedLook = false;
};
