#pragma once
// The weighing confirmation (B_ConfirmaClick): F5 and B_Confirma, the automatic confirmation, a
// manual weight or quantity left, the polled scale's answer, and the label flows. It checks what
// lies on the scale, splits the weight over the pieces of a hook and records each piece, with
// what it consumes and the labels it prints, in one transaction.
//
// The checks run outside any transaction. The writing opens one (a savepoint inside a hook or
// pallet batch, whose transaction it is), claims what it consumes, records the pieces, renders
// the labels and ends before any message shows: no person and no printer is ever waited on with
// a transaction or its locks open. A lost connection rolls everything back; the station says so
// and the next confirmation comes back on a new session.

#include "production/estacao/aquisicaopeso.h"
#include "production/estacao/etiquetaspesagem.h"
#include "production/estacao/mercadodestino.h"
#include "production/estacao/nucleo.h"
#include "production/estacao/registropesagem.h"
#include "production/estacao/reservaconsumo.h"
#include "production/estacao/totais.h"
#include "production/estacao/validacaoproduto.h"

#include <QList>
#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>

namespace zeran {

namespace confirmacao::sql {
extern const char* const Q_SituacaoTabelaPcp;
extern const char* const Q_Lote;
extern const char* const Q_Produto;
extern const char* const Q_Tara;
extern const char* const Q_RegistroQuarteio;
extern const char* const Q_QuarteioCaixa;
extern const char* const Q_QuarteioExpedido;
extern const char* const Q_VerificaQuarteioAutomatico;
extern const char* const Q_ParametroRendimento;
extern const char* const Q_Familia;
extern const char* const Q_CaixaExpedida;
extern const char* const Q_PesagemCapote;
extern const char* const ProximaPesagem;
extern const char* const ProximoQuarteio;
extern const char* const ProximoLoteEntrada;
} // namespace confirmacao::sql

namespace confirmacao {
// Piece weights in grams: the weight over the pieces, rounded half to even, the last piece
// taking the rest. 10.000 kg on 3 pieces: 3333, 3333, 3334.
QList<qint64> pesosDasPecas(double pesoKg, int pecas);
// The product's limits in grams from its average gross weight and the percentages.
qint64 minimoGramas(double pesoBruto, double limiteMinimo);
qint64 maximoGramas(double pesoBruto, double limiteMaximo);
} // namespace confirmacao

class ConfirmacaoPesagem : public QObject
{
    Q_OBJECT
public:
    ConfirmacaoPesagem(Nucleo& nucleo, Totais& totais, AquisicaoPeso& aquisicao,
                       ValidacaoProduto& produto, MercadoDestino& mercado);
    ConfirmacaoPesagem(const ConfirmacaoPesagem&) = delete;
    ConfirmacaoPesagem& operator=(const ConfirmacaoPesagem&) = delete;

    // peloPacote: the polled scale's framer is the sender.
    void B_ConfirmaClick(bool peloPacote);

    // The labels a recording prints (nothing until they are set).
    void setEtiquetas(EtiquetasPesagem* etiquetas) { m_etiquetas = etiquetas; }

    // How old the stable reading of a recorded weight may be (the station setting
    // "leitura_recente_ms", 3000 ms by default).
    qint64 limiteLeituraMs = 3000;
    static qint64 lerLimiteLeituraMs();

    // Flows built elsewhere, reached from the checks: a grouped lot and a hanging-rail pallet
    // being weighed, and the re-validation of a box read.
    std::function<void(const QString& codBarra, double peso)> gravarPesagemAgrupadaPorLote;
    std::function<void(const QString& codBarra, double peso)> pesarPalletTendal;
    std::function<void()> validarEtiqueta;

    // A polled scale's pause of the closing or the end is dropped (the weighing closed, the
    // mode changed, a new request).
    void cancelarPausaPrix();

    // The weighing ids the last writing drew (for a commit whose outcome was lost).
    const QList<qlonglong>& idsGravados() const { return m_ids; }

signals:
    // The state changed outside a forwarded handler (the polled scale's pause): render.
    void alterado();

private:
    // What the checks leave for the writing.
    struct Pesagem
    {
        double peso = 0; // kg, taken once the checks passed
        int pecas = 1;
        QList<qint64> gramas;
        qlonglong sequencialProduto = 0;
        QSqlRecord produto;
        qlonglong idPesagem = 0;
    };
    // A refusal met while writing, shown once the writing is over.
    struct RecusaEscrita
    {
        MensagemAdiada mensagem;
        bool pesagem = false;  // a weighing message (logged when cancelled)
        QString log;           // what its cancelling logs
        bool desfazer = false; // roll back the pieces already written
        const char* foco = nullptr;
        bool fecharPesagem = false;
        bool limparEdit6 = false;
        bool erroAposMensagem = false; // the error box follows (the whole writing undone)
    };

    bool verificacoes();
    bool pecasRestantes(int pecas);
    bool loteValido(const QVariant& especie);
    bool limites(Pesagem& p);
    void escrever(Pesagem& p);
    std::optional<RecusaEscrita> gravarPecas(Pesagem& p);
    std::optional<RecusaEscrita> gravarPeca(Pesagem& p, int i, const QDateTime& servidor,
                                            bool& compostoConsumido);
    ReservaConsumo reserva();
    bool quarteioAutomatico();
    // The box of the carcass piece's live quarter still in stock (by its box number when the
    // piece type is unknown); none when there is no such quarter.
    std::optional<qlonglong>
    caixaDoQuarteio(qlonglong registro, int banda,
                    const QString& numeroCaixa); // the product's, read once per confirmation
    void mostrarRecusaEscrita(const RecusaEscrita& r);
    void falhaNaEscrita(const QString& texto);
    void fechamento();
    void caudaSucesso(bool gravou);
    void fim();
    void pausaPrix(bool pesando);
    bool leituraRecente() const;

    // The refusal's flags, sound and message.
    void recusar(const QString& texto, int fonte);
    void recusarPainel(const QString& texto, int fonte = 20);
    void mensagemPesagem(const QString& texto, int fonte);
    void marcarRecusa();

    Nucleo& n;
    Totais& m_totais;
    AquisicaoPeso& m_aquisicao;
    ValidacaoProduto& m_produto;
    MercadoDestino& m_mercado;
    RegistroPesagem m_registro{n};
    EtiquetasPesagem* m_etiquetas = nullptr;
    EtiquetasPesagem m_semEtiquetas;
    QTimer m_pausa;
    bool m_pausaPesando = false;
    QList<qlonglong> m_ids;
    std::optional<QSqlRecord> m_quarteioAutomatico; // per confirmation
};

} // namespace zeran
