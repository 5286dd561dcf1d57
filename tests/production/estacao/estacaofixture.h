#pragma once
// A weighing station without a window, over a fresh database: the demo operator's session, the
// list's context for an order read from the database as the list would hold it, and the station's
// core (state, handler table, notices) for the concern under test. Concern tests build the
// concern on nucleo, fill the handler entries they need with recorders, and set up the database
// with exec() (as the superuser) before reading the context again with recarregarContexto().
//
//     std::optional<EstacaoFixture> f;
//     void init() { f.emplace(); if (!f->ok()) return; }
//     void cleanup() { f.reset(); }

#include "production/contextoestacao.h"
#include "production/estacao/avisos.h"
#include "production/estacao/cliques.h"
#include "production/estacao/estado.h"
#include "production/estacao/nucleo.h"
#include "tests/support/testsupport.h"

#include <QColor>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace zeran::test {

struct OpcoesEstacao
{
    LibraryOptions biblioteca = {.login = QStringLiteral("operador"),
                                 .station = QStringLiteral("ESTACAO01")};
    OrigemContexto origem = {
        .idLinha = 1, .data = {}, .idProcesso = 0, .situacoes = {}, .idOrdem = 1};
};

class EstacaoFixture
{
public:
    explicit EstacaoFixture(const OpcoesEstacao& opcoes = {});
    EstacaoFixture(const EstacaoFixture&) = delete;
    EstacaoFixture& operator=(const EstacaoFixture&) = delete;

    bool ok() const { return m_ok; }
    LibraryFixture& biblioteca() { return *m_biblioteca; }
    ScriptedPrompter& prompts() { return m_biblioteca->prompts(); }
    SoundRecorder& sounds() { return m_biblioteca->sounds(); }

    // A statement as the superuser (set-up and checks); values bound by name.
    void exec(const QString& sql, const QVariantMap& valores = {});
    QVariant scalar(const QString& sql, const QVariantMap& valores = {});
    // Reads the context again (after exec changed what the list would show).
    void recarregarContexto(const OrigemContexto& origem);

    // A station with no product refuses every confirmation with the family's line message. The
    // weight tests take that refusal as the sign that a confirmation ran, and act while it is
    // open (durante).
    void recusaSemProduto(std::function<void()> durante = {});

    ContextoEstacao contexto;
    Estado estado;
    Cliques cliques;
    Avisos avisos{estado};
    Nucleo nucleo{contexto, estado, cliques, avisos};

private:
    bool m_ok = false;
    std::optional<LibraryFixture> m_biblioteca;
};

// The colour family of a weight ("verde", "amarelo", "vermelho", "cinza"; "nenhuma" for none),
// whatever shade the station picks.
QString familiaCor(const QColor& cor);

} // namespace zeran::test
