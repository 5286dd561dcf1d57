#pragma once
// The error and OK sounds of the operator's messages. The station is loud and the operator stands
// away from the screen, so a refusal is heard as well as shown.
//
// Which file plays is a setting: the file "som_erro" in the library's settings folder holds the
// path of a wave file. Without the setting the sound shipped inside the library plays; when the
// setting names a file that does not exist, the system beep sounds instead. Playing never blocks
// the dialog that asked for it, and a failing audio device is never the operator's problem.

#include <QString>

namespace zeran {

class SomErroPlayer
{
public:
    virtual ~SomErroPlayer() = default;
    // Starts playing source (a local path or a ":/" resource) and returns at once.
    virtual void tocar(const QString& source) = 0;
    virtual void beep() = 0;
};

// The sound shipped with the library (a resource).
QString somErroPadrao();
// The wave file the error sound plays: the setting's path, or the shipped sound.
QString arquivoSomErro();

// SomErro: the configured file when it exists, the system beep otherwise. Never throws.
void SomErro();

// The station's OK sound (a weighing accepted) works the same way: the setting "som_ok", the
// shipped ok.wav, the beep when the named file is missing.
QString somOkPadrao();
QString arquivoSomOk();
void SomOk();

// Replaces the player (not owned); nullptr restores the audio player. Returns the previous one.
// Tests install a recorder, so no audio device is needed.
SomErroPlayer* setSomErroPlayer(SomErroPlayer* player);

// Releases the player's sound (LibExit): nothing of the library may stay with the application
// object once the host unloads the library.
void releaseErrorSound();

} // namespace zeran
