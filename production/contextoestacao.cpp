/*
 * Builds and moves a station context. contextoDoBanco reads the line, the process, the parameters
 * and the order rows from the database and puts the cursor on the requested order. moverPara only
 * moves the cursor within the copied rows. buscarOrdem tries moverPara first and, only on a miss,
 * searches again with the stored filter. Both methods rely on posicaoDe, a linear lookup by order
 * id.
 */
#include "production/contextoestacao.h"

#include "host/core/errors.h"
#include "host/session/dbhelpers.h"

#include <QCoreApplication>

namespace zeran {

namespace {

struct Texto
{
    // Gives tr() the 'zeran' translation context for the error text below.
    Q_DECLARE_TR_FUNCTIONS(zeran)
};

// Returns the index of the first row with that order id, or -1; with repeated ids the earliest
// wins.
int posicaoDe(const QList<QSqlRecord>& ordens, qlonglong idOrdem)
{
    for (int i = 0; i < ordens.size(); ++i) {
        if (ordens[i].value(QStringLiteral("id_ordem_producao")).toLongLong() == idOrdem)
            return i;
    }
    return -1;
}

} // namespace

bool ContextoEstacao::moverPara(qlonglong idOrdem)
{
    const int i = posicaoDe(ordens, idOrdem);
    if (i < 0)
        return false;
    atual = i;
    return true;
}

bool ContextoEstacao::buscarOrdem(const QSqlDatabase& db, qlonglong idOrdem)
{
    if (moverPara(idOrdem))
        return true;
    // The fresh rows stay apart until the order is found among them, so a miss leaves ordens and
    // atual as they were.
    QList<QSqlRecord> frescas = pesquisarOrdens(db, filtro);
    const int i = posicaoDe(frescas, idOrdem);
    if (i < 0)
        return false;
    ordens = std::move(frescas);
    atual = i;
    return true;
}

ContextoEstacao contextoDoBanco(const QSqlDatabase& db, const OrigemContexto& origem)
{
    ContextoEstacao c;
    c.NomeTerminal = NomeEstacao();
    const QList<QSqlRecord> linhas =
        lerLinhas(db, LerConfiguracao(QStringLiteral("VERSAO_CONTROLE_ESTOQUE")));
    // An explicit line id wins; 0 asks for the company's default line.
    const qlonglong idLinha = origem.idLinha ? origem.idLinha : lerLinhaPadrao(db, EmpresaAtual());
    // Every line is scanned, so with repeated ids the last match would be kept.
    for (const QSqlRecord& l : linhas) {
        if (l.value(QStringLiteral("id_linha_producao")).toLongLong() == idLinha)
            c.linha = l;
    }
    // Without a default line the list opens on the first one it offers.
    if (c.linha.isEmpty() && !origem.idLinha && !linhas.isEmpty())
        c.linha = linhas.first();
    // Reached when the requested line is absent from the user's lines, or when there are no lines
    // at all.
    if (c.linha.isEmpty())
        throw Error(Texto::tr("A linha de produção %1 não está disponível para o usuário %2.")
                        .arg(idLinha)
                        .arg(UsuarioBanco()));
    const QVariant empresa = c.linha.value(QStringLiteral("codigo_empresa"));

    c.UsandoLocalProducao = UsaProducaoPorLocal(db, empresa);
    c.LocalProducao = c.UsandoLocalProducao ? LocalProducaoUsuario(db, empresa) : 0;
    if (linhaPorEtapas(c.linha)) {
        const QList<QSqlRecord> processos =
            lerProcessos(db, c.linha.value(QStringLiteral("id_linha_producao")).toLongLong());
        for (const QSqlRecord& p : processos) {
            if (p.value(QStringLiteral("id_processo")).toLongLong() == origem.idProcesso)
                c.processo = p;
        }
        if (c.processo.isEmpty() && !origem.idProcesso && !processos.isEmpty())
            c.processo = processos.first();
    }
    c.parametros = lerParametros(db, empresa);
    c.filtro =
        filtroOrdens(c.linha, origem.data.isNull() ? QDate::currentDate() : origem.data,
                     c.LocalProducao, c.NomeTerminal, c.parametros, c.processo, origem.situacoes);
    // Per place without a place of the user's, the list refuses to search and stays empty.
    if (!(c.UsandoLocalProducao && c.LocalProducao == -1))
        c.ordens = pesquisarOrdens(db, c.filtro);
    // The cursor starts on the first row, or at -1 when the search found none; a requested order
    // id then replaces it, giving -1 when that order is absent.
    c.atual = c.ordens.isEmpty() ? -1 : 0;
    if (origem.idOrdem)
        c.atual = posicaoDe(c.ordens, origem.idOrdem);

    c.parametroBalanca = lerParametroBalanca(db, empresa, c.NomeTerminal);
    c.AliasTerminal = c.parametroBalanca.value(QStringLiteral("nome_alias")).toString();
    // An empty scale record clears this flag, and the alias read from it is an empty string.
    c.parametro_balanca = !c.parametroBalanca.isEmpty();
    c.numero_decimais = numeroDecimais(c.parametroBalanca);
    return c;
}

} // namespace zeran
