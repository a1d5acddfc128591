include(GoogleTest)

# kestova_add_test(<name> APP core|gui|widgets SOURCES ... LIBS ...)
# One test executable; every case runs in its own process with the offscreen
# platform and a fresh temporary HOME (see tests/support/TestMain.cpp).
function(kestova_add_test name)
  cmake_parse_arguments(T "" "APP" "SOURCES;LIBS" ${ARGN})
  if(NOT T_APP)
    set(T_APP core)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ksv_options ksv_test_main_${T_APP} ${T_LIBS}
    GTest::gtest GTest::gmock Qt6::Test)
  # Makes QTRY_* waits fail the test when they time out.
  target_compile_options(${name} PRIVATE -include ${PROJECT_SOURCE_DIR}/tests/support/QtTryAsserts.h)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               TIMEOUT 300)
endfunction()

# kestova_add_test_library(<name> SOURCES ... LIBS ...)
# A fixture or test double that several test programs share, built once and
# linked by the tests that use it. Its headers are reached from tests/
# ("store/StoreFixture.h"); LIBS are public, as the headers name their types.
function(kestova_add_test_library name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${T_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PUBLIC ${T_LIBS} GTest::gtest Qt6::Test PRIVATE ksv_options)
  target_compile_options(${name} PRIVATE -include ${PROJECT_SOURCE_DIR}/tests/support/QtTryAsserts.h)
endfunction()
