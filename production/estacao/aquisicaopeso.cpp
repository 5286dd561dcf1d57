#include "production/estacao/aquisicaopeso.h"

#include "devices/rotinas.h"
#include "host/core/dialogs.h"
#include "host/core/guard.h"
#include "production/estacao/regras.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <unistd.h>

namespace zeran {

AquisicaoPeso::AquisicaoPeso(Nucleo& nucleo, DispositivosEstacao& dispositivos,
                             PesoTaras& pesoTaras, QObject* parent)
    : QObject(parent)
    , n(nucleo)
    , m_dispositivos(dispositivos)
    , m_pesoTaras(pesoTaras)
{
    m_relogio.start();
    // The lost-scale indication is this concern's: shown only while a scale is lost. Left at the
    // state's default it would count as shown (an empty label on the weight panel) from the
    // opening on, with the scale answering.
    n.estado.tela.lblSemComunicacao.mostrar(false);
    m_timerFila.setSingleShot(true);
    connectGuarded(&m_timerFila, &QTimer::timeout, this, [this] { processarFila(); });
}

namespace {

const QColor corEstavel(0x7C, 0xFC, 0x00);
const QColor corInstavel(0xFF, 0xD7, 0x00);
const QColor corInvalido(0xFF, 0x40, 0x40);
const QColor corSemComunicacao(0x90, 0x90, 0x90);

QString caracterDe(const QVariant& codigo)
{
    const int c = codigo.toInt();
    return c > 0 && c < 256 ? QString(QChar(c)) : QString();
}

AquisicaoPeso::ParametrosFixos parametrosFixos(const ContextoEstacao& c)
{
    const QSqlRecord& r = c.parametroBalanca;
    AquisicaoPeso::ParametrosFixos p;
    p.balanca = r.value(QStringLiteral("balanca")).toString().trimmed().toUpper();
    p.inicio = caracterDe(r.value(QStringLiteral("inicio_string")));
    p.fim = caracterDe(r.value(QStringLiteral("fim_string")));
    p.posicoesEstab = r.value(QStringLiteral("posicoes_estab")).toInt();
    p.posicoesPeso = r.value(QStringLiteral("posicoes_peso")).toInt();
    p.tamanhoString = r.value(QStringLiteral("tamanho_string")).toInt();
    p.caracterEstab = r.value(QStringLiteral("caracter_estab")).toString();
    p.divisor = std::pow(10.0, c.numero_decimais);
    return p;
}

// 1-based like the routine's positions; a null character past either end.
QChar em(const QString& texto, int posicao)
{
    return posicao >= 1 && posicao <= texto.size() ? texto[posicao - 1] : QChar();
}

} // namespace

// ------------------------------------------------------------------------------ arrival

void AquisicaoPeso::ComDataPacketBalancaPacket(const QString& Str)
{
    chegou(Str);
}

void AquisicaoPeso::ssClientBalancaRead(const QString& texto)
{
    // A polled scale on the network answers like one on a serial line.
    chegou(texto);
}

void AquisicaoPeso::ssClientBalancaError()
{
    Estado& e = n.estado;
    m_fila.clear();
    m_retida.reset();
    m_timerFila.stop();
    e.peso.semComunicacao = true;
    e.peso.pedidoPrix = false;
    // Nothing of the last frame may be taken: the load may be gone by the time the scale is back.
    e.modo.Nova_Pesagem = false;
    e.peso.bruto = 0;
    e.tela.lblSemComunicacao.definirFonte(
        QT_TRANSLATE_NOOP("zeran::Tela", "Sem comunicação com a balança"));
    e.tela.lblSemComunicacao.mostrar(true);
    for (Exibicao* x : {&e.tela.Label8, &e.tela.Label22}) {
        x->definirTexto(QStringLiteral("-----"));
        x->corFonte = corSemComunicacao;
    }
    habilitarConfirmaSemPeso();
    emit alterado();
}

void AquisicaoPeso::balancaReconectada()
{
    Estado& e = n.estado;
    if (!e.peso.semComunicacao)
        return;
    // The panel shows weights again and the arming rules resume (the station stays disarmed
    // until the load is taken off).
    e.peso.semComunicacao = false;
    e.tela.lblSemComunicacao.mostrar(false);
    e.tela.Label8.definirTexto(formatoPeso(0));
    e.tela.Label8.corFonte = QColor();
    m_pesoTaras.exibirTaraTotal();
    e.tela.Label22.corFonte = corInvalido;
    emit alterado();
}

void AquisicaoPeso::balancaTrocada()
{
    Estado& e = n.estado;
    // Nothing the scale left behind is read with the next one's parser.
    m_fila.clear();
    m_retida.reset();
    m_timerFila.stop();
    // A request left unanswered closed the readings (Pesando): the weighing is as F1 shows it.
    if (e.peso.pedidoPrix) {
        e.peso.pedidoPrix = false;
        e.modo.Pesando = pesagemAberta();
    }
}

qint64 AquisicaoPeso::relogioMs() const
{
    return agora();
}

qint64 AquisicaoPeso::agora() const
{
    return relogio ? relogio() : m_relogio.elapsed();
}

void AquisicaoPeso::chegou(const QString& texto)
{
    Estado& e = n.estado;
    if (e.peso.semComunicacao)
        balancaReconectada();
    Mensagem m{texto, agora()};
    const bool generica = e.balancas.parametroPeriferico.TipoRotinaBalanca == QLatin1String("G");
    const int espera = generica ? e.balancas.parametroPeriferico.TempoEspera : 0;
    if (espera > 0 || !m_fila.empty()) {
        m_fila.push_back(std::move(m));
        programarFila();
        return;
    }
    entregar(m);
}

void AquisicaoPeso::programarFila()
{
    if (m_fila.empty()) {
        m_timerFila.stop();
        return;
    }
    const int espera = std::max(0, n.estado.balancas.parametroPeriferico.TempoEspera);
    const qint64 resta = m_fila.front().chegada + espera - agora();
    m_timerFila.start(int(std::clamp<qint64>(resta, 0, espera)));
}

void AquisicaoPeso::processarFila()
{
    const int espera = std::max(0, n.estado.balancas.parametroPeriferico.TempoEspera);
    const qint64 t = agora();
    while (!m_fila.empty() && m_fila.front().chegada + espera <= t) {
        Mensagem m = std::move(m_fila.front());
        m_fila.pop_front();
        entregar(m);
    }
    programarFila();
}

bool AquisicaoPeso::reter() const
{
    return promptOpen() || n.estado.modo.confirmando || m_confirmacaoAgendada;
}

void AquisicaoPeso::entregar(const Mensagem& m)
{
    // Over a prompt or a running confirmation only the newest message is kept: the load on the
    // scale when it is over is the one that counts.
    if (reter()) {
        m_retida = m;
        return;
    }
    ler(m);
}

void AquisicaoPeso::liberarRetidas()
{
    if (m_confirmacaoAgendada) {
        dispararConfirmacao();
        if (m_confirmacaoAgendada)
            return;
    }
    if (!m_retida || reter())
        return;
    const Mensagem m = *m_retida;
    m_retida.reset();
    ler(m);
}

void AquisicaoPeso::ler(const Mensagem& m)
{
    Estado& e = n.estado;
    // The reading a weight taken now comes from, dated by its arrival: a frame held while a
    // message was open is as old as it is, not as fresh as the moment it is read.
    ++m_leitura;
    m_leituraEm = m.chegada;
    const bool prix = e.balancas.prix();
    const bool resposta = prix && e.peso.pedidoPrix;
    // The answer alone says what lies on the scale: an unusable one leaves nothing to record.
    if (resposta)
        e.peso.Peso_Gravar = 0;
    if (e.balancas.parametroPeriferico.TipoRotinaBalanca == QLatin1String("G"))
        LeituraGenerica(m.texto, resposta);
    else
        LeituraFixa(m.texto, resposta);
    if (resposta)
        e.peso.pedidoPrix = false;
    // Every message of a polled scale runs the confirmation, once this one's handler is over.
    if (prix)
        agendarConfirmacao(true);
    emit alterado();
}

// ------------------------------------------------------------------------------ fixed routine

void AquisicaoPeso::LeituraFixa(const QString& Str)
{
    LeituraFixa(Str, false);
}

void AquisicaoPeso::LeituraFixa(const QString& Str, bool resposta)
{
    Estado& e = n.estado;
    if (!resposta && leituraFechada())
        return;
    if (!m_fixos)
        m_fixos = parametrosFixos(n.contexto);
    const ParametrosFixos& p = *m_fixos;
    const bool digitron = p.balanca == QLatin1String("DIGITRON");
    e.peso.Linha = Str;
    const QString& mensagem = Str;
    const int ini = p.inicio.isEmpty() ? 0 : int(mensagem.indexOf(p.inicio)) + 1;
    const int fim = p.fim.isEmpty() ? 0 : int(mensagem.indexOf(p.fim)) + 1;
    const bool tomada = ini < fim && (ini > 0 ? em(mensagem, ini) == p.inicio.at(0) : digitron);
    if (!tomada) {
        e.peso.Linha.clear();
        return;
    }

    QChar estab;
    QString textoPeso;
    if (p.balanca == QLatin1String("TOLEDO")) {
        estab = em(mensagem, ini + 2);
        e.peso.Linha = mensagem.mid(ini + 3, std::max(0, fim - ini - 2));
        textoPeso = e.peso.Linha.left(6);
    } else if (p.balanca == QLatin1String("LIDER")) {
        e.peso.Linha = extrairEntreDelimitadores(p.inicio.at(0), p.fim.at(0), mensagem);
        if (e.peso.Linha.isEmpty()) {
            e.peso.Linha.clear();
            return;
        }
        estab = e.peso.Linha.back();
        textoPeso = e.peso.Linha.left(e.peso.Linha.indexOf(estab));
        textoPeso.replace(u',', u'.');
        textoPeso = textoPeso.trimmed();
    } else if (digitron) {
        estab = em(mensagem, p.posicoesEstab);
        e.peso.Linha = mensagem.mid(std::max(0, ini - 1), std::max(0, fim - 1));
        // The start character may be absent, so the end of a frame cut in two would pass for a
        // frame: one that cannot hold the weight field at its place is no reading.
        if (e.peso.Linha.size() < std::max(p.posicoesEstab, p.posicoesPeso + p.tamanhoString - 1)) {
            e.peso.Linha.clear();
            return;
        }
        const QString campo =
            e.peso.Linha.mid(std::max(0, p.posicoesPeso - 1), std::max(0, p.tamanhoString))
                .trimmed();
        for (const QChar c : campo)
            if (c.isDigit())
                textoPeso.append(c);
        // A minus sign in the field is a negative reading: never a weight to take.
        if (!textoPeso.isEmpty() && campo.contains(u'-'))
            textoPeso.prepend(u'-');
    } else {
        e.peso.Linha.clear();
        return;
    }

    double valor = 0;
    if (!TestaReal(textoPeso) || !converterNumeroBalanca(textoPeso, valor)) {
        e.peso.Linha.clear();
        return;
    }
    const double q = valor / p.divisor;
    const bool estavel = !p.caracterEstab.isEmpty() && estab == p.caracterEstab.at(0);
    e.peso.bruto = q;
    e.tela.Label8.definirTexto(formatoPeso(q));
    e.tela.Label22.definirTexto(formatoPeso(q - m_pesoTaras.taraTotal()));
    e.tela.Label22.corFonte = q < e.produto.PesoMinimoBalanca ? corInvalido
                              : !estavel                      ? corInstavel
                                                              : corEstavel;
    if (!estavel) {
        habilitarConfirmaSemPeso();
        reiniciarEstabilidade();
        e.modo.Nova_Pesagem = true;
        e.peso.automaticaIniciada = false;
        e.peso.Linha.clear();
        return;
    }
    if (q < 1) {
        reiniciarEstabilidade();
        e.modo.Nova_Pesagem = true;
        e.peso.automaticaIniciada = false;
        habilitarConfirmaSemPeso();
    }
    if (q > 0) {
        e.peso.Peso_Gravar = q - std::abs(e.peso.taraExibida);
        ++e.peso.contador;
        if (e.peso.contador == 1) {
            e.peso.nPeso1 = q;
        } else if (e.peso.contador == 2) {
            e.peso.nPeso2 = q;
            e.peso.contador = 0;
        }
    }
    if (e.modo.Nova_Pesagem && e.peso.Peso_Gravar > 0 && e.peso.nPeso1 > 0 &&
        e.peso.nPeso1 == e.peso.nPeso2)
        pesoTomado();
    else
        habilitarConfirmaSemPeso();
    e.peso.Linha.clear();
}

// ---------------------------------------------------------------------------- generic routine

void AquisicaoPeso::LeituraGenerica(const QString& vString)
{
    LeituraGenerica(vString, false);
}

void AquisicaoPeso::LeituraGenerica(const QString& vString, bool resposta)
{
    Estado& e = n.estado;
    try {
        TBalanca& balanca = m_dispositivos.objBalanca;
        // A message too short to hold the weight field is a frame cut in two (a socket without
        // start and stop characters): read as it is, its first part would be a light load that
        // re-arms the station under the load still on the scale.
        if (balanca.ProtocoloCapturaPeso != 2 && balanca.FormaEnvioPeso != 1) {
            QString semQuebras = vString;
            semQuebras.remove(u'\r').remove(u'\n');
            if (semQuebras.size() < balanca.PosicaoInicioPeso + balanca.TamanhoPeso - 1)
                return;
        }
        balanca.processarString(vString);
        // A message the parser could not use changes nothing.
        if (!balanca.StringProcessada)
            return;
        const double bruto = balanca.Peso();
        const bool estavel = balanca.PesoEstavel() || resposta;
        m_erroMostrado = false;

        if (!resposta && leituraFechada()) {
            const Tela& t = e.tela;
            const double liquido =
                bruto - (t.NumEdit1.valor.toDouble() + t.edtTaraGancheira.valor.toDouble() +
                         t.edtTaraBalancim.valor.toDouble());
            if (liquido <= e.produto.PesoMinimoBalanca) {
                e.peso.automaticaIniciada = false;
                if (!e.modo.Nova_Pesagem)
                    e.modo.Nova_Pesagem = true;
            }
            return;
        }

        e.peso.bruto = bruto;
        e.tela.Label8.definirTexto(formatoPeso(bruto));
        if (estavel) {
            const double liquido = bruto - std::abs(e.peso.taraExibida);
            e.tela.Label22.definirTexto(formatoPeso(liquido));
            e.tela.Label22.corFonte = liquido < 0 ? corInvalido : corEstavel;
            if (bruto <= 0)
                return;
            e.peso.Peso_Gravar = liquido;
            if (e.peso.v_validar_nova_pesagem) {
                e.modo.Nova_Pesagem = std::round(liquido * 100) != std::round(ultimoPeso() * 100);
                e.peso.v_validar_nova_pesagem = false;
            }
            if (e.modo.Nova_Pesagem && liquido > 0 &&
                (e.ordem.versaoControleEstoque != 2 || e.tela.pnlMensagem.visivel))
                pesoTomado();
            else
                habilitarConfirmaSemPeso();
        } else {
            const double liquido = bruto - m_pesoTaras.taraTotal();
            e.tela.Label22.definirTexto(formatoPeso(liquido));
            e.tela.Label22.corFonte =
                bruto >= e.produto.PesoMinimoBalanca ? corInstavel : corInvalido;
            if (liquido <= 1 || liquido <= e.produto.PesoMinimoBalanca) {
                e.peso.automaticaIniciada = false;
                if (!e.modo.Nova_Pesagem)
                    e.modo.Nova_Pesagem = true;
            }
            habilitarConfirmaSemPeso();
        }
    } catch (const std::exception& erro) {
        e.modo.Nova_Pesagem = false;
        // Once, not at every frame: again only after a good reading came in between.
        if (!m_erroMostrado) {
            m_erroMostrado = true;
            n.avisos.erro(QCoreApplication::translate("zeran::AquisicaoPeso",
                                                      "Erro na Rotina de Pesagem Genérica. Erro:") +
                          QLatin1Char(' ') + QString::fromUtf8(erro.what()));
        }
    }
}

double AquisicaoPeso::ultimoPeso() const
{
    // The newest recorded weighing: Q_Principal is read newest first.
    const QList<QSqlRecord>& principal = n.estado.consultas.Q_Principal;
    return principal.isEmpty() ? 0
                               : principal.constFirst().value(QStringLiteral("peso")).toDouble();
}

bool AquisicaoPeso::TestaReal(const QString& Linha)
{
    double valor = 0;
    return converterNumeroBalanca(Linha, valor);
}

QString AquisicaoPeso::extrairEntreDelimitadores(QChar inicio, QChar fim, const QString& texto)
{
    const qsizetype f = texto.lastIndexOf(fim);
    if (f <= 0)
        return {};
    const qsizetype i = texto.lastIndexOf(inicio, f - 1);
    if (i < 0)
        return {};
    return texto.mid(i + 1, f - i - 1);
}

// ---------------------------------------------------------------------------- taking a weight

bool AquisicaoPeso::leituraFechada() const
{
    return !n.estado.modo.Pesando || n.estado.modo.fechadaPorTecla;
}

bool AquisicaoPeso::pesagemAberta() const
{
    const Exibicao& f1 = n.estado.tela.SpeedButton10;
    return f1.temTexto && f1.texto == QLatin1String("F1-E&ncerrar");
}

void AquisicaoPeso::pesoTomado()
{
    Estado& e = n.estado;
    Tela& t = e.tela;
    e.peso.leituraPeso = m_leitura;
    e.peso.chegadaLeituraPeso = m_leituraEm;
    t.Edit2.valor = e.peso.Peso_Gravar;
    t.B_Confirma.habilitar(true);
    if (t.CheckBox1.visivel && t.CheckBox1.marcado) {
        // Not inside the port's event: the confirmation starts once this message is read. This
        // load is not confirmed again by itself until the load is taken off; the arming itself
        // is the confirmation's to end.
        if (!e.peso.automaticaIniciada) {
            e.peso.automaticaIniciada = true;
            agendarConfirmacao(false);
        }
    } else if (modoLeitor(e.formaEntrada()) && t.CheckBox2.marcado &&
               e.balancas.parametroPeriferico.TipoLeitor == QLatin1String("L")) {
        e.leitura.leitor_usb = true;
    }
    t.CheckBox2.marcado = e.leitura.leitor_usb;
    CheckBox2Click();
}

void AquisicaoPeso::agendarConfirmacao(bool peloPacote)
{
    if (m_confirmacaoAgendada)
        return;
    m_confirmacaoAgendada = true;
    m_agendadaPeloPacote = peloPacote;
    m_agendadaCancelada = false;
    QTimer::singleShot(0, this, [this] { guarded([this] { dispararConfirmacao(); }); });
}

void AquisicaoPeso::dispararConfirmacao()
{
    if (!m_confirmacaoAgendada)
        return;
    // Never over a prompt or inside another confirmation: it waits for them to end (the prompts'
    // closing and the confirmation's end read what was held, and start it).
    if (promptOpen() || n.estado.modo.confirmando)
        return;
    m_confirmacaoAgendada = false;
    // F5 came first and confirmed this load already.
    if (m_agendadaCancelada) {
        m_agendadaCancelada = false;
        liberarRetidas();
        return;
    }
    Cliques::chamar(m_agendadaPeloPacote ? n.cliques.B_ConfirmaClickBalanca
                                         : n.cliques.B_ConfirmaClick);
    emit alterado();
    liberarRetidas();
}

void AquisicaoPeso::confirmacaoIniciada()
{
    // The automatic confirmation of a load the operator confirms by hand does not follow it; a
    // polled scale's answer still runs its own.
    if (m_confirmacaoAgendada && !m_agendadaPeloPacote)
        m_agendadaCancelada = true;
}

// -------------------------------------------------------------------------------- polled scale

bool AquisicaoPeso::portaoPrix(bool peloPacote)
{
    Estado& e = n.estado;
    if (!e.balancas.prix())
        return true;
    if (peloPacote) {
        e.tela.lblAguardandoPesagem.mostrar(false);
        return true;
    }
    if (pesagemAberta()) {
        e.modo.Nova_Pesagem = true;
        e.modo.Pesando = false;
        e.peso.pedidoPrix = true;
        e.tela.lblAguardandoPesagem.mostrar(true);
        const char codigo = char(e.balancas.parametroPeriferico.ComandoLeituraPrix);
        if (m_dispositivos.balancaConectada())
            m_dispositivos.escreverBalanca(QByteArray(1, codigo));
        return false;
    }
    n.avisos.TocarSom(1);
    n.avisos.marcarErroLeitura();
    n.avisos.recusar(
        QCoreApplication::translate("zeran::AquisicaoPeso", "É Necessário abrir a pesagem! "), 27);
    return false;
}

// ------------------------------------------------------------------------------ manual weighing

void AquisicaoPeso::Edit2Exit()
{
    Estado& e = n.estado;
    Tela& t = e.tela;
    if (t.ChkPesagemManual.marcado && t.Edit2.valor.toDouble() > 0) {
        Cliques::chamar(n.cliques.B_ConfirmaClick);
        if (!e.modo.PermiteGravar)
            t.Edit2.valor = -e.peso.taraExibida;
        if (e.leitura.leitor_usb) {
            t.Edit6.habilitar(true);
            t.focar("Edit6");
        }
    }
    if (e.ordem.direito("pesagem_desossa_leitor") && t.ChkPesagemManual.marcado)
        ChkPesagemManualClick();
}

void AquisicaoPeso::nEdtQtdManualExit()
{
    const Tela& t = n.estado.tela;
    if (t.Edit2.valor.toDouble() > 0 && t.nEdtQtdManual.valor.toDouble() > 0)
        Cliques::chamar(n.cliques.B_ConfirmaClick);
}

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
        e.modo.fechadaPorTecla = false;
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
