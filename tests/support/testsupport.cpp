/*
 * Points XDG config and data homes at a temporary folder.
 */
#include "tests/support/testsupport.h"

namespace zeran::test {

TestEnvironment::TestEnvironment()
{
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    qputenv("XDG_DATA_HOME", m_config.path().toUtf8());
}

} // namespace zeran::test
