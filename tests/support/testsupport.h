#pragma once
// What every test program includes:
//  - ZERAN_TEST_MAIN: a QApplication on the platform CTest sets (offscreen) with a private
//    settings folder, so no test reads or writes the user's settings;
//  - LibraryFixture (a fresh database, the library's session, the recorders and the
//    ScriptedPrompter) and its parts, usable alone: TestDatabase, ScriptedPrompter,
//    ErrorRecorder, SoundRecorder, ScopedSeam;
//  - typing into real dialogs (fillFields, pressKey, answerReleaseLogin) and screenshot().

#include "tests/support/dialoginput.h"
#include "tests/support/errorrecorder.h"
#include "tests/support/libraryfixture.h"
#include "tests/support/scopedseam.h"
#include "tests/support/screenshot.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/soundrecorder.h"
#include "tests/support/testdatabase.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

namespace zeran::test {

class TestEnvironment
{
public:
    TestEnvironment();

private:
    QTemporaryDir m_config;
};

} // namespace zeran::test

#define ZERAN_TEST_MAIN(TestObject)                                                                \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        zeran::test::TestEnvironment environment;                                                  \
        QApplication app(argc, argv);                                                              \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
