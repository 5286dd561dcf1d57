#pragma once
// Printing one label of a label job with the job's main or secondary layout: a new layout through
// TParametrosEtiquetaList, an old one by composing its fields into one statement and sending the
// lines as a file (or, with unicode fields, as one UTF-8 text).
//
// What belongs to the label generator (its message hand-off, undoing a label's rows, marking the
// slaughter record, its session) is reached through ContextoImpressaoEtiqueta.
//
// An old layout's label that fails is undone once and nothing more is sent for it; the slaughter
// record is marked only for a label that was printed.

#include "devices/envioimpressora.h"
#include "devices/etiquetaproducao.h"
#include "devices/etiquetazpl.h"

#include <QByteArray>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

namespace zeran::etiquetaproducao {

namespace sql {
extern const QString layout;
extern const QString empresaLinha;
extern const QString maquina;
} // namespace sql

class ContextoImpressaoEtiqueta
{
public:
    virtual ~ContextoImpressaoEtiqueta() = default;
    // The message hand-off: shown on the operator's side with the font size and the error sound.
    virtual void mostrarMensagem(const QString& texto, int tamanhoFonte, bool somErro) = 0;
    // Removes the rows written for the label, with a coded reason ("02-…", "03-…", "04-…").
    virtual void desfazerEtiqueta(const QString& motivo) = 0;
    // Marks the slaughter record of the job's badge as printed (or as a second copy).
    virtual void marcarImpressaoClassificacao() = 0;
    // The session every statement of the print runs on.
    virtual QSqlDatabase baseDados() const = 0;
    // Internal labels requested (REPRESENTANTE and QUANTIDADE_ETIQUETAS).
    virtual int quantidadeEtiquetasInternas() const = 0;
};

// Sends a label file: true when sending FAILED (enviarArquivoPorta's convention).
using EnviarArquivoPorta = std::function<bool(const QString& arquivo, const QString& porta,
                                              const impressao::Mensageiro& mensageiro)>;
// Sends a label file through the spooler: 0, or the error code.
using EnviarArquivoSpooler = std::function<int(const QString& arquivo, const QString& impressora,
                                               const impressao::Mensageiro& mensageiro)>;

class ImpressaoEtiqueta
{
public:
    ImpressaoEtiqueta(const TEtiqueta& etiqueta, ContextoImpressaoEtiqueta& contexto);

    // Prints with the main layout, or the secondary one; the result is also etiquetaImpressa().
    // Database failures outside the layout's own handling propagate.
    bool imprimirEtiqueta(bool secundaria);
    bool etiquetaImpressa() const { return m_etiquetaImpressa; }
    // An old layout with unicode fields was printed (the generator's Impressaodll).
    bool impressaoUnicode() const { return m_unicode; }

    // The parameters the layout's statement may use, with their types and the job's values: the
    // new layouts' set or the old ones'.
    etiquetazpl::TParametrosEtiquetaList parametros(const QString& sqlLayout,
                                                    bool novoLayout) const;

    // The senders, for a plant's own transport and for tests; the library's routines otherwise.
    void setEnviar(etiquetazpl::EnviarEtiqueta enviar) { m_enviar = std::move(enviar); }
    void setEnviarArquivoPorta(EnviarArquivoPorta f) { m_enviarArquivoPorta = std::move(f); }
    void setEnviarArquivoSpooler(EnviarArquivoSpooler f) { m_enviarArquivoSpooler = std::move(f); }
    // Where the old layouts' files are written (the per-user folder otherwise) and the clock of
    // their collision names.
    void setPastaArquivos(const QString& pasta) { m_pasta = pasta; }
    void setRelogio(std::function<QDateTime()> relogio) { m_relogio = std::move(relogio); }

private:
    bool imprimirNovo(double idLayout, const QString& sqlLayout);
    bool imprimirAntigo(double idLayout, const QString& descricao, const QString& sqlLayout,
                        int ativo);
    QVariant codigoEmpresaLinha() const;

    TEtiqueta m_etiqueta;
    ContextoImpressaoEtiqueta& m_contexto;
    etiquetazpl::EnviarEtiqueta m_enviar;
    EnviarArquivoPorta m_enviarArquivoPorta;
    EnviarArquivoSpooler m_enviarArquivoSpooler;
    QString m_pasta;
    std::function<QDateTime()> m_relogio;
    bool m_etiquetaImpressa = false;
    bool m_unicode = false;
};

// The per-user folder of label files: $XDG_RUNTIME_DIR/zeran-producao, else
// zeran-producao-<uid> under the temporary folder; created 0700, and refused (Error) when it is
// a symlink, not a folder or not the user's.
QString pastaArquivosEtiqueta();

// A new label file in pasta, created O_CREAT|O_EXCL|O_NOFOLLOW with mode 0600: "etiqueta_" and
// the box number's [A-Za-z0-9_-] characters; while that name exists, the same followed by the
// time as "DDMMYY_HH_NN_SS". Error after ten names were taken.
struct ArquivoEtiqueta
{
    QString caminho;
    int descritor = -1;
};
ArquivoEtiqueta criarArquivoEtiqueta(const QString& pasta, const QString& numeroCaixa,
                                     const std::function<QDateTime()>& relogio);

} // namespace zeran::etiquetaproducao
