#include "tests/support/StockProgram.h"

#include "office/RegisterOffice.h"
#include "office/forms/OfficeForms.h"

#include "data/DataModG.h"
#include "platform/db/TField.h"
#include "platform/ui/TDBEdit.h"

#include <QRegularExpression>

namespace {

using OfficeLabels = StockProgram;

// The status bar of the vehicle log, the vehicle list, the routes, the readings and the consumption
// types describes the active field by its catalogue label, never by the field's name.
TEST_F(OfficeLabels, NoFieldNameShowsInTheVehicleLogAndConsumptionWindows)
{
    RegisterOffice();
    // a label that reads like a field name: two words run together, each with a capital
    const QRegularExpression internal(QStringLiteral("^[A-Za-z][a-z]+[A-Z]"));
    inCompany("H", [&] {
        for (bool (*open)() : {OpenKJizdy, OpenKAuta, OpenKCesty, OpenKSpotreby, OpenKTypySpotreb})
            EXPECT_FALSE(open());
        int edits = 0;
        for (const char *className : {"TfmKJizdy", "TfmKAuta", "TfmKcesty", "TfmKSpotreby", "TfmKTypySpotreb"}) {
            TForm *form = FindKForm(QString::fromLatin1(className));
            ASSERT_TRUE(form) << className;
            for (TDBEdit *edit : form->findChildren<TDBEdit *>()) {
                TField *field = edit->Field();
                if (!field)
                    continue;
                ++edits;
                SCOPED_TRACE(std::string(className) + " " + field->FieldName().toStdString());
                const QString shown = dmG().GetFieldShortHint(*field);
                EXPECT_FALSE(shown.isEmpty());
                EXPECT_FALSE(internal.match(shown).hasMatch()) << shown.toStdString();
            }
        }
        EXPECT_GT(edits, 40) << "the windows' edits were looked at";
    });
    UnregisterOffice();
}

} // namespace
