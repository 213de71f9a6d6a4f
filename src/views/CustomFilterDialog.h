#pragma once

#include "views/model/ColumnValues.h"
#include "views/model/GridFilter.h"

#include <QDialog>

class ItemTableModel;
class QComboBox;
class QRadioButton;

// "Custom Filter": up to two conditions on one column, joined by AND or OR. "_" and "%" are the
// wildcards of "like".
class CustomFilterDialog : public QDialog
{
    Q_OBJECT
public:
    CustomFilterDialog(const ItemTableModel &model, int column, QWidget *parent = nullptr);

    // The conditions given; a row without an operator or a value is left out.
    FilterGroup filter() const;

private:
    struct ConditionRow
    {
        QComboBox *op;
        QComboBox *value;
    };

    ConditionRow addConditionRow(const QString &name);
    std::optional<FilterCondition> condition(const ConditionRow &row) const;
    QVariant valueOf(const QString &text) const;

    const ItemTableModel &m_model;
    const int m_column;
    std::vector<ColumnValue> m_values;
    ConditionRow m_first;
    ConditionRow m_second;
    QRadioButton *m_and;
    QRadioButton *m_or;
};
