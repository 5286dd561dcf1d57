#pragma once
// The graphic upload without its windows: the choice of GRF packages for the station's layouts
// (TF_ImpressaoEtiquetaInternaGRF) and the sending of their files to the upload's port
// (TF_ImpressaoEtiquetaInternaGRF_Enviar). The windows show these objects and forward their
// buttons here; every prompt goes through the dialog seam.

#include "devices/canalimpressora.h"

#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

namespace zeran {

namespace grf::sql {
extern const char* const Q_Grf;
extern const char* const Q_Layout;
extern const char* const Q_Vinculados;
extern const char* const Q_GrfItem;
extern const char* const Q_Arquivo;
extern const char* const Q_Registro;
} // namespace grf::sql

struct PacoteGrf
{
    qlonglong id = 0;
    QString descricao;
    bool selecionado = false;
};

struct LayoutGrf
{
    qlonglong id = 0;
    QString descricao;
};

struct ArquivoGrf
{
    qlonglong id = 0;
    QString nome;
    QString descricaoPacote;
    bool selecionado = true;
    QString status; // empty until the file's send ends (in the operator's language)
};

// "&Arquivos" found the port and the files: what the sending window opens with.
struct LoteGrf
{
    QString porta;
    QList<ArquivoGrf> arquivos;
};

// The package choice. Key 99 of the session's IN-list holds the station's layouts, key 1 the
// packages chosen.
class SelecaoPacotesGrf
{
    Q_DECLARE_TR_FUNCTIONS(zeran::SelecaoPacotesGrf)

public:
    // On show: every package unmarked, then those linked to a layout of key 99 marked.
    void carregar(const QSqlDatabase& db);

    const QList<PacoteGrf>& pacotes() const { return m_pacotes; }
    const QList<LayoutGrf>& layouts() const { return m_layouts; }
    void marcar(int linha, bool selecionado);
    void selecionarTodos();
    void desmarcarTodos();
    void inverterSelecao();
    bool temPacotes() const { return !m_pacotes.isEmpty(); }

    // "&Arquivos": the port of PORT.INI and the files of the marked packages, or nullopt after
    // telling the operator why not.
    std::optional<LoteGrf> arquivos(const QSqlDatabase& db) const;
    // "&Sair": the station's layouts are the station's business no more.
    void sair(const QSqlDatabase& db) const;

private:
    QList<PacoteGrf> m_pacotes;
    QList<LayoutGrf> m_layouts;
};

// Sends the marked files one after the other through the printer channel, so the window stays
// responsive and each file is bounded by the channel's timeouts. A file that reached the printer
// is logged in ARQUIVOS_GRF_IMPRESSAO in a transaction of its own, committed before the next file
// is read; a file whose log could not be written counts as failed (it stays marked, to be sent
// again).
class EnvioGrf : public QObject
{
    Q_OBJECT
public:
    EnvioGrf(QString porta, QList<ArquivoGrf> arquivos,
             impressao::CanalImpressora& canal = impressao::CanalImpressora::instancia(),
             QObject* parent = nullptr);

    const QString& porta() const { return m_porta; }
    const QList<ArquivoGrf>& arquivos() const { return m_arquivos; }
    void marcar(int linha, bool selecionado);
    void selecionarTodos(bool selecionado);
    // The memo's lines (already in the operator's language).
    const QStringList& memo() const { return m_memo; }
    // The memo's line tells of a failure or a printer's warning.
    bool linhaDeFalha(int linha) const { return m_memoFalhas.value(linha); }
    bool emAndamento() const { return m_emAndamento; }

    // "&Enviar": false when nothing was started (no file marked, a port the upload refuses).
    bool enviar();

    static QString statusFalhou();
    static QString statusEnviado();

signals:
    void mudou();
    void terminou();

private:
    void proximo();
    void resultado(int linha, const impressao::ResultadoEnvio& r);
    void falhou(int linha, const QString& texto);
    void anotar(const QString& linha, bool falha);
    void registrar(const ArquivoGrf& arquivo);
    void concluir();

    QString m_porta;
    QList<ArquivoGrf> m_arquivos;
    impressao::CanalImpressora& m_canal;
    QStringList m_memo;
    QList<bool> m_memoFalhas;
    QList<int> m_fila;
    bool m_emAndamento = false;
    bool m_houveFalha = false;
};

} // namespace zeran
