# Build helpers shared by every folder: one flags target, one function per kind of target.

add_library(tv_options INTERFACE)
target_compile_features(tv_options INTERFACE cxx_std_20)
target_compile_options(tv_options INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
    -Wold-style-cast -Wcast-qual -Wformat=2
    $<$<BOOL:${TV_WERROR}>:-Werror>)
target_compile_definitions(tv_options INTERFACE
    QT_NO_CAST_TO_ASCII
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_USE_QSTRINGBUILDER
    QT_DISABLE_DEPRECATED_BEFORE=0x060400)
if(TV_SANITIZE_UNDEFINED)
    target_compile_options(tv_options INTERFACE -fsanitize=undefined -fno-sanitize-recover=undefined)
    target_link_options(tv_options INTERFACE -fsanitize=undefined)
endif()
if(TV_SANITIZE_ADDRESS)
    target_compile_options(tv_options INTERFACE -fsanitize=address -fno-omit-frame-pointer)
    target_link_options(tv_options INTERFACE -fsanitize=address)
endif()
if(TV_CHECK_ODR)
    target_link_options(tv_options INTERFACE -Werror=odr -Werror=lto-type-mismatch)
endif()
if(BUILD_SHARED_LIBS)
    # A shared build catches undeclared dependencies between subsystems.
    target_link_options(tv_options INTERFACE -Wl,-z,defs)
endif()

# tv_add_module(NAME <target> [SOURCES ...] [PUBLIC_LINKS ...] [LINKS ...])
# A subsystem library; its folder is the include root (headers are included as "sub/Header.h").
# Without sources (a subsystem whose windows are not built yet) it is an interface library that
# only carries its links, and becomes a real library with its first source.
function(tv_add_module)
    cmake_parse_arguments(ARG "" "NAME" "SOURCES;PUBLIC_LINKS;LINKS" ${ARGN})
    if(ARG_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "tv_add_module: unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT ARG_SOURCES)
        if(ARG_LINKS)
            message(FATAL_ERROR "tv_add_module: ${ARG_NAME} has no sources to link privately")
        endif()
        add_library(${ARG_NAME} INTERFACE)
        target_include_directories(${ARG_NAME} INTERFACE ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${ARG_NAME} INTERFACE ${ARG_PUBLIC_LINKS})
        return()
    endif()
    add_library(${ARG_NAME} ${ARG_SOURCES})
    target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${ARG_NAME} PUBLIC ${ARG_PUBLIC_LINKS} PRIVATE tv_options ${ARG_LINKS})
    set_target_properties(${ARG_NAME} PROPERTIES AUTOMOC ON AUTOUIC ON)
    if(BUILD_SHARED_LIBS)
        install(TARGETS ${ARG_NAME} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
    endif()
endfunction()

# tv_add_gtest(NAME <target> SOURCES ... LINKS ...)
function(tv_add_gtest)
    cmake_parse_arguments(ARG "" "NAME" "SOURCES;LINKS" ${ARGN})
    if(ARG_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "tv_add_gtest: unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
    endif()
    add_executable(${ARG_NAME} ${ARG_SOURCES})
    target_link_libraries(${ARG_NAME} PRIVATE tv_options tv_testsupport ${ARG_LINKS} GTest::gtest_main GTest::gmock)
    target_compile_definitions(${ARG_NAME} PRIVATE
        TV_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
        TV_SHIPPED_DB="${TV_SHIPPED_DB}")
    add_dependencies(${ARG_NAME} tv_shipped_db)
    # Text is measured in the fonts the machine holds: the tests hold them to DejaVu alone.
    gtest_discover_tests(${ARG_NAME} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES NO_PRETTY_TYPES PROPERTIES LABELS headless
        ENVIRONMENT "FONTCONFIG_FILE=${PROJECT_SOURCE_DIR}/tests/support/fonts.conf")
endfunction()

# tv_add_qtest(NAME <target> SOURCES ... LINKS ...)
function(tv_add_qtest)
    cmake_parse_arguments(ARG "" "NAME" "SOURCES;LINKS" ${ARGN})
    if(ARG_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "tv_add_qtest: unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
    endif()
    add_executable(${ARG_NAME} ${ARG_SOURCES})
    set_target_properties(${ARG_NAME} PROPERTIES AUTOMOC ON)
    target_link_libraries(${ARG_NAME} PRIVATE tv_options tv_testsupport_ui ${ARG_LINKS} Qt6::Test)
    target_compile_definitions(${ARG_NAME} PRIVATE
        TV_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
        TV_SHIPPED_DB="${TV_SHIPPED_DB}")
    add_dependencies(${ARG_NAME} tv_shipped_db)
    add_test(NAME ${ARG_NAME} COMMAND ${ARG_NAME})
    set_tests_properties(${ARG_NAME} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;FONTCONFIG_FILE=${PROJECT_SOURCE_DIR}/tests/support/fonts.conf"
        LABELS ui
        TIMEOUT 120)
endfunction()

# Runs functions of a window test on a real X server of its own, once under the small window manager
# twm and once without any (tests/support/under-x.sh): there activation and keyboard focus go as on
# a user's display. Skipped where the X server is not installed. WMS names other window managers to
# run under, OPTIONS are under-x.sh's (the screen's size, twm's title bars), ENVIRONMENT the test's
# (a scale factor).
function(tv_add_x11_test)
    cmake_parse_arguments(ARG "" "NAME;TARGET" "FUNCTIONS;WMS;OPTIONS;ENVIRONMENT" ${ARGN})
    if(ARG_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "tv_add_x11_test: unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT ARG_WMS)
        set(ARG_WMS twm none)
    endif()
    foreach(wm ${ARG_WMS})
        add_test(NAME ${ARG_NAME}_x11_${wm}
            COMMAND bash ${PROJECT_SOURCE_DIR}/tests/support/under-x.sh ${ARG_OPTIONS} ${wm}
                $<TARGET_FILE:${ARG_TARGET}> ${ARG_FUNCTIONS})
        set_tests_properties(${ARG_NAME}_x11_${wm} PROPERTIES
            LABELS ui
            TIMEOUT 120
            SKIP_RETURN_CODE 77)
        if(ARG_ENVIRONMENT)
            set_tests_properties(${ARG_NAME}_x11_${wm} PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
        endif()
    endforeach()
endfunction()
