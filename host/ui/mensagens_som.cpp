/*
 * Plays the error and OK sounds through one replaceable player. Each public entry point reads a
 * one-line setting file for the sound's path, falls back to the shipped resource, and hands the
 * path to tocarSom. tocarSom plays files that exist and beeps for any other path. The default
 * player is a function-local static AudioPlayer that creates one QSoundEffect, parented to qApp,
 * on its first play and reuses it afterwards. setSomErroPlayer swaps in another player through a
 * global pointer, and releaseErrorSound deletes the effect.
 */
#include "host/ui/mensagens_som.h"

#include "host/core/paths.h"

#include <QApplication>
#include <QAudioDevice>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

namespace zeran {

namespace {

Q_LOGGING_CATEGORY(lcSom, "zeran.sound")

class AudioPlayer : public SomErroPlayer
{
public:
    void tocar(const QString& source) override
    {
        // A station without an audio output still gets a sound.
        if (QMediaDevices::audioOutputs().isEmpty()) {
            beep();
            return;
        }
        // The effect is built on first use, and later calls reuse it.
        if (!m_effect) {
            // Owned by the application, so it is gone before the multimedia back end is.
            m_effect = new QSoundEffect(qApp);
            // The effect is the connection's context, so the connection ends with it; the lambda
            // captures the raw pointer, not the QPointer.
            QObject::connect(m_effect, &QSoundEffect::statusChanged, m_effect, [e = m_effect] {
                if (e->status() == QSoundEffect::Error)
                    qCInfo(lcSom) << "error sound could not be played:" << e->source();
            });
        }
        // Resource paths start with ':', so ':/zeran/sounds/ok.wav' becomes
        // 'qrc:/zeran/sounds/ok.wav'; any other path becomes a local file URL.
        const QUrl url = source.startsWith(u':') ? QUrl(QStringLiteral("qrc") + source)
                                                 : QUrl::fromLocalFile(source);
        if (m_effect->source() != url)
            m_effect->setSource(url); // loads in the background; play() waits for it
        m_effect->play();
    }
    void beep() override { QApplication::beep(); }
    // The QPointer turns null when the effect is deleted, so a later tocar builds a new one;
    // deleting a null pointer does nothing.
    void release() { delete m_effect; }

private:
    QPointer<QSoundEffect> m_effect;
};

AudioPlayer& audioPlayer()
{
    static AudioPlayer player;
    return player;
}

SomErroPlayer* g_player = nullptr;

SomErroPlayer& player()
{
    // A null g_player selects the built-in audio player.
    return g_player ? *g_player : audioPlayer();
}

QString arquivoSom(const QString& setting, const QString& shipped)
{
    QFile file(configFile(setting));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return shipped;
    // Only the first line counts, trimmed of its newline and surrounding spaces.
    const QString path = QString::fromUtf8(file.readLine()).trimmed();
    if (path.isEmpty())
        return shipped;
    // A relative path is taken from the settings folder, never from the host's working folder.
    return QDir(configDir()).absoluteFilePath(path);
}

void tocarSom(const QString& file)
{
    // Whatever a player throws is logged and swallowed here, so SomErro and SomOk never pass an
    // exception on.
    try {
        // Qt's file info also resolves ':/' resource paths, so the shipped sounds pass this check.
        if (QFileInfo(file).isFile())
            player().tocar(file);
        else
            player().beep();
    } catch (const std::exception& e) {
        qCInfo(lcSom) << "sound failed:" << e.what();
    } catch (...) {
        qCInfo(lcSom) << "sound failed";
    }
}

} // namespace

QString somErroPadrao()
{
    return QStringLiteral(":/zeran/sounds/erro.wav");
}

QString arquivoSomErro()
{
    return arquivoSom(QStringLiteral("som_erro"), somErroPadrao());
}

void SomErro()
{
    tocarSom(arquivoSomErro());
}

QString somOkPadrao()
{
    return QStringLiteral(":/zeran/sounds/ok.wav");
}

QString arquivoSomOk()
{
    return arquivoSom(QStringLiteral("som_ok"), somOkPadrao());
}

void SomOk()
{
    tocarSom(arquivoSomOk());
}

SomErroPlayer* setSomErroPlayer(SomErroPlayer* p)
{
    SomErroPlayer* previous = g_player;
    g_player = p;
    return previous;
}

void releaseErrorSound()
{
    audioPlayer().release();
}

} // namespace zeran
