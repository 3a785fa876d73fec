# Moc runs again only when a file it already knows changes; a header newly found by a glob is unknown
# to it. So each target's source list is kept at configure time, and when it changes moc's stamp is
# removed, which makes moc scan the target again.
function(tovrel_autogen_follows target)
  get_target_property(sources ${target} SOURCES)
  list(SORT sources)
  string(JOIN "\n" content ${sources})
  set(list_file ${CMAKE_BINARY_DIR}/autogen-inputs/${target}.txt)
  set(previous "")
  if(EXISTS ${list_file})
    file(READ ${list_file} previous)
  endif()
  if(NOT previous STREQUAL "${content}")
    file(WRITE ${list_file} "${content}")
    file(REMOVE ${CMAKE_BINARY_DIR}/${target}_autogen/timestamp)
  endif()
endfunction()

# Each top folder is one static library; sources are found by glob so that a new file needs no edit here.
set(TOVREL_LAYER_TARGETS "")

# The Qt and standard headers nearly every source reads, compiled once: the lowest layer builds the
# precompiled header and every later layer, the executable and the benchmarks reuse it (they share all
# compile flags). The tests have their own, with GoogleTest added.
set(TOVREL_PRECOMPILED
  <QApplication> <QByteArray> <QColor> <QCoreApplication> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo>
  <QHash> <QKeyEvent> <QLabel> <QLineEdit> <QList> <QLocale> <QMenu> <QObject> <QPainter> <QPointer>
  <QPushButton> <QRegularExpression> <QString> <QStringList> <QTableView> <QVariant> <QWidget>
  <algorithm> <functional> <map> <memory> <optional> <utility> <vector>)
set(TOVREL_PCH_TARGET "")

# Gives the target the shared precompiled header: the first target to ask builds it.
function(tovrel_use_precompiled target)
  if(TOVREL_PCH_TARGET)
    target_precompile_headers(${target} REUSE_FROM ${TOVREL_PCH_TARGET})
  else()
    target_precompile_headers(${target} PRIVATE ${TOVREL_PRECOMPILED})
    set(TOVREL_PCH_TARGET ${target} PARENT_SCOPE)
  endif()
endfunction()

set(TOVREL_EXTERNAL_LIBS
  Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport Qt6::Network
  PkgConfig::SQLITE3 PkgConfig::ICU PkgConfig::LIBZIP PkgConfig::LIBXML2 PkgConfig::LIBCURL
  PkgConfig::QPDF PkgConfig::SODIUM PkgConfig::LIBPQ)

function(tovrel_layer dir target)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  list(FILTER sources EXCLUDE REGEX "/main/main\\.cpp$") # the executable's own entry point
  if(NOT sources)
    message(FATAL_ERROR "The layer ${dir} has no sources: declare a layer once its folder exists.")
  endif()
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  add_library(${target} STATIC ${sources} ${headers})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${TOVREL_LAYER_TARGETS} ${TOVREL_EXTERNAL_LIBS})
  tovrel_autogen_follows(${target})
  tovrel_use_precompiled(${target})
  set(TOVREL_PCH_TARGET ${TOVREL_PCH_TARGET} PARENT_SCOPE)
  set(TOVREL_LAYER_TARGETS ${TOVREL_LAYER_TARGETS} ${target} PARENT_SCOPE)
endfunction()

# What runs on a PostgreSQL server as well: what the engine changes. The data layer's suite whole (its
# statements, units of work, locks, snapshots and a program killed inside a unit); of the other suites, by
# their test filter: stations working at once (numbering, totals, record locks), each unit of work failing
# half way (a `RefusedWrite` or a failure of the module's own), a number taken meanwhile, one save of each
# kind of document with what it posts and moves, the ledger's running totals, the report framework's
# statements and one report of each provider's family, the catalogue reads of a company's opening, and
# one program killed while posting. A module's own killed, stopped and single-station runs, its windows,
# rules, checks and conversions run on local files only: their units are the same code on both engines, and
# on the server each case costs a company (TOVREL_TEST_ENGINE=postgresql runs any suite there whole).
set(TOVREL_SERVER_TESTS test_platform_db)
set(TOVREL_SERVER_CASES "test_ledger=CashDeskStations.*:RozdilyPlatebStations.*:DocumentKinds.*:PZZAgend.AFailureHalfWayLeavesNothing:IntDoklZAgend.AFailureHalfWayLeavesNothing:PZOpakovani.ACopyThatFailsHalfWayLeavesNothing:RozdilyPlateb.AFailureHalfWayLeavesTheRecordOpenAndNothingWritten:PrevPrikZPZRun.AFailureHalfWayLeavesNothing:UzavOp.ASaveFailingHalfWayLeavesNothing:AccountingDataChecks.EveryAgendasFindingsNameTheirDocument"
  "test_ledger_posting=PostingCrash.*:HandPosting.AFailedLineLeavesJournalTotalsAndDocumentAsTheyWere:HandPosting.AFailureAtTheDocumentsFlagUndoesTheWholeSaveOrDelete:JournalRulesFixture.AFailedChangeLeavesLineTotalsAndDocumentAsTheyWere:Kinds/ItemPostingFailure.*:Kinds/PostingFailure.*:PostingFixture.AFailureKeepsTheOldLinesAndTotals:PostingFixture.BatchRefusalInsideTheCallersUnitLeavesNoneOfTheDocumentsLines:PostingFixture.InsideTheCallersUnit*:PostingFixture.PostingMovesTheRunningTotals:Rows/PreuctovaniRefusals.NothingChanges/FailureHalfWayRollsBack:TrackedPeriod.AnErrorLeavesTheOldPeriodAndTheOldTotals:AccountingUpkeep.AnotherStationKeepsTheRunFromStartingAndIsNamed:AccountingUpkeep.AFailingStepNamesItsDocument:Seeds/RunningTotals.EqualARebuildFromTheJournalAfterEveryChange/DoubleEntry"
  "test_reports_framework=ReportSqlEngines.*:ReportPreparation.*:ReportLookups.*:Cases/ReportScalar.*:Cases/ReportInt64.*:Cases/NumberingGaps.*:Cases/ReportWorkTablesEnd.*"
  "test_reports_providers=StockChecks.TheCheckLeavesTheTablesAsItFoundThem:Cases/StockCheckRows.*/IssuedInvoiceWithAWrongVatRate:Cases/StockGapRows.*/IssuedInvoices:AssetReports.ListsSelectAndOrderTheirRows:Cases/PayrollListRows.*/InsurerSummary:Cases/PayrollListRows.*/GrossAndNetPayPerEmployee:PayrollLists.AConditionTheDataDoNotTakePrintsNothing"
  "test_app=CatalogueReads.*"
  "test_assets_data=AssetStations.*:AssetRules.DeletingAnAssetTakesItsNineDetailRowsWithItOrNothing"
  "test_assets_posting=AssetPosting.AFailureHalfWayLeavesEachEventWholeOrUnposted:AssetPosting.EachEventOfThePeriodBecomesOnePostedDocumentMarkingItsRow"
  "test_assets_plans=PlanGeneration.ARowAnotherStationEditsKeepsItsRows:PlanGeneration.AWriteFailingHalfWayLeavesTheRowsAsTheyWere"
  "test_exchange_eshop=EShopReceive.HostileFilesLeaveTheTablesAsTheyWere"
  "test_closing=DataClosing.ThePayrollStepArchivesTheYearAllOrNothing:DataClosing.AChangeWhoseKindWasNotStoredIsFinishedWhenRunAgain"
  "test_payroll=PayrollData.ADuplicateKeyIsRefusedAndTheUniqueKeyPostTakesTheNextFreeVariant:PayrollData.AChangedEmployeeCodeReachesEveryTableOrNone:PayrollData.OpeningRepairsTheKeyGeneratorsOfTheKeyedTables"
  "test_payroll_wages=MzdyRules.TheFirstItemOfANewWageStoresTheWageWithIt:MzdyRules.AnAccountHeldByAnotherStationIsAskedAboutBeforeTheUpdate:MzdyRules.ACompensationWhoseAccountFailsIsSavedAloneOnlyWhenTheUserSaysSo:MzdaFill.ARefillThatFailsHalfWayChangesNothing"
  "test_payroll_periods=PeriodWizards.WritingTheAveragesIsAllOrNothing"
  "test_payroll_transfer=PZTransfer.ADocumentRefusedHalfWayLeavesNothing"
  "test_stock=StockKinds.*:TakenNumberStations.*:SklOperStations.*:InvoiceStations.*:InvoiceClosing.AFailureHalfWayLeavesEverythingAsItWas:InvoiceClosing.TwoStationsClosingTheSameInvoiceMoveTheGoodsOnce:Rows/InvoiceSaveFailure.*:Sides/InvoiceHeaderSave.ARefusedSaveLeavesTheItemsUnderTheirNumber/*:Sides/InvoicePosting.EverySaveWritesTheJournalAndTheReceivable/*:Answers/UsedInvoiceNumber.*:Answers/NewInvoiceFromOrder.*/FailedAtTheSecondItemStoresNothing:InvoiceBatch.AFailingInvoiceStaysAsItWasAndIsNamed:Rows/InvoiceBatchTotals.*:SklOperDocuments.AFailedSaveOrDeleteLeavesTheBooksAsTheyWere:SklOperInStock.ATransferIsBothSidesOrNeither:SklOperInStock.ADifferenceThatCannotGoStopsTheInventorysSave:Orders.AnOrderFillFailedHalfWayLeavesNothing:Orders.ANumberTakenAtTheWriteOffersTheNextOne:Orders.DeleteIsAllOrNothing:InvoiceItemOrder.AFailureHalfWayLeavesEverythingAsItWas:Reservations.ACardThatCannotBeUpdatedRefusesTheStockLinesSave:StockPostingA.ARefusedDocumentLeavesItsMovementsUnposted:StockYearEnd.AFailedStepEndsTheClosing"
  "test_import_dos=LedgerListsImport.AVatGroupThatFailsKeepsTheOldOne:LedgerListsImport.CompanyParametersAreWrittenWholeOrNotAtAll:OldPohZavPaid.WholeUnitsLeftKeepADocumentOpen:PayrollListsImport.ParametersWholeOrNotAtAll:VuvoDosImport.ADriverKeepsAFileWholeOrNotAtAll:VuvoDosImport.AMemoOutsideItsFileFailsTheRecordNotTheRun"
  "test_import_tovrel2005=Tovrel2005Import.ADamagedTableStopsOnlyItsCompanyAndRemovesIt"
  "test_office_vehicles=VehicleLog.ATripIsStoredWithItsVehiclesFiguresOrNotAtAll"
  "test_import_stock=StockImportVerze8.AnErrorEndsOnlyItsTable")
set(TOVREL_SERVER_SHARDS test_stock=2)

# Executables whose cases each make a company, by the number of shares they run in: on a database
# server a company costs seconds, and one process of them all would outlast the time limit.
set(TOVREL_TEST_SHARDS test_ledger=4 test_ledger_settings=4 test_ledger_forms=3 test_app_company=3 test_data=2
  test_stock=8 test_import_dos=3 test_reports_providers=2)

# Test folders whose subfolders mirror their module's and stay one executable with them: the cases share
# one company image per process, and every further executable is one more link of the whole program.
set(TOVREL_WHOLE_TEST_FOLDERS stock reports/providers)

# One test executable per folder of tests/ that holds sources (tests/support is their shared code), but
# for the folders above.
# The tests' own code is compiled without optimisation: it is two thirds of a cold build's compiler time,
# while the time a test runs is spent in the program's libraries, which keep the build type's flags.
set(TOVREL_TEST_OPTIMIZATION "-O0" CACHE STRING "Optimisation flags of the tests' own code")

function(tovrel_tests)
  file(GLOB_RECURSE support CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/tests/support/*.cpp ${CMAKE_SOURCE_DIR}/tests/support/*.h)
  add_library(tovrel_testsupport STATIC ${support})
  # The tests' main() stays an archive member of its own: a benchmark has its own main() and must not
  # get this one along with the support code batched beside it.
  set_source_files_properties(${CMAKE_SOURCE_DIR}/tests/support/TestMain.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  target_include_directories(tovrel_testsupport PUBLIC ${CMAKE_SOURCE_DIR})
  # The executables reuse this target's precompiled header, so they take the same flags.
  target_compile_options(tovrel_testsupport PRIVATE ${TOVREL_TEST_OPTIMIZATION})
  # Every test source sees the readable printers of Qt values, so a failing comparison of texts or dates
  # shows them as text; the test executables share this one precompiled header.
  target_precompile_headers(tovrel_testsupport PRIVATE
    ${TOVREL_PRECOMPILED} <QTemporaryDir> <QTest> <gtest/gtest.h> [["tests/support/QtPrinters.h"]])
  target_link_libraries(tovrel_testsupport PUBLIC ${TOVREL_LAYER_TARGETS} ${TOVREL_EXTERNAL_LIBS}
    Qt6::Test GTest::gtest GTest::gmock)
  tovrel_autogen_follows(tovrel_testsupport)

  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*.cpp)
  set(dirs "")
  foreach(f ${all})
    get_filename_component(d ${f} DIRECTORY)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${d})
    foreach(whole ${TOVREL_WHOLE_TEST_FOLDERS})
      if(rel MATCHES "^${whole}/")
        set(rel ${whole})
      endif()
    endforeach()
    if(NOT rel MATCHES "^(support|run)(/|$)")
      list(APPEND dirs ${rel})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  foreach(rel ${dirs})
    string(REPLACE "/" "_" name "test_${rel}")
    if(rel IN_LIST TOVREL_WHOLE_TEST_FOLDERS)
      file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${rel}/*.cpp ${CMAKE_SOURCE_DIR}/tests/${rel}/*.h)
    else()
      file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${rel}/*.cpp ${CMAKE_SOURCE_DIR}/tests/${rel}/*.h)
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE tovrel_testsupport)
    target_compile_options(${name} PRIVATE ${TOVREL_TEST_OPTIMIZATION})
    target_precompile_headers(${name} REUSE_FROM tovrel_testsupport)
    tovrel_autogen_follows(${name})
    # Most test folders hold no class for moc: their moc unit is empty and would load the large
    # precompiled header for nothing, a few seconds each.
    set_source_files_properties(${CMAKE_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp
      PROPERTIES GENERATED ON SKIP_PRECOMPILE_HEADERS ON)
    # One CTest test per executable: starting a process per test case costs more than the cases. The long
    # entries (the shares, the server's) are started first (their cost), so that on a machine of few cores
    # the run does not end waiting on one of them. An
    # executable of many dear cases runs as several shares of them side by side. A limit is there to end a
    # hung test, not to time one: on a machine busy with other builds a whole executable took three times
    # its usual 200 s, so every entry is given 30 minutes (45 for a share of the server's stock suite).
    set(shards 1)
    foreach(entry ${TOVREL_TEST_SHARDS})
      if(entry MATCHES "^${name}=([0-9]+)$")
        set(shards ${CMAKE_MATCH_1})
      endif()
    endforeach()
    if(shards EQUAL 1)
      add_test(NAME ${name} COMMAND ${name})
      set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TOVREL_SOURCE_DIR=${CMAKE_SOURCE_DIR};TOVREL_TEST_EXE=$<TARGET_FILE:${name}>"
        TIMEOUT 1800)
    else()
      math(EXPR last "${shards} - 1")
      foreach(shard RANGE ${last})
        math(EXPR number "${shard} + 1")
        add_test(NAME ${name}_${number}of${shards} COMMAND ${name})
        set_tests_properties(${name}_${number}of${shards} PROPERTIES
          ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TOVREL_SOURCE_DIR=${CMAKE_SOURCE_DIR};TOVREL_TEST_EXE=$<TARGET_FILE:${name}>;GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard}"
          TIMEOUT 1800 COST 100)
      endforeach()
    endif()
    # The data layer's own suite and the end-to-end scenario run on the database server as well.
    # A sharded executable runs in as many shares on the server; each share makes its companies on the
    # server while the others do (a share of the stock suite took 23 to 25 minutes in a full run on eight
    # cores), so it is given 45 minutes.
    if(name IN_LIST TOVREL_SERVER_TESTS AND shards EQUAL 1)
      add_test(NAME ${name}_postgresql COMMAND ${name})
      set_tests_properties(${name}_postgresql PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TOVREL_SOURCE_DIR=${CMAKE_SOURCE_DIR};TOVREL_TEST_EXE=$<TARGET_FILE:${name}>;TOVREL_TEST_ENGINE=postgresql;TOVREL_TEST_LEAN_TEMPLATES=1"
        TIMEOUT 1800 COST 200)
    elseif(name IN_LIST TOVREL_SERVER_TESTS)
      foreach(shard RANGE ${last})
        math(EXPR number "${shard} + 1")
        add_test(NAME ${name}_postgresql_${number}of${shards} COMMAND ${name})
        set_tests_properties(${name}_postgresql_${number}of${shards} PROPERTIES
          ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TOVREL_SOURCE_DIR=${CMAKE_SOURCE_DIR};TOVREL_TEST_EXE=$<TARGET_FILE:${name}>;TOVREL_TEST_ENGINE=postgresql;TOVREL_TEST_LEAN_TEMPLATES=1;GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard}"
          TIMEOUT 2700 COST 200)
      endforeach()
    endif()
    set(server_shards 1)
    foreach(entry ${TOVREL_SERVER_SHARDS})
      if(entry MATCHES "^${name}=([0-9]+)$")
        set(server_shards ${CMAKE_MATCH_1})
      endif()
    endforeach()
    foreach(entry ${TOVREL_SERVER_CASES})
      if(entry MATCHES "^${name}=(.+)$" AND server_shards EQUAL 1)
        add_test(NAME ${name}_cases_postgresql COMMAND ${name} --gtest_filter=${CMAKE_MATCH_1})
        set_tests_properties(${name}_cases_postgresql PROPERTIES
          ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TOVREL_SOURCE_DIR=${CMAKE_SOURCE_DIR};TOVREL_TEST_EXE=$<TARGET_FILE:${name}>;TOVREL_TEST_ENGINE=postgresql;TOVREL_TEST_LEAN_TEMPLATES=1"
          TIMEOUT 1800 COST 200)
      elseif(entry MATCHES "^${name}=(.+)$")
        set(filter ${CMAKE_MATCH_1})
        math(EXPR server_last "${server_shards} - 1")
        foreach(shard RANGE ${server_last})
          math(EXPR number "${shard} + 1")
          add_test(NAME ${name}_cases_postgresql_${number}of${server_shards} COMMAND ${name} --gtest_filter=${filter})
          set_tests_properties(${name}_cases_postgresql_${number}of${server_shards} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TOVREL_SOURCE_DIR=${CMAKE_SOURCE_DIR};TOVREL_TEST_EXE=$<TARGET_FILE:${name}>;TOVREL_TEST_ENGINE=postgresql;TOVREL_TEST_LEAN_TEMPLATES=1;GTEST_TOTAL_SHARDS=${server_shards};GTEST_SHARD_INDEX=${shard}"
            TIMEOUT 1800 COST 200)
        endforeach()
      endif()
    endforeach()
  endforeach()
  tovrel_test_run_fixture()
endfunction()

# The fixture of a CTest run (tests/run): a scratch folder of the run, made before its first test and
# removed after its last, where its processes make the data and company images once for all of them; and
# one PostgreSQL server for all the entries on the server engine, started after the folder is made and
# stopped before it goes, instead of a server of their own each. Every entry requires both, also those on
# local files: an exported TOVREL_TEST_ENGINE=postgresql puts them on the server too, and a server stopped
# under a running entry would fail it. The processes find the folder through a note in build/test-runs
# (TOVREL_TEST_RUNS) named by the id of CTest, their parent.
function(tovrel_test_run_fixture)
  add_executable(tovrel_test_run ${CMAKE_SOURCE_DIR}/tests/run/TestRunMain.cpp)
  target_link_libraries(tovrel_test_run PRIVATE tovrel_testsupport)
  target_compile_options(tovrel_test_run PRIVATE ${TOVREL_TEST_OPTIMIZATION})
  target_precompile_headers(tovrel_test_run REUSE_FROM tovrel_testsupport)
  set(runs "TOVREL_TEST_RUNS=${CMAKE_BINARY_DIR}/test-runs")
  add_test(NAME test_run_begin COMMAND tovrel_test_run begin)
  set_tests_properties(test_run_begin PROPERTIES FIXTURES_SETUP test_run ENVIRONMENT "${runs}")
  add_test(NAME test_run_end COMMAND tovrel_test_run end)
  set_tests_properties(test_run_end PROPERTIES FIXTURES_CLEANUP test_run ENVIRONMENT "${runs}")
  add_test(NAME test_run_server COMMAND tovrel_test_run server)
  set_tests_properties(test_run_server PROPERTIES FIXTURES_SETUP test_run_server FIXTURES_REQUIRED test_run
    ENVIRONMENT "${runs}")
  add_test(NAME test_run_server_stop COMMAND tovrel_test_run stop-server)
  set_tests_properties(test_run_server_stop PROPERTIES FIXTURES_CLEANUP test_run_server FIXTURES_REQUIRED test_run
    ENVIRONMENT "${runs}")
  get_property(entries DIRECTORY PROPERTY TESTS)
  foreach(entry ${entries})
    if(entry MATCHES "^test_run_")
      continue()
    endif()
    set_property(TEST ${entry} APPEND PROPERTY ENVIRONMENT "${runs}")
    set_property(TEST ${entry} APPEND PROPERTY FIXTURES_REQUIRED test_run test_run_server)
  endforeach()
endfunction()

# One benchmark executable per folder of bench/; built with the rest, run only on demand.
function(tovrel_benchmarks)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
  set(dirs "")
  foreach(f ${all})
    get_filename_component(d ${f} DIRECTORY)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/bench ${d})
    list(APPEND dirs "${rel}")
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  foreach(rel ${dirs})
    if(rel STREQUAL "")
      set(name bench_all)
    else()
      string(REPLACE "/" "_" name "bench_${rel}")
    endif()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/${rel}/*.cpp)
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${TOVREL_LAYER_TARGETS} ${TOVREL_EXTERNAL_LIBS} benchmark::benchmark)
    # A benchmark on the database server starts a private one, as the tests do.
    if(TARGET tovrel_testsupport)
      target_link_libraries(${name} PRIVATE tovrel_testsupport)
    endif()
    target_precompile_headers(${name} REUSE_FROM ${TOVREL_PCH_TARGET})
  endforeach()
endfunction()
