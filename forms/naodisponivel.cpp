/*
 * Shows an information message, through inform and translated, saying that the given command is
 * not yet available in this version, and changes nothing.
 */
#include "forms/naodisponivel.h"

#include "host/core/dialogs.h"

#include <QCoreApplication>

namespace zeran {

namespace {

struct Texto
{
    Q_DECLARE_TR_FUNCTIONS(zeran)
};

} // namespace

void naoDisponivel(QWidget* parent, const QString& comando)
{
    inform(Texto::tr("Informação"),
           Texto::tr("%1 ainda não está disponível nesta versão do sistema.").arg(comando), parent);
}

} // namespace zeran
