#pragma once
// Takes the place of the audio player, so no test needs an audio device or makes a noise, and
// tells what would have sounded.

#include "host/ui/mensagens_som.h"
#include "tests/support/scopedseam.h"

#include <QStringList>

namespace zeran::test {

class SoundRecorder : public SomErroPlayer
{
public:
    SoundRecorder();
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;

    void tocar(const QString& source) override { m_played << source; }
    void beep() override { ++m_beeps; }

    const QStringList& played() const { return m_played; }
    int beeps() const { return m_beeps; }
    int sounds() const { return int(m_played.size()) + m_beeps; }

private:
    QStringList m_played;
    int m_beeps = 0;
    ScopedSeam<SomErroPlayer*> m_player; // last: installed once the recorder is complete
};

} // namespace zeran::test
