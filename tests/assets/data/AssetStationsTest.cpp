#include "tests/support/AssetsProgram.h"

#include "assets/DataModJ.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/ShownDiscrepancies.h"

namespace {

using AssetStations = AssetsProgram;

const char *const kStationRoot = "TOVREL_ASSET_STATION_ROOT";
const char *const kStationFolder = "TOVREL_ASSET_STATION_FOLDER";

} // namespace

// The other station: Novák edits the asset M1 until told to quit.
TEST(AssetStationChild, DISABLED_EditsTheAsset)
{
    ServeAssetEditingStation(qEnvironmentVariable(kStationRoot), qEnvironmentVariable(kStationFolder),
                             QStringLiteral("JMAJETEK.DB"), QStringLiteral("M1"), QStringLiteral("Novák"));
}

// While another station edits an asset, no item, improvement or depreciation row of it can be added,
// changed or deleted here; once it lets the asset go, they can.
TEST_F(AssetStations, ADetailOfAnAssetAnotherStationEditsIsRefusedNamingTheUser)
{
    inCompany("P", [&] {
        TdmJ &dm = dmJ();
        dm.SetConfirmUsr(false, false);
        ShownDiscrepancies shown;
        TFTable &m = *dm.taMajetek;
        addAsset(dm, QStringLiteral("M1"));
        dm.taPolozkyMaj->Append();
        f(*dm.taPolozkyMaj, "Cena").SetAsFloat(100);
        dm.taPolozkyMaj->Post();
        ChildProcess other(QStringLiteral("AssetStationChild.DISABLED_EditsTheAsset"),
                           {{QString::fromLatin1(kStationRoot), root.path()},
                            {QString::fromLatin1(kStationFolder), dm.dbS()->Folder()}});
        ASSERT_TRUE(other.ready());
        const std::function<void()> steps[] = {[&] { dm.taPolozkyMaj->Append(); }, [&] { dm.taPolozkyMaj->Edit(); },
                                               [&] { dm.taPolozkyMaj->Delete(); }, [&] { dm.taDanOdpisy->Append(); }};
        for (const auto &step : steps) {
            EXPECT_THROW(step(), EAbort);
            EXPECT_EQ(messages->Last().Caption, QStringLiteral("Dlouhodobý majetek"));
            EXPECT_EQ(messages->Last().Text,
                      QStringLiteral("Nelze uzamknout nadřízený záznam o majetku. Je blokován uživatelem Novák. Záznam "
                                     "můžete editovat až bude nadřízený záznam o majetku uvolněn."));
            EXPECT_EQ(m.State(), dsBrowse);
        }
        EXPECT_EQ(other.send("release"), QByteArray("released"));
        dm.taPolozkyMaj->Append();
        f(*dm.taPolozkyMaj, "Cena").SetAsFloat(200);
        dm.taPolozkyMaj->Post();
        EXPECT_EQ(stored(dm, m, QStringLiteral("M1"), "PocRecPolozky").toInt(), 2);
        other.send("quit");
    });
}
