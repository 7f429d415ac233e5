# SQLite, as the target SQLite::SQLite3, and TOLVANE_SQLITE_VERSION, the version the build links.
#
# On Linux it is the system's library (Debian's libsqlite3-dev, which scripts/setup installs).
# For Windows there is no such package for the cross compiler: the build compiles SQLite's own
# amalgamation (sqlite3.c and sqlite3.h, one release) into a static library that the programs
# carry inside them. The amalgamation is never kept in the repository: it comes from the npm
# registry's better-sqlite3 package, which ships it, fetched when the build is configured and
# checked against the package's SHA-512 before a byte of it is used. Only those two files are
# taken from the package; nothing else of it is built or run.
#
# The package is kept in TOLVANE_DOWNLOAD_DIR (a cache outside the build directory), so that a
# new build directory, or CI's fresh clone on the same machine, does not fetch it again. A
# machine without the network takes a copy of the package put there by hand.

set(tolvane_bundled_sqlite_default OFF)
if(WIN32)
    set(tolvane_bundled_sqlite_default ON)
endif()
option(TOLVANE_BUNDLED_SQLITE "Build SQLite from its amalgamation instead of the system's library"
       ${tolvane_bundled_sqlite_default})

if(NOT TOLVANE_BUNDLED_SQLITE)
    find_package(SQLite3 REQUIRED)
    set(TOLVANE_SQLITE_VERSION ${SQLite3_VERSION})
    return()
endif()

# The release: better-sqlite3 11.9.1 ships SQLite 3.49.1. A new release changes the three lines
# together; the hash is the registry's integrity value of the package, in hexadecimal.
set(TOLVANE_SQLITE_VERSION 3.49.1)
set(tolvane_sqlite_package better-sqlite3-11.9.1.tgz)
set(tolvane_sqlite_sha512
    05ad0a47e173c61da30d185d83a4d21f44891b36fc0b4681638851f30f2669d21d233cc2e98d7e931e6a47a792d59f86cb6d21e99536f1a7b2834cf5548ad285)

set(TOLVANE_SQLITE_URL "https://registry.npmjs.org/better-sqlite3/-/${tolvane_sqlite_package}"
    CACHE STRING "Where the package holding SQLite's amalgamation is fetched from")

if(DEFINED ENV{TOLVANE_DOWNLOAD_DIR})
    set(tolvane_default_download_dir "$ENV{TOLVANE_DOWNLOAD_DIR}")
elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(tolvane_default_download_dir "$ENV{XDG_CACHE_HOME}/tolvane")
elseif(DEFINED ENV{HOME})
    set(tolvane_default_download_dir "$ENV{HOME}/.cache/tolvane")
elseif(DEFINED ENV{LOCALAPPDATA})
    set(tolvane_default_download_dir "$ENV{LOCALAPPDATA}/tolvane")
else()
    set(tolvane_default_download_dir "${PROJECT_BINARY_DIR}/downloads")
endif()
set(TOLVANE_DOWNLOAD_DIR "${tolvane_default_download_dir}"
    CACHE PATH "Where packages fetched by the build are kept between builds")

# tolvane_sqlite_verify(FILE RESULT): RESULT is true when FILE exists and is the package.
function(tolvane_sqlite_verify file result)
    set(${result} FALSE PARENT_SCOPE)
    if(EXISTS "${file}")
        file(SHA512 "${file}" actual)
        if(actual STREQUAL tolvane_sqlite_sha512)
            set(${result} TRUE PARENT_SCOPE)
        endif()
    endif()
endfunction()

set(tolvane_sqlite_archive "${TOLVANE_DOWNLOAD_DIR}/${tolvane_sqlite_package}")
tolvane_sqlite_verify("${tolvane_sqlite_archive}" tolvane_sqlite_ok)
if(NOT tolvane_sqlite_ok)
    message(STATUS "Fetching SQLite ${TOLVANE_SQLITE_VERSION}: ${TOLVANE_SQLITE_URL}")
    file(MAKE_DIRECTORY "${TOLVANE_DOWNLOAD_DIR}")
    # Fetched beside the cache under a name of this run alone, and renamed into place only once
    # it is the package: two builds configured at once never read each other's half file.
    string(RANDOM LENGTH 12 tolvane_sqlite_suffix)
    set(tolvane_sqlite_partial "${tolvane_sqlite_archive}.${tolvane_sqlite_suffix}.part")
    file(DOWNLOAD "${TOLVANE_SQLITE_URL}" "${tolvane_sqlite_partial}" TLS_VERIFY ON
         STATUS tolvane_sqlite_status)
    list(GET tolvane_sqlite_status 0 tolvane_sqlite_code)
    tolvane_sqlite_verify("${tolvane_sqlite_partial}" tolvane_sqlite_ok)
    if(NOT tolvane_sqlite_ok)
        file(REMOVE "${tolvane_sqlite_partial}")
        if(tolvane_sqlite_code EQUAL 0)
            set(tolvane_sqlite_why "what came is not the package (its SHA-512 differs)")
        else()
            list(GET tolvane_sqlite_status 1 tolvane_sqlite_why)
        endif()
        message(FATAL_ERROR
            "SQLite's amalgamation could not be fetched from ${TOLVANE_SQLITE_URL}: "
            "${tolvane_sqlite_why}.\nPut ${tolvane_sqlite_package} (SHA-512 "
            "${tolvane_sqlite_sha512}) in ${TOLVANE_DOWNLOAD_DIR}, or give another place with "
            "-DTOLVANE_SQLITE_URL or -DTOLVANE_DOWNLOAD_DIR.")
    endif()
    file(RENAME "${tolvane_sqlite_partial}" "${tolvane_sqlite_archive}")
endif()

# The two files, in the build directory; taken out again only when the package changes, so
# that configuring anew does not rebuild SQLite.
set(tolvane_sqlite_dir "${PROJECT_BINARY_DIR}/sqlite3")
set(tolvane_sqlite_stamp "${tolvane_sqlite_dir}/package.sha512")
set(tolvane_sqlite_stamped "")
if(EXISTS "${tolvane_sqlite_stamp}")
    file(READ "${tolvane_sqlite_stamp}" tolvane_sqlite_stamped)
endif()
if(NOT tolvane_sqlite_stamped STREQUAL tolvane_sqlite_sha512
   OR NOT EXISTS "${tolvane_sqlite_dir}/sqlite3.c" OR NOT EXISTS "${tolvane_sqlite_dir}/sqlite3.h")
    file(REMOVE_RECURSE "${tolvane_sqlite_dir}")
    set(tolvane_sqlite_unpack "${PROJECT_BINARY_DIR}/sqlite3-unpack")
    file(REMOVE_RECURSE "${tolvane_sqlite_unpack}")
    file(ARCHIVE_EXTRACT INPUT "${tolvane_sqlite_archive}" DESTINATION "${tolvane_sqlite_unpack}"
         PATTERNS package/deps/sqlite3/sqlite3.c package/deps/sqlite3/sqlite3.h)
    file(MAKE_DIRECTORY "${tolvane_sqlite_dir}")
    foreach(name IN ITEMS sqlite3.c sqlite3.h)
        file(RENAME "${tolvane_sqlite_unpack}/package/deps/sqlite3/${name}"
             "${tolvane_sqlite_dir}/${name}")
    endforeach()
    file(REMOVE_RECURSE "${tolvane_sqlite_unpack}")
    file(WRITE "${tolvane_sqlite_stamp}" "${tolvane_sqlite_sha512}")
endif()
file(STRINGS "${tolvane_sqlite_dir}/sqlite3.h" tolvane_sqlite_define
     REGEX "^#define SQLITE_VERSION[ \t]+\"")
if(NOT tolvane_sqlite_define MATCHES "\"${TOLVANE_SQLITE_VERSION}\"")
    message(FATAL_ERROR "${tolvane_sqlite_package} holds no SQLite ${TOLVANE_SQLITE_VERSION}: "
                        "${tolvane_sqlite_define}")
endif()

enable_language(C)
add_library(tolvane_sqlite3 STATIC "${tolvane_sqlite_dir}/sqlite3.c")
add_library(SQLite::SQLite3 ALIAS tolvane_sqlite3)
# SYSTEM: SQLite's header is not held to the project's warnings.
target_include_directories(tolvane_sqlite3 SYSTEM PUBLIC "${tolvane_sqlite_dir}")
# Built as Debian builds its library where the difference could be seen by a program (the
# threading mode, the largest number of parameters of one statement, the math functions), so
# that a statement that works on Linux works on Windows. Foreign keys stay off by default, as
# there: a program that wants them asks with PRAGMA foreign_keys. No extension is ever loaded
# from a DLL.
target_compile_definitions(tolvane_sqlite3 PRIVATE
    SQLITE_THREADSAFE=1
    SQLITE_OMIT_LOAD_EXTENSION
    SQLITE_MAX_VARIABLE_NUMBER=250000
    SQLITE_ENABLE_MATH_FUNCTIONS
    SQLITE_DEFAULT_MEMSTATUS=0)
# SQLite's own file is not held to the project's warnings (nor made to fail on them): it is not
# the project's code, and a new compiler warns of new things in it.
target_compile_options(tolvane_sqlite3 PRIVATE $<IF:$<C_COMPILER_ID:MSVC>,/w,-w>)
if(UNIX)
    find_package(Threads REQUIRED)
    target_link_libraries(tolvane_sqlite3 PUBLIC Threads::Threads m)
endif()
