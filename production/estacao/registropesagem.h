#pragma once
// GravaLog: the weighing messages dialog's cancel and release.
// The recording of one weighed piece (Q_PrincipalGrava): the confirmation, the grouped-lot weighing
// and the pallet batches, once per piece, inside the transaction they own.

#include "production/estacao/nucleo.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace zeran {

namespace registro::sql {

// One call of the recording routine, every argument named: a parameter missing from the call or
// unknown to the routine is an error, never a value in another column. Its parameters are the
// fields of PesagemGravar, spelled in upper case.
extern const char* const Q_PrincipalGrava;

// One row of ZERAN_PEC.PESAGEM_DESOSSA_LOG (ID_PESAGEM_DESOSSA, DATA, USERNAME, DESCRICAO,
// LIBERACAO, ID_ORDEM_PRODUCAO); its id is the next value of its sequence.
extern const char* const Q_GravaLog;

// The statement's clock (zeran.sysdate()), not the transaction's start.
extern const char* const Q_DataServidor;

} // namespace registro::sql

// Everything the recording routine takes for one piece. A field left unset is NULL; the writer
// builds a new record for every piece, so nothing of the previous piece is carried over.
struct PesagemGravar
{
    // ZERAN_PEC.PESAGEM_DESOSSA
    std::optional<int> NUMERO;
    std::optional<double> PESO; // also the quarter's and the new box's weight
    std::optional<qlonglong> ID_PESAGEM_DESOSSA;
    std::optional<qlonglong> ID_ORDEM_PRODUCAO;
    std::optional<qlonglong> ID_QUALIDADE_CARCACA;
    std::optional<qlonglong> ID_TIPIFICACAO_GADO;
    std::optional<qlonglong> ID_ESPECIE_GADO;
    std::optional<QString> USUARIO;
    std::optional<qlonglong> SEQUENCIAL_PRODUTO; // also the composite, quarter and box product
    std::optional<qlonglong> ID_PARAMETRO_LOTE;
    std::optional<QDateTime> DATA_MOVIMENTO;
    std::optional<qlonglong> ID_LOCAL_PRODUCAO;
    std::optional<QString> FORMA_ENTRADA; // NULL is stored as "B"
    // The box the weighing consumes; with INSERE_QUARTEIO, the new quarter's box.
    std::optional<qlonglong> ID_LOTE_ENTRADA;
    std::optional<qlonglong> ID_ENDERECO_ALMOXARIFADO;
    std::optional<qlonglong> ID_REGISTRO_ABATE;
    std::optional<QString> ETIQUETA_RASTREABILIDADE;
    std::optional<int> BANDA;
    std::optional<double> TARA_GANCHEIRA;  // NULL is stored as 0
    std::optional<double> TARA_CARRETILHA; // NULL is stored as 0
    std::optional<double> TARA_GANCHEIRA_PRODUTO;
    std::optional<double> TARA_CARRETILHA_PRODUTO;
    std::optional<QString> NOME_TERMINAL;
    std::optional<qlonglong> ID_RECIPIENTE_INDUSTRIAL;
    std::optional<double> PESO_RECIPIENTE;
    std::optional<double> QTDE_VARA;
    std::optional<double> TARA_TOTAL_VARA;
    std::optional<double> TARA_BALANCIM;

    // The third party's composite box the piece came from (consumed when PRODUTO_COMPOSTO = 1).
    std::optional<int> PRODUTO_COMPOSTO;
    std::optional<qlonglong> ID_LOTE_ENTRADA_COMPOSTO;
    std::optional<QString> especie_movimento_composicao;
    std::optional<double> peso_composicao;
    std::optional<int> tipo_movimento_composicao;
    std::optional<QString> numero_caixa_composicao;
    std::optional<qlonglong> id_parametro_lote_composicao;
    std::optional<double> quantidade_composicao;
    std::optional<qlonglong> id_linha_producao_composicao;
    std::optional<int> codigo_almoxarifado_composicao;

    // The quarter of a carcass piece and its new box (written when INSERE_QUARTEIO = 1).
    std::optional<int> INSERE_QUARTEIO;
    std::optional<qlonglong> id_quarteio;
    std::optional<int> codigo_almoxarifado;
    std::optional<qlonglong> id_endereco_almoxarifado_abate;
    std::optional<int> tipo_peca;
    std::optional<qlonglong> id_carcaca_pesagem;
    std::optional<double> tara; // as shown, with its minus sign
    std::optional<qlonglong> id_linha_producao;
    std::optional<qlonglong> id_tabela_pcp_tendal;
    std::optional<QString> numero_caixa;
    std::optional<int> tipo_movimento;
    std::optional<QString> especie_movimento;
    std::optional<QDate> data_validade;
    std::optional<double> tara_total;
    std::optional<double> tara_embalagem;
    std::optional<double> tara_caixa;
    std::optional<QString> codigo_sif;

    // Without a quarter: TARA_GANCHEIRA becomes the consumed box's total tare.
    std::optional<int> ATUALIZA_TARA_GANCHEIRA;
};

// DATA_MOVIMENTO of a weighing recorded at the server's time servidor. With yield control, a
// weighing before the plant's start of day (hora_inicio_dia, "HH:MI") belongs to the day before:
// the time minus one day, on the wall clock as the ERP's date arithmetic counts it.
QDateTime dataMovimento(const QDateTime& servidor, bool controleRendimento,
                        const QString& hora_inicio_dia);

// The weighing of the grid's current row; 0 when the grid is empty.
qlonglong idPesagemGrade(const EstadoConsultas& consultas);

class RegistroPesagem
{
public:
    explicit RegistroPesagem(Nucleo& nucleo)
        : n(nucleo)
    {}
    RegistroPesagem(const RegistroPesagem&) = delete;
    RegistroPesagem& operator=(const RegistroPesagem&) = delete;

    // Runs Q_PrincipalGrava for one piece in the caller's transaction; raises the failing step's
    // database error, and the call leaves nothing behind.
    void PrincipalGrava(const PesagemGravar& pesagem);

    // DATA_MOVIMENTO for a weighing recorded now: the server's clock read at this moment.
    QDateTime DataMovimento(bool controleRendimento, const QString& hora_inicio_dia);

    // The log row of the weighing message in Mensagem, cancelled by the operator (liberadoPor
    // empty) or released by liberadoPor, whose name the text keeps.
    void GravaLog(const QString& liberadoPor);

private:
    Nucleo& n;
};

} // namespace zeran
