# zeran_login: the release login and the password check (a second connection judged by the
# database server).
zeran_add_library(zeran_login
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/login.cpp ${CMAKE_CURRENT_LIST_DIR}/login.h
    LIBS
        zeran_forms zeran_session PkgConfig::LIBPQ)
