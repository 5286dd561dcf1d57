/*
 * Loads the GRF packages and the station's layouts, lets the operator mark packages, expands the
 * marked packages into files, and sends the marked files to the printer channel. SelecaoPacotesGrf
 * passes choices to the database through clausula_in keys, filled with InsereClausulaIN and
 * emptied with LimpaClausulaIN inside committed transactions, and its queries read those keys.
 * EnvioGrf keeps a queue of row indices and sends the next file only when the channel has answered
 * for the previous one. It keeps a memo and a status per file, emits mudou on each change and
 * terminou at the end.
 */
#include "forms/impressora/pacotesgrf.h"

#include "forms/impressora/portasimpressora.h"
#include "host/core/dialogs.h"
#include "host/core/errors.h"
#include "host/core/guard.h"
#include "host/core/sqlquery.h"
#include "host/core/transaction.h"
#include "host/session/datamodule.h"
#include "host/session/dbhelpers.h"

#include <QCoreApplication>
#include <QSet>

namespace zeran {

namespace grf::sql {
// Every package comes back unmarked. carregar sets the marks itself afterwards.
const char* const Q_Grf = R"(SELECT 0 AS selecionado, G.*
  FROM zeran_pcp.pacote_grf G
 ORDER BY G.id_pacote_grf)";
const char* const Q_Layout = R"(SELECT L.id_layout_exp, L.descricao
  FROM zeran_ven.layout_exp L
 WHERE L.id_layout_exp IN (SELECT numero FROM zeran.clausula_in WHERE chave = :CHAVE)
 ORDER BY L.id_layout_exp)";
const char* const Q_Vinculados = R"(SELECT DISTINCT LG.id_pacote_grf
  FROM zeran_ven.layout_exp_grf LG
 WHERE LG.id_layout_exp IN (SELECT numero FROM zeran.clausula_in WHERE chave = :CHAVE))";
// Every file starts selected. status is a blank padded column. Files are ordered by package, then
// by file.
const char* const Q_GrfItem = R"(SELECT 1 AS selecionado, A.id_arquivos_grf, A.nome_arquivo,
       rpad(' ', 254) AS status, P.descricao AS descricao_pacote
  FROM zeran_pcp.arquivos_grf A
  JOIN zeran_pcp.pacote_grf P ON P.id_pacote_grf = A.id_pacote_grf
 WHERE A.id_pacote_grf IN (SELECT numero FROM zeran.clausula_in WHERE chave = :CHAVE)
 ORDER BY A.id_pacote_grf, A.id_arquivos_grf)";
const char* const Q_Arquivo = R"(SELECT arquivo
  FROM zeran_pcp.arquivos_grf
 WHERE id_arquivos_grf = :ID_ARQUIVOS_GRF)";
const char* const Q_Registro = R"(INSERT INTO zeran_pcp.arquivos_grf_impressao
       (id_arquivos_grf_impressao, id_arquivos_grf, descricao_pacote, nome_arquivo,
        data_impressao, usuario_impressao, estacao_trabalho, porta_impressao)
VALUES (nextval('zeran_pcp.sq_arquivos_grf_impressao'), :ID_ARQUIVOS_GRF, :DESCRICAO_PACOTE,
        :NOME_ARQUIVO, zeran.sysdate(), trim(zeran.usuario()), :ESTACAO_TRABALHO,
        :PORTA_IMPRESSAO))";
} // namespace grf::sql

namespace {

// The IN-list keys: the station's layouts, and the packages chosen here.
constexpr int chaveLayouts = 99;
constexpr int chavePacotes = 1;

void avisar(const QString& texto)
{
    warn(QCoreApplication::translate("zeran::SelecaoPacotesGrf", "Atenção"), texto);
}

} // namespace

// ------------------------------------------------------------------ SelecaoPacotesGrf

void SelecaoPacotesGrf::carregar(const QSqlDatabase& db)
{
    // A reload drops all earlier packages, layouts and marks.
    m_pacotes.clear();
    m_layouts.clear();
    Query grf(db, QString::fromUtf8(grf::sql::Q_Grf));
    grf.exec();
    while (grf.next())
        m_pacotes.append({grf.value(QStringLiteral("id_pacote_grf")).toLongLong(),
                          grf.value(QStringLiteral("descricao")).toString(), false});

    Query layout(db, QString::fromUtf8(grf::sql::Q_Layout));
    // The layouts are those listed under chaveLayouts in clausula_in.
    layout.bind(QStringLiteral("CHAVE"), chaveLayouts).exec();
    while (layout.next())
        m_layouts.append({layout.value(0).toLongLong(), layout.value(1).toString()});

    // A package two layouts need is marked once; every package any layout needs is marked.
    QSet<qlonglong> vinculados;
    Query vinculo(db, QString::fromUtf8(grf::sql::Q_Vinculados));
    vinculo.bind(QStringLiteral("CHAVE"), chaveLayouts).exec();
    while (vinculo.next())
        vinculados.insert(vinculo.value(0).toLongLong());
    for (PacoteGrf& p : m_pacotes)
        p.selecionado = vinculados.contains(p.id);
}

void SelecaoPacotesGrf::marcar(int linha, bool selecionado)
{
    // Rows outside the list are ignored.
    if (linha >= 0 && linha < m_pacotes.size())
        m_pacotes[linha].selecionado = selecionado;
}

void SelecaoPacotesGrf::selecionarTodos()
{
    for (PacoteGrf& p : m_pacotes)
        p.selecionado = true;
}

void SelecaoPacotesGrf::desmarcarTodos()
{
    for (PacoteGrf& p : m_pacotes)
        p.selecionado = false;
}

void SelecaoPacotesGrf::inverterSelecao()
{
    for (PacoteGrf& p : m_pacotes)
        p.selecionado = !p.selecionado;
}

std::optional<LoteGrf> SelecaoPacotesGrf::arquivos(const QSqlDatabase& db) const
{
    {
        // The package key is emptied and committed before the port check, so it is empty even when
        // the port is missing and nothing else gets written.
        Transaction t(db);
        LimpaClausulaIN(chavePacotes);
        t.commit();
    }
    LoteGrf lote;
    lote.porta = lerPortaUpload();
    // No port: an error prompt, and no batch.
    if (lote.porta.isEmpty()) {
        ask({PromptKind::Error, tr("Erro"), tr("A porta de impressão não foi selecionada!"),
             QMessageBox::Ok, QMessageBox::Ok, nullptr});
        return std::nullopt;
    }
    {
        // Marked packages are listed under the emptied key in one transaction, committed before
        // the file query reads them.
        Transaction t(db);
        for (const PacoteGrf& p : m_pacotes)
            if (p.selecionado)
                InsereClausulaIN(chavePacotes, p.id);
        t.commit();
    }
    Query item(db, QString::fromUtf8(grf::sql::Q_GrfItem));
    item.bind(QStringLiteral("CHAVE"), chavePacotes).exec();
    while (item.next()) {
        ArquivoGrf a;
        a.id = item.value(QStringLiteral("id_arquivos_grf")).toLongLong();
        a.nome = item.value(QStringLiteral("nome_arquivo")).toString();
        a.descricaoPacote = item.value(QStringLiteral("descricao_pacote")).toString();
        // Set from the query's constant 1, so every file starts marked.
        a.selecionado = item.value(QStringLiteral("selecionado")).toInt() == 1;
        lote.arquivos.append(a);
    }
    // Either no package is marked or none has files: a warning, and no batch.
    if (lote.arquivos.isEmpty()) {
        avisar(tr("É Necessário selecionar ao menos um pacote com arquivo!"));
        return std::nullopt;
    }
    return lote;
}

void SelecaoPacotesGrf::sair(const QSqlDatabase& db) const
{
    Transaction t(db);
    // Empties the layouts' key, the one carregar reads.
    LimpaClausulaIN(chaveLayouts);
    t.commit();
}

// ------------------------------------------------------------------ EnvioGrf

EnvioGrf::EnvioGrf(QString porta, QList<ArquivoGrf> arquivos, impressao::CanalImpressora& canal,
                   QObject* parent)
    : QObject(parent)
    , m_porta(std::move(porta))
    , m_arquivos(std::move(arquivos))
    , m_canal(canal)
{}

QString EnvioGrf::statusFalhou()
{
    return tr("Falhou");
}

QString EnvioGrf::statusEnviado()
{
    return tr("Enviado com sucesso!");
}

void EnvioGrf::marcar(int linha, bool selecionado)
{
    // Marks are frozen while a batch runs.
    if (!m_emAndamento && linha >= 0 && linha < m_arquivos.size()) {
        m_arquivos[linha].selecionado = selecionado;
        emit mudou();
    }
}

void EnvioGrf::selecionarTodos(bool selecionado)
{
    if (m_emAndamento)
        return;
    for (ArquivoGrf& a : m_arquivos)
        a.selecionado = selecionado;
    emit mudou();
}

bool EnvioGrf::enviar()
{
    if (m_emAndamento)
        return false;
    // Each run starts a fresh memo. File statuses from earlier runs stay until a file is processed
    // again.
    m_memo.clear();
    m_memoFalhas.clear();
    m_fila.clear();
    // Queue of row indices of the marked files, in grid order.
    for (int i = 0; i < m_arquivos.size(); ++i)
        if (m_arquivos.at(i).selecionado)
            m_fila.append(i);
    if (m_fila.isEmpty()) {
        emit mudou();
        avisar(tr("É Necessário selecionar ao menos um arquivo!"));
        return false;
    }
    m_houveFalha = false;
    // The spooler takes no raw upload: every file fails, and the operator is told once, not once
    // per file.
    if (m_porta.trimmed().compare(QLatin1String("GENERIC"), Qt::CaseInsensitive) == 0) {
        const QString texto = tr("Porta inválida! (%1)").arg(m_porta);
        for (int linha : std::as_const(m_fila))
            falhou(linha, texto);
        m_fila.clear();
        emit mudou();
        ask({PromptKind::Error, tr("Erro"), texto, QMessageBox::Ok, QMessageBox::Ok, nullptr});
        // Ends without proximo and without m_emAndamento ever set. Because falhou set
        // m_houveFalha, concluir reports failures.
        concluir();
        return true;
    }
    // Set before the first send, so marcar, selecionarTodos and a second enviar are refused until
    // concluir.
    m_emAndamento = true;
    emit mudou();
    proximo();
    return true;
}

void EnvioGrf::proximo()
{
    // Files that fail before sending are marked and skipped within this loop. The first file that
    // reaches the channel ends the call, and its reply calls proximo again. An empty queue ends
    // the batch.
    while (!m_fila.isEmpty()) {
        const int linha = m_fila.takeFirst();
        const ArquivoGrf& a = m_arquivos.at(linha);
        QByteArray dados;
        try {
            // The session: a connection lost on an earlier file comes back here.
            Query q(database(), QString::fromUtf8(grf::sql::Q_Arquivo));
            q.bind(QStringLiteral("ID_ARQUIVOS_GRF"), a.id).exec();
            if (!q.next())
                throw Error(tr("O arquivo não está mais cadastrado"));
            // The printer's text as it is: no line break added, UTF-8.
            dados = q.value(0).toString().toUtf8();
        } catch (...) {
            falhou(linha, exceptionText(std::current_exception()));
            emit mudou();
            continue;
        }
        impressao::Envio envio;
        envio.porta = m_porta;
        envio.dados = dados;
        envio.nomeTrabalho = a.nome;
        // The row is captured by value. guarded keeps an exception in resultado from escaping the
        // channel's callback.
        m_canal.enviar(std::move(envio), this, [this, linha](const impressao::ResultadoEnvio& r) {
            guarded([&] { resultado(linha, r); });
        });
        return;
    }
    concluir();
}

void EnvioGrf::resultado(int linha, const impressao::ResultadoEnvio& r)
{
    ArquivoGrf& a = m_arquivos[linha];
    // Sent: recorded in the database, then unmarked so a rerun skips it. If the record fails to
    // write, the file counts as failed even though the printer took it.
    if (r.enviado()) {
        try {
            registrar(a);
            anotar(tr("SUCESSO: Arquivo %1 OK!").arg(a.nome), false);
            if (!r.aviso.isEmpty())
                anotar(r.aviso, true);
            a.selecionado = false;
            a.status = statusEnviado();
        } catch (...) {
            falhou(linha, exceptionText(std::current_exception()));
        }
    } else if (r.portaRecusada) {
        m_houveFalha = true;
        anotar(tr("FALHA: Acesso Negado. Arquivo %1").arg(a.nome), true);
        a.status = statusFalhou();
    } else {
        falhou(linha, r.mensagem);
    }
    emit mudou();
    // The next file goes only after this reply, so files are sent one at a time in queue order.
    proximo();
}

void EnvioGrf::falhou(int linha, const QString& texto)
{
    m_houveFalha = true;
    ArquivoGrf& a = m_arquivos[linha];
    anotar(tr("FALHA: %1. Arquivo %2").arg(texto, a.nome), true);
    a.status = statusFalhou();
}

void EnvioGrf::anotar(const QString& linha, bool falha)
{
    m_memo << linha;
    // Parallel lists: entry i of m_memoFalhas tells whether memo line i is a failure.
    m_memoFalhas << falha;
}

void EnvioGrf::registrar(const ArquivoGrf& a)
{
    // Each record commits in its own transaction, so files already sent keep their records if a
    // later one fails.
    const QSqlDatabase db = database();
    Transaction t(db);
    Query q(db, QString::fromUtf8(grf::sql::Q_Registro));
    q.bind(QStringLiteral("ID_ARQUIVOS_GRF"), a.id)
        .bind(QStringLiteral("DESCRICAO_PACOTE"), a.descricaoPacote)
        .bind(QStringLiteral("NOME_ARQUIVO"), a.nome)
        .bind(QStringLiteral("ESTACAO_TRABALHO"), NomeEstacao())
        .bind(QStringLiteral("PORTA_IMPRESSAO"), m_porta)
        .exec();
    t.commit();
}

void EnvioGrf::concluir()
{
    m_emAndamento = false;
    emit mudou();
    // One closing message: a warning if any file failed, otherwise information. terminou follows
    // it.
    if (m_houveFalha)
        avisar(tr("Procedimento de Envio concluído com falhas, verifique e tente novamente!"));
    else
        inform(tr("Informação"), tr("Procedimento de Envio concluído!"));
    emit terminou();
}

} // namespace zeran
