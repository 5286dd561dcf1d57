/*
 * Shows the station's messages to the operator through the host's dialogs, line and panel
 * messages. Every message first runs preparar, so the antesDeMostrar hook sees each one before it
 * appears; recusar also marks the state as in error, and marcarErroLeitura flags which reading
 * failed.
 */
#include "production/estacao/avisos.h"

#include "forms/naodisponivel.h"
#include "host/core/dialogs.h"
#include "host/ui/mensagens.h"
#include "host/ui/mensagens_som.h"
#include "production/estacao/estado.h"

#include <QCoreApplication>

namespace zeran {

namespace {
QString tr(const char* texto)
{
    return QCoreApplication::translate("zeran::Avisos", texto);
}
} // namespace

void Avisos::preparar()
{
    // An unset hook is skipped, and the message is still shown.
    if (antesDeMostrar)
        antesDeMostrar();
}

void Avisos::mensagemLinha(const QString& texto, int tamanhoFonte)
{
    preparar();
    MostraMensagemLinhas(texto, tamanhoFonte);
}

void Avisos::recusar(const QString& texto, int tamanhoFonte)
{
    // Set before the line appears, so the refusal counts even if showing it fails.
    m_estado.v_erro = true;
    mensagemLinha(texto, tamanhoFonte);
}

void Avisos::mensagemPainel(const QString& texto, int tamanhoFonte)
{
    preparar();
    MostraMensagemPainel(texto, tamanhoFonte);
}

void Avisos::marcarErroLeitura()
{
    Estado& e = m_estado;
    // A USB reader error needs all three: CheckBox2 checked, a reader input mode and TipoLeitor
    // "L".
    if (e.tela.CheckBox2.marcado && modoLeitor(e.formaEntrada()) &&
        e.balancas.parametroPeriferico.TipoLeitor == QLatin1String("L"))
        e.leitura.erroUSB = true;
    if (e.leitura.lendo_gancheira)
        e.leitura.erroEtqGancheira = true;
}

void Avisos::erro(const QString& texto)
{
    preparar();
    ask({PromptKind::Error, tr("Erro"), texto, QMessageBox::Ok, QMessageBox::Ok, nullptr});
}

void Avisos::informacao(const QString& texto)
{
    preparar();
    inform(tr("Informação"), texto);
}

void Avisos::atencao(const QString& texto)
{
    preparar();
    warn(tr("Atenção"), texto);
}

void Avisos::naoDisponivel(const QString& comando)
{
    preparar();
    zeran::naoDisponivel(nullptr, comando);
}

void Avisos::TocarSom(int Tipo)
{
    // Any nonzero Tipo plays the error sound: 1 and 27 alike; only 0 plays the OK one.
    if (Tipo != 0)
        SomErro();
    else
        SomOk();
}

} // namespace zeran
