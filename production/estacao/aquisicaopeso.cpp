#include "production/estacao/aquisicaopeso.h"

#include "devices/rotinas.h"
#include "production/estacao/regras.h"

#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace zeran {

AquisicaoPeso::AquisicaoPeso(Nucleo& nucleo, DispositivosEstacao& dispositivos,
                             PesoTaras& pesoTaras, QObject* parent)
    : QObject(parent)
    , n(nucleo)
    , m_dispositivos(dispositivos)
    , m_pesoTaras(pesoTaras)
{}

void AquisicaoPeso::ComDataPacketBalancaPacket(const QString&) {}
void AquisicaoPeso::ssClientBalancaRead(const QString&) {}
void AquisicaoPeso::ssClientBalancaError() {}
void AquisicaoPeso::LeituraFixa(const QString&) {}
void AquisicaoPeso::LeituraGenerica(const QString&) {}
bool AquisicaoPeso::TestaReal(const QString&)
{
    return false;
}
QString AquisicaoPeso::extrairEntreDelimitadores(QChar, QChar, const QString&)
{
    return {};
}
bool AquisicaoPeso::portaoPrix(bool)
{
    return true;
}
void AquisicaoPeso::Edit2Exit() {}
void AquisicaoPeso::nEdtQtdManualExit() {}
void AquisicaoPeso::liberarRetidas() {}

void AquisicaoPeso::reiniciarEstabilidade()
{
    EstadoPeso& p = n.estado.peso;
    p.contador = 0;
    p.nPeso1 = 1;
    p.nPeso2 = 2;
    p.nPeso3 = 3;
}

void AquisicaoPeso::habilitarConfirmaSemPeso()
{
    n.estado.tela.B_Confirma.habilitar(n.estado.tela.ChkPesagemManual.marcado ||
                                       n.estado.balancas.prix());
}

void AquisicaoPeso::b_LigaOn()
{
    const QString arquivo = n.estado.ordem.arquivo_balanca.trimmed();
    if (!arquivo.isEmpty()) {
        reiniciarEstabilidade();
        // An administrator's setting: the file is removed, never what a link points to, and
        // never a folder or a device. A failure is for the log, not for the operator at every F1.
        const QFileInfo info(arquivo);
        if (info.isSymLink() || info.isFile()) {
            const QByteArray caminho = QFile::encodeName(arquivo);
            if (::unlink(caminho.constData()) != 0)
                qCWarning(lcDevices)
                    << "could not remove the scale file" << arquivo << ":" << std::strerror(errno);
        } else if (info.exists()) {
            qCWarning(lcDevices) << "the scale file is not a plain file; left alone:" << arquivo;
        }
    }
    n.estado.tela.focar("Edit2");
    habilitarConfirmaSemPeso();
}

void AquisicaoPeso::b_LigaOff()
{
    Estado& e = n.estado;
    const double tara = m_pesoTaras.taraTotal();
    e.tela.Edit2.valor = -tara;
    e.peso.bruto = 0;
    e.tela.Label8.definirTexto(formatoPeso(0));
    e.tela.Label22.definirTexto(formatoPeso(-tara));
    e.tela.Label22.corFonte = Qt::red;
    habilitarConfirmaSemPeso();
    e.modo.Nova_Pesagem = false;
}

void AquisicaoPeso::ligar(bool ligado)
{
    Exibicao& liga = n.estado.tela.b_Liga;
    if (liga.marcado == ligado)
        return;
    liga.marcado = ligado;
    if (ligado)
        b_LigaOn();
    else
        b_LigaOff();
}

void AquisicaoPeso::ChkPesagemManualClick()
{
    Estado& e = n.estado;
    Tela& t = e.tela;
    if (t.ChkPesagemManual.marcado) {
        t.Edit2.somenteLeitura = false;
        t.B_Confirma.habilitar(true);
        b_LigaOff();
        t.Panel9.mostrar(false);
        ligar(false);
        e.modo.Pesando = false;
    } else {
        t.Edit2.somenteLeitura = true;
        ligar(true);
        t.B_Confirma.habilitar(false);
        b_LigaOn();
        t.Panel9.mostrar(true);
        e.modo.Pesando = true;
    }
}

void AquisicaoPeso::CheckBox2Click()
{
    Exibicao& edit6 = n.estado.tela.Edit6;
    if (n.estado.tela.CheckBox2.marcado) {
        edit6.habilitar(true);
        n.estado.tela.focar("Edit6");
    } else if (edit6.habilitado) {
        edit6.definirTexto(QString());
        edit6.habilitar(false);
    }
}

} // namespace zeran
