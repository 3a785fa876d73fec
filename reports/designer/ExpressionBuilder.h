#pragma once

#include "reports/designer/DesignerData.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTreeWidget;
struct TReportFunctionEntry;

// The prompts for a function's arguments, one per letter of its argument-type code after the category
// digit: the argument's name from the call pattern of the description, and the kind of value.
QStringList FunctionArgumentPrompts(const TReportFunctionEntry &entry);
// The call the builder inserts: the name, and the arguments in parentheses when the code names any.
QString FunctionCallText(const TReportFunctionEntry &entry, const QStringList &arguments);

// "Tvorba výrazu": an expression put together from the report's data sets and fields, the registered
// functions by category (with a prompt for each argument) and the system data.
class TfmExpressionBuilder : public QDialog
{
    Q_OBJECT
public:
    TfmExpressionBuilder(const QString &expression, const TDesignDataSets &dataSets, QWidget *parent = nullptr);

    QString Expression() const;
    void Insert(const QString &text);

    QTreeWidget *Fields() const { return m_fields; }
    QComboBox *Categories() const { return m_categories; }
    QListWidget *Functions() const { return m_functions; }
    QLineEdit *Edit() const { return m_edit; }

private:
    void fillFunctions();
    void insertFunction();

    QLineEdit *m_edit = nullptr;
    QTreeWidget *m_fields = nullptr;
    QComboBox *m_categories = nullptr;
    QListWidget *m_functions = nullptr;
    QLabel *m_help = nullptr;
};
