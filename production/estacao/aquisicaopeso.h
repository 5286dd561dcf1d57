#pragma once
// How a scale's messages become the weight on the panel and the weight a confirmation records:
// the fixed routine of the three known indicator brands and the generic parser, the arming rule
// (two equal stable readings after the load was taken off), the automatic confirmation, the
// polled scale's request and answer, the switch b_Liga and manual weighing.
//
// Messages are not always read on arrival. While a prompt is over the station or a confirmation
// runs they are held, and only the newest is read once that is over: a load placed and removed
// meanwhile is never taken from old frames. The generic routine reads each message TempoEspera
// after it arrived, in order, from a timer. A lost scale disarms the station and says so on the
// weight panel until its messages flow again.

#include "production/estacao/dispositivosestacao.h"
#include "production/estacao/nucleo.h"
#include "production/estacao/pesotaras.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <deque>
#include <functional>
#include <optional>

namespace zeran {

class AquisicaoPeso : public QObject
{
    Q_OBJECT
public:
    AquisicaoPeso(Nucleo& nucleo, DispositivosEstacao& dispositivos, PesoTaras& pesoTaras,
                  QObject* parent = nullptr);

    // A framed serial message, and the text (or framed text) read from the scale's socket.
    void ComDataPacketBalancaPacket(const QString& Str);
    void ssClientBalancaRead(const QString& texto);
    // The scale's socket or port went away (the devices retry on their own).
    void ssClientBalancaError();
    // The lost scale answers again; and another scale was chosen.
    void balancaReconectada();
    void balancaTrocada();

    void LeituraFixa(const QString& Str);
    void LeituraGenerica(const QString& vString);
    static bool TestaReal(const QString& Linha);
    // The content of the last complete frame between inicio and fim in texto; empty when none.
    static QString extrairEntreDelimitadores(QChar inicio, QChar fim, const QString& texto);

    // The first step of every confirmation. With a polled scale and a command as sender, asks the
    // scale for a weight (open weighing) or refuses (closed one); false: the confirmation ends
    // here. With the framer as sender, the answer is in: true.
    bool portaoPrix(bool peloPacote);

    void b_LigaOn();
    void b_LigaOff();
    // b_Liga set by code or by the operator: its effects run when its state changes.
    void ligar(bool ligado);

    void ChkPesagemManualClick();
    void Edit2Exit();
    void nEdtQtdManualExit();
    void CheckBox2Click();

    // contador := 0, nPeso1 := 1, nPeso2 := 2, nPeso3 := 3.
    void reiniciarEstabilidade();

    // A confirmation starts (any sender): an automatic one still waiting to start is dropped.
    void confirmacaoIniciada();

    // Messages held while a prompt was open or a confirmation ran: the newest is read now.
    void liberarRetidas();

    // Milliseconds of a monotonic clock; tests replace it to check the delay line.
    std::function<qint64()> relogio;
    qint64 relogioMs() const;

    // The brand settings of the fixed routine, from the list's scale parameters.
    struct ParametrosFixos
    {
        QString balanca;
        QString inicio;
        QString fim;
        int posicoesEstab = 0;
        int posicoesPeso = 0;
        int tamanhoString = 0;
        QString caracterEstab;
        double divisor = 1;
    };

signals:
    // The state changed outside a handler the window forwarded: render.
    void alterado();

private:
    struct Mensagem
    {
        QString texto;
        qint64 chegada = 0;
    };
    void chegou(const QString& texto);
    bool reter() const;
    void entregar(const Mensagem& m);
    void ler(const Mensagem& m);
    void programarFila();
    void processarFila();
    qint64 agora() const;
    // resposta: the answer to a polled scale's request, read as an open weighing's.
    void LeituraFixa(const QString& Str, bool resposta);
    void LeituraGenerica(const QString& vString, bool resposta);
    double ultimoPeso() const;
    void agendarConfirmacao(bool peloPacote);
    void dispararConfirmacao();
    void pesoTomado();
    bool leituraFechada() const; // readings handled as a closed weighing's
    bool pesagemAberta() const;  // F1's caption is "F1-E&ncerrar"
    void habilitarConfirmaSemPeso();

    Nucleo& n;
    DispositivosEstacao& m_dispositivos;
    PesoTaras& m_pesoTaras;
    std::deque<Mensagem> m_fila; // waiting for their TempoEspera
    std::optional<Mensagem> m_retida;
    QTimer m_timerFila;
    QElapsedTimer m_relogio;
    bool m_confirmacaoAgendada = false;
    bool m_agendadaPeloPacote = false;
    bool m_agendadaCancelada = false;
    bool m_erroMostrado = false;
    quint64 m_leitura = 0;  // readings handled so far
    qint64 m_leituraEm = 0; // when the last one was
    // The fixed routine's brand settings, read once from the list's scale parameters.
    std::optional<ParametrosFixos> m_fixos;
};

} // namespace zeran
