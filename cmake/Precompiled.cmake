# The Qt headers most of the project's sources include, compiled once by gcc
# and reused by every target of the project (included after all targets).
#
# gcc takes a precompiled header only where every macro defined when it was
# made is defined alike, so it is made by a target with the fewest: the
# project's shared settings and Qt5::Core. The macros other targets add
# (QT_WIDGETS_LIB, QT_TESTLIB_LIB, ...) are not read by these headers; only
# QtTest's headers read them, which is why they are not among them.
# A target it does not fit would be named by -Winvalid-pch.
# Clang refuses a precompiled header whose macros differ from the target's,
# so clang builds (fuzzing) compile without one.
option(SELVARIN_PCH "Compile the common Qt headers once for all targets (gcc only)" ON)

# Whether <target> links <wanted>, directly or through the libraries it links.
function(_selvarin_links target wanted result)
    set(_pending ${target})
    set(_seen "")
    set(_found FALSE)
    while(_pending)
        list(POP_FRONT _pending _current)
        if(_current IN_LIST _seen OR NOT TARGET ${_current})
            continue()
        endif()
        list(APPEND _seen ${_current})
        get_target_property(_aliased ${_current} ALIASED_TARGET)
        if(_aliased)
            set(_current ${_aliased})
        endif()
        if(_current STREQUAL "${wanted}")
            set(_found TRUE)
            break()
        endif()
        get_target_property(_type ${_current} TYPE)
        set(_links "")
        if(NOT _type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(_direct ${_current} LINK_LIBRARIES)
            if(_direct)
                list(APPEND _links ${_direct})
            endif()
        endif()
        get_target_property(_interface ${_current} INTERFACE_LINK_LIBRARIES)
        if(_interface)
            list(APPEND _links ${_interface})
        endif()
        foreach(_link IN LISTS _links)
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" _link "${_link}")
            list(APPEND _pending ${_link})
        endforeach()
    endwhile()
    set(${result} ${_found} PARENT_SCOPE)
endfunction()

# AUTOMOC collects the moc output of a target's headers (and of sources that
# do not include their own moc file) in one source of its own, compiled with
# the target's precompiled header. Where none declares a class for moc, that
# source is empty, and loading the header was all its compile did: 3 to 4 s
# of processor time against 0.3 s without, for each of some twenty libraries
# and programs. One that declares a class later still compiles, with the
# header or without it, only slower.
function(_selvarin_plain_moc_collection target)
    get_target_property(_automoc ${target} AUTOMOC)
    if(NOT _automoc)
        return()
    endif()
    get_target_property(_dir ${target} SOURCE_DIR)
    get_target_property(_sources ${target} SOURCES)
    foreach(_source IN LISTS _sources)
        get_filename_component(_path ${_source} ABSOLUTE BASE_DIR ${_dir})
        get_filename_component(_base ${_path} NAME_WE)
        get_filename_component(_folder ${_path} DIRECTORY)
        foreach(_file ${_folder}/${_base}.h ${_path})
            if(NOT _file MATCHES "\\.(h|cpp)$" OR NOT EXISTS ${_file})
                continue()
            endif()
            file(STRINGS ${_file} _declares REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE")
            file(STRINGS ${_file} _own_moc REGEX "#include \"${_base}\\.moc\"")
            if(_declares AND NOT (_file MATCHES "\\.cpp$" AND _own_moc))
                return()
            endif()
        endforeach()
    endforeach()
    get_target_property(_binary ${target} BINARY_DIR)
    set_source_files_properties(${_binary}/${target}_autogen/mocs_compilation.cpp
        TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

function(_selvarin_targets_below dir result)
    get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(_sub IN LISTS _subdirs)
        _selvarin_targets_below(${_sub} _more)
        list(APPEND _targets ${_more})
    endforeach()
    set(${result} ${_targets} PARENT_SCOPE)
endfunction()

if(SELVARIN_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(_headers
        <QtCore/QAbstractTableModel> <QtCore/QByteArray> <QtCore/QCoreApplication>
        <QtCore/QDate> <QtCore/QDateTime> <QtCore/QDir> <QtCore/QFile> <QtCore/QFileInfo>
        <QtCore/QHash> <QtCore/QList> <QtCore/QMap> <QtCore/QMutex> <QtCore/QObject>
        <QtCore/QPointer> <QtCore/QRegularExpression> <QtCore/QSet> <QtCore/QSettings>
        <QtCore/QString> <QtCore/QStringList> <QtCore/QTemporaryDir> <QtCore/QThread>
        <QtCore/QTimer> <QtCore/QUrl> <QtCore/QVariant> <QtCore/QVector>
        <QtGui/QColor> <QtGui/QPainter>
        <QtSql/QSqlDatabase> <QtSql/QSqlError> <QtSql/QSqlQuery> <QtSql/QSqlRecord>
        <QtWidgets/QAction> <QtWidgets/QApplication> <QtWidgets/QCheckBox>
        <QtWidgets/QComboBox> <QtWidgets/QDialog> <QtWidgets/QGroupBox>
        <QtWidgets/QHeaderView> <QtWidgets/QLabel> <QtWidgets/QLineEdit> <QtWidgets/QMenu>
        <QtWidgets/QMessageBox> <QtWidgets/QPushButton> <QtWidgets/QTableView>
        <QtWidgets/QTextEdit> <QtWidgets/QVBoxLayout>)
    set(_source ${CMAKE_BINARY_DIR}/generated/selvarin_pch.cpp)
    file(WRITE ${_source} "// Only here to give the precompiled header a target.\n")
    add_library(selvarin_pch OBJECT ${_source})
    target_link_libraries(selvarin_pch PRIVATE selvarin_build Qt5::Core)
    target_precompile_headers(selvarin_pch PRIVATE ${_headers})

    # The code under tests/ is compiled with other options, which a header
    # must share, so it has headers of its own. Test programs include the
    # whole of QtTest, whose headers read which of Qt's GUI and network
    # modules the program links. Most test programs link all of them and
    # share a header made alike; the test code that does not takes one made
    # as the first.
    add_library(selvarin_testpch OBJECT ${_source})
    target_link_libraries(selvarin_testpch PRIVATE selvarin_build Qt5::Test Qt5::Widgets Qt5::Network)
    target_precompile_headers(selvarin_testpch PRIVATE ${_headers} <QtTest/QtTest> <QtTest/QSignalSpy>)
    add_library(selvarin_testcorepch OBJECT ${_source})
    target_link_libraries(selvarin_testcorepch PRIVATE selvarin_build Qt5::Core)
    target_precompile_headers(selvarin_testcorepch PRIVATE ${_headers})
    # Their one source declares no class: no moc collection to compile.
    set_target_properties(selvarin_pch selvarin_testpch selvarin_testcorepch PROPERTIES AUTOMOC OFF)
    target_compile_options(selvarin_testpch PRIVATE ${SELVARIN_TEST_COMPILE_OPTIONS})
    target_compile_options(selvarin_testcorepch PRIVATE ${SELVARIN_TEST_COMPILE_OPTIONS})

    _selvarin_targets_below(${CMAKE_SOURCE_DIR} _all)
    foreach(_target IN LISTS _all)
        get_target_property(_type ${_target} TYPE)
        if(_target MATCHES "^selvarin_(test|testcore)?pch$"
           OR NOT _type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
            continue()
        endif()
        _selvarin_links(${_target} selvarin_build _shares_settings)
        _selvarin_links(${_target} Qt5::Core _uses_qt)
        if(NOT _shares_settings OR NOT _uses_qt)
            continue()
        endif()
        set(_reused selvarin_pch)
        get_target_property(_dir ${_target} SOURCE_DIR)
        string(FIND "${_dir}/" "${CMAKE_SOURCE_DIR}/tests/" _in_tests)
        if(_in_tests EQUAL 0)
            set(_reused selvarin_testcorepch)
            _selvarin_links(${_target} Qt5::Test _uses_test)
            _selvarin_links(${_target} Qt5::Widgets _uses_widgets)
            _selvarin_links(${_target} Qt5::Network _uses_network)
            if(_uses_test AND _uses_widgets AND _uses_network)
                set(_reused selvarin_testpch)
            endif()
        endif()
        set_target_properties(${_target} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM ${_reused})
        _selvarin_plain_moc_collection(${_target})
    endforeach()
endif()
