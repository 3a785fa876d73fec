#pragma once

#include "platform/db/TFieldDefs.h"

#include <QDateTime>
#include <QVariant>

#include <functional>
#include <memory>

class TDataSet;

enum TFieldKind
{
    fkData,
    fkCalculated,
    fkLookup
};

// A field of a dataset. It keeps no value of its own: it reads and writes the dataset's active record,
// in the storage form of its column, and converts for the caller.
class TField
{
public:
    using TFieldNotifyEvent = std::function<void(TField &)>;
    using TFieldGetTextEvent = std::function<void(TField &, QString &text, bool displayText)>;
    using TFieldSetTextEvent = std::function<void(TField &, const QString &text)>;
    using TFieldCalcEvent = std::function<QVariant(TDataSet &)>;

    TField(TFieldType type, const QString &fieldName, int size = 0);
    virtual ~TField();
    TField(const TField &) = delete;
    TField &operator=(const TField &) = delete;

    TDataSet *DataSet() const { return m_dataSet; }
    TFieldType DataType() const { return m_type; }
    const QString &FieldName() const { return m_fieldName; }
    TFieldKind FieldKind() const { return m_kind; }
    void SetFieldKind(TFieldKind kind) { m_kind = kind; }
    bool Calculated() const { return m_kind != fkData; }
    int Index() const { return m_index; }
    int FieldNo() const { return m_fieldNo; } // column of the dataset's field definitions, from 1; 0 when none

    QString DisplayLabel() const { return m_displayLabel.isEmpty() ? m_fieldName : m_displayLabel; }
    void SetDisplayLabel(const QString &label) { m_displayLabel = label; }
    QString DisplayName() const { return DisplayLabel(); }
    const QString &DisplayFormat() const { return m_displayFormat; }
    void SetDisplayFormat(const QString &format) { m_displayFormat = format; }
    int DisplayWidth() const;
    void SetDisplayWidth(int width) { m_displayWidth = width; }
    int Size() const { return m_size; }
    void SetSize(int size) { m_size = size; }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool value) { m_readOnly = value; }
    bool Visible() const { return m_visible; }
    void SetVisible(bool value) { m_visible = value; }
    bool Required() const { return m_required; }
    void SetRequired(bool value) { m_required = value; }
    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }

    // Lookup fields: the value of LookupResultField in LookupDataSet where LookupKeyFields equal KeyFields.
    TDataSet *LookupDataSet = nullptr;
    QString LookupKeyFields;
    QString LookupResultField;
    QString KeyFields;

    bool IsNull() const;
    QVariant Value() const;
    void SetValue(const QVariant &value);
    QVariant OldValue() const;
    void Clear() { SetValue(QVariant()); }
    bool CanModify() const;

    QString AsString() const;
    void SetAsString(const QString &text);
    int AsInteger() const;
    void SetAsInteger(int value) { SetValue(value); }
    double AsFloat() const;
    void SetAsFloat(double value) { SetValue(value); }
    bool AsBoolean() const;
    void SetAsBoolean(bool value) { SetValue(value); }
    QDateTime AsDateTime() const;
    void SetAsDateTime(const QDateTime &value) { SetValue(value); }
    // AsDateTime's date, without the local time a date and time is placed in (a cost of its own).
    QDate AsDate() const;

    // The text a control shows and takes: through OnGetText and OnSetText when they are assigned.
    QString Text() const;
    void SetText(const QString &text);
    QString DisplayText() const;
    // The display text of a stored value of another record than the active one (a grid row); the
    // field's OnGetText sees that value as the field's own.
    QString DisplayTextOf(const QVariant &stored) const;

    TFieldNotifyEvent OnChange;
    TFieldNotifyEvent OnValidate; // may refuse the new value by throwing
    TFieldGetTextEvent OnGetText;
    TFieldSetTextEvent OnSetText;
    // The value of a calculated field computed by the field itself: a record reached by navigation
    // computes it alone when it is read, without OnCalcFields and the other calculated fields, so a walk
    // that reads one name pays for one look-up. Whenever all of them are computed, it runs with them.
    TFieldCalcEvent OnCalcValue;

    // The value in the form its column stores it (text, integer, real, blob or null).
    virtual QVariant toStorage(const QVariant &value) const;
    virtual QVariant fromStorage(const QVariant &stored) const;
    const QVariant &storedValue() const;

protected:
    virtual QString formatText(const QVariant &value, bool display) const;
    virtual QVariant parseText(const QString &text) const;

private:
    friend class TDataSet;
    void validate(const QVariant &newStored);
    void change();

    TDataSet *m_dataSet = nullptr;
    TFieldType m_type;
    QString m_fieldName;
    TFieldKind m_kind = fkData;
    int m_index = -1;
    int m_fieldNo = 0;
    QString m_displayLabel;
    QString m_displayFormat;
    int m_displayWidth = 0;
    int m_size = 0;
    bool m_readOnly = false;
    bool m_visible = true;
    bool m_required = false;
    int m_tag = 0;
    // A value the field reads in place of its record's: the one being validated, or a grid row's.
    mutable const QVariant *m_validating = nullptr;
};

class TStringField : public TField
{
public:
    explicit TStringField(const QString &name, int size = 20)
        : TField(ftString, name, size)
    {}
    QVariant toStorage(const QVariant &value) const override;
};

class TMemoField : public TField
{
public:
    explicit TMemoField(const QString &name, int size = 0)
        : TField(ftMemo, name, size)
    {}
    QVariant toStorage(const QVariant &value) const override;
};

class TIntegerField : public TField
{
public:
    explicit TIntegerField(const QString &name)
        : TField(ftInteger, name)
    {}

protected:
    TIntegerField(TFieldType type, const QString &name)
        : TField(type, name)
    {}
    QVariant toStorage(const QVariant &value) const override;
    QVariant fromStorage(const QVariant &stored) const override;
    QVariant parseText(const QString &text) const override;
};

class TSmallintField : public TIntegerField
{
public:
    explicit TSmallintField(const QString &name)
        : TIntegerField(ftSmallint, name)
    {}
};

class TFloatField : public TField
{
public:
    explicit TFloatField(const QString &name)
        : TField(ftFloat, name)
    {}

protected:
    TFloatField(TFieldType type, const QString &name)
        : TField(type, name)
    {}
    QVariant toStorage(const QVariant &value) const override;
    QVariant fromStorage(const QVariant &stored) const override;
    QString formatText(const QVariant &value, bool display) const override;
    QVariant parseText(const QString &text) const override;
};

class TCurrencyField : public TFloatField
{
public:
    explicit TCurrencyField(const QString &name)
        : TFloatField(ftCurrency, name)
    {}
};

class TBooleanField : public TField
{
public:
    explicit TBooleanField(const QString &name)
        : TField(ftBoolean, name)
    {}

protected:
    QVariant toStorage(const QVariant &value) const override;
    QVariant fromStorage(const QVariant &stored) const override;
    QString formatText(const QVariant &value, bool display) const override;
    QVariant parseText(const QString &text) const override;
};

class TDateField : public TField
{
public:
    explicit TDateField(const QString &name)
        : TField(ftDate, name)
    {}

protected:
    QVariant toStorage(const QVariant &value) const override;
    QVariant fromStorage(const QVariant &stored) const override;
    QString formatText(const QVariant &value, bool display) const override;
    QVariant parseText(const QString &text) const override;
};

class TTimeField : public TField
{
public:
    explicit TTimeField(const QString &name)
        : TField(ftTime, name)
    {}

protected:
    QVariant toStorage(const QVariant &value) const override;
    QVariant fromStorage(const QVariant &stored) const override;
    QString formatText(const QVariant &value, bool display) const override;
    QVariant parseText(const QString &text) const override;
};

class TDateTimeField : public TField
{
public:
    explicit TDateTimeField(const QString &name)
        : TField(ftDateTime, name)
    {}

protected:
    QVariant toStorage(const QVariant &value) const override;
    QVariant fromStorage(const QVariant &stored) const override;
    QString formatText(const QVariant &value, bool display) const override;
    QVariant parseText(const QString &text) const override;
};

class TBlobField : public TField
{
public:
    explicit TBlobField(const QString &name, TFieldType type = ftBlob)
        : TField(type, name)
    {}

protected:
    QVariant toStorage(const QVariant &value) const override;
};

class TGraphicField : public TBlobField
{
public:
    explicit TGraphicField(const QString &name)
        : TBlobField(name, ftGraphic)
    {}
};

// The field object for a column of the given definition.
std::unique_ptr<TField> createField(const TFieldDef &def);
