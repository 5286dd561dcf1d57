/*
 * Wires the weighing station's concerns together. The constructor forwards each device signal to
 * the weight acquisition and turns the change signals of acquisition, confirmation and the label
 * reader into alterado, so the window re-renders. preencherCliques fills the handler table with
 * lambdas that route each screen action to the concern owning it. Every confirmation passes
 * through confirmar, which lets only one run at a time and reads the held messages after it ends.
 */
#include "production/estacao/estacaopesagem.h"

#include "host/core/dialogs.h"
#include "host/core/guard.h"

#include <QTimer>

namespace zeran {

EstacaoPesagem::EstacaoPesagem(const ContextoEstacao& c, QObject* parent)
    : QObject(parent)
    , contexto(c)
{
    // The window renders the current state before a message opens over it.
    avisos.antesDeMostrar = [this] { emit alterado(); };
    // Each device signal reaches the acquisition through connectGuarded; a lost scale lands in
    // ssClientBalancaError whether its socket dropped or its serial port failed.
    connectGuarded(&dispositivos, &DispositivosEstacao::pacoteBalanca, this,
                   [this](const QString& m) { aquisicao.ComDataPacketBalancaPacket(m); });
    connectGuarded(&dispositivos, &DispositivosEstacao::mensagemSocket, this,
                   [this](const QString& m) { aquisicao.ssClientBalancaRead(m); });
    connectGuarded(&dispositivos, &DispositivosEstacao::balancaPerdida, this,
                   [this] { aquisicao.ssClientBalancaError(); });
    connectGuarded(&dispositivos, &DispositivosEstacao::balancaReconectada, this,
                   [this] { aquisicao.balancaReconectada(); });
    connectGuarded(&dispositivos, &DispositivosEstacao::balancaEscolhida, this,
                   [this] { aquisicao.balancaTrocada(); });
    connect(&aquisicao, &AquisicaoPeso::alterado, this, &EstacaoPesagem::alterado);
    connect(&confirmacao, &ConfirmacaoPesagem::alterado, this, &EstacaoPesagem::alterado);
    connect(&dispositivos, &DispositivosEstacao::codigoLeitor, this, &EstacaoPesagem::alterado);
    // What came in while a message was up is read once the last one closed.
    // Once the handler that opened the prompt has unwound, not inside it.
    connectGuarded(&PromptEvents::instance(), &PromptEvents::allClosed, this, [this] {
        QTimer::singleShot(0, this, [this] { guarded([this] { aquisicao.liberarRetidas(); }); });
    });
    preencherCliques();
}

void EstacaoPesagem::confirmar(bool peloPacote)
{
    // One at a time; and a locked-down station takes none.
    if (estado.modo.confirmando || estado.modo.bloqueada)
        return;
    // Set before any work, so a frame or key that arrives while B_ConfirmaClick runs is turned
    // away by the check above instead of starting a second confirmation.
    estado.modo.confirmando = true;
    mercado.novaConfirmacao();
    aquisicao.confirmacaoIniciada();
    // Fim's destructor runs when B_ConfirmaClick returns and when an exception unwinds out of it,
    // so the flag cannot stay set and block every later confirmation.
    struct Fim
    {
        EstacaoPesagem* e;
        ~Fim()
        {
            e->estado.modo.confirmando = false;
            // After the handler has unwound: the held messages may start the next one.
            QTimer::singleShot(0, e, [e = e] { guarded([e] { e->aquisicao.liberarRetidas(); }); });
        }
    } fim{this};
    confirmacao.B_ConfirmaClick(peloPacote);
}

void EstacaoPesagem::preencherCliques()
{
    // Both entry points share confirmar: the button passes false, the scale's confirmation frame
    // passes true.
    cliques.B_ConfirmaClick = [this] { confirmar(false); };
    cliques.B_ConfirmaClickBalanca = [this] { confirmar(true); };
    cliques.SpeedButton10Click = [this] { modos.SpeedButton10Click(); };
    cliques.SpeedButton4Click = [this] { pesoTaras.SpeedButton4Click(false); };
    cliques.SpeedButton2Click = [this] { pesoTaras.SpeedButton2Click(false); };
    cliques.fecharPesagemExibida = [this] { modos.fecharPesagemExibida(); };
    // Forwards the switch's new state, so turning the scale on and off share one handler.
    cliques.ligarBalanca = [this](bool ligado) { aquisicao.ligar(ligado); };
    cliques.CheckBox2Click = [this] { aquisicao.CheckBox2Click(); };
    cliques.ChkPesagemManualClick = [this] { aquisicao.ChkPesagemManualClick(); };
    cliques.Edit3Exit = [this] { produtoLote.Edit3Exit(); };
    cliques.Edit4Exit = [this] { produtoLote.Edit4Exit(); };
    cliques.cxRadioGroup1Click = [this] { modos.cxRadioGroup1Click(); };
    cliques.cmbBalancaClick = [this] { dispositivos.cmbBalancaClick(); };
    cliques.cbGancheiraClick = [this] { pesoTaras.cbGancheiraClick(); };
    cliques.chkBalancimClick = [this] { pesoTaras.chkBalancimClick(); };
    cliques.habilitaPaineisTara = [this] { pesoTaras.habilitaPaineisTara(); };
    cliques.carregarUltimoRecipiente = [this] { pesoTaras.carregarUltimoRecipiente(); };
    cliques.setTaraRecipiente = [this] { pesoTaras.setTaraRecipiente(); };
    cliques.cancelarPausaPrix = [this] { confirmacao.cancelarPausaPrix(); };
}

} // namespace zeran
