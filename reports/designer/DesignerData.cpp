/*
 * Turns the run's data sets into plain lists of visible fields for the designer, ordered by set
 * name as the map is.
 */
#include "reports/designer/DesignerData.h"

#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"

TDesignDataSets DescribeDataSets(const std::map<QString, TDataSet *> &dataSets)
{
    TDesignDataSets described;
    for (const auto &[name, dataSet] : dataSets) {
        TDesignDataSet d{name, {}};
        // A null data set keeps its name in the result, with no fields.
        if (dataSet)
            for (int i = 0; i < dataSet->FieldCount(); ++i)
                if (const TField *f = dataSet->Fields(i); f->Visible())
                    d.Fields.push_back({f->FieldName(), f->DisplayLabel()});
        described.push_back(std::move(d));
    }
    return described;
}
