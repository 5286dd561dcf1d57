/*
 * Passes setSomErroPlayer and this recorder to the ScopedSeam member.
 */
#include "tests/support/soundrecorder.h"

namespace zeran::test {

SoundRecorder::SoundRecorder()
    : m_player(setSomErroPlayer, this)
{}

} // namespace zeran::test
