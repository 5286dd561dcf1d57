#pragma once
// The station's labels that are rendered but not yet printed. A weighing is committed whatever
// its printer does, so its label must outlive a dead printer, a closed station and a crash: each
// one is a file in a private folder from the moment it is rendered (inside the weighing's
// transaction) until its printer has taken it.
//
// A label file is staged (.preparada) before the commit and marked ready (.pronta, an atomic
// rename) after it; a rollback deletes it. Ready labels go to the channel in order per printer
// (port text), one at a time: a printer's next label is handed over only once the previous
// one's result is back, so nothing can overtake a label that ends failed or uncertain. Such a
// label stays, and every later label for that printer is held behind it until the operator
// reprints (the same bytes, to the port of the moment) or discards. Nothing is resent by itself.

#include "devices/canalimpressora.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <map>
#include <set>

namespace zeran::impressao {

enum class TipoEtiqueta
{
    Destino,
    Linha
};

enum class SituacaoEtiqueta
{
    Preparada, // rendered inside an open transaction; not the printer's yet
    Aguardando,
    Enviando,
    Falhou,
    Incerta,
    Retida // behind a label of the same printer that failed or is uncertain
};

struct EtiquetaPendente
{
    QString id; // the file's base name; the order of ids is the order of rendering
    QString estacao;
    TipoEtiqueta tipo = TipoEtiqueta::Linha;
    qint64 idOrdemProducao = 0;
    QList<qint64> pesagens; // the confirmation's weighing ids
    qint64 idLayout = 0;
    QString porta; // at rendering; a reprint replaces it with the port it goes to
    QDateTime hora;
    QByteArray dados;

    SituacaoEtiqueta situacao = SituacaoEtiqueta::Preparada;
    // Failed or uncertain: the channel's result (mensagem for the operator, causa for details).
    // A label found ready at opening is uncertain with an empty result.
    ResultadoEnvio resultado;
};

class FilaEtiquetas : public QObject
{
    Q_OBJECT
public:
    // pasta empty: $XDG_DATA_HOME/zeran-producao/etiquetas. The folder is created 0700 and must
    // be a real folder of this user (a link, someone else's folder or one others may enter is
    // refused with zeran::Error), and so is one another queue holds open (another process of
    // this station). canal null: CanalImpressora::instancia().
    explicit FilaEtiquetas(const QString& pasta = {}, CanalImpressora* canal = nullptr,
                           QObject* parent = nullptr);
    ~FilaEtiquetas() override;

    static QString pastaPadrao();
    QString pasta() const { return m_pasta; }

    // Writes the label's file (0600, fsynced with its folder) and returns its id. The label is
    // staged: neither sent nor counted until liberar. Throws zeran::Error when it cannot be
    // written or names no weighing, so the weighing it belongs to rolls back.
    QString preparar(const EtiquetaPendente& etiqueta);
    // The owner committed: the labels become ready (renamed, fsynced) and go to their printers.
    void liberar(const QStringList& ids);
    // The owner rolled back: the staged labels are deleted.
    void descartar(const QStringList& ids);

    // At the station's opening: loads this station's files. A staged file left by a crash is
    // made ready when existe says its weighings are in the database, else deleted; a ready file
    // may have been printed before the station went away, so it is held as uncertain.
    void recuperar(const QString& estacao, const std::function<bool(const QList<qint64>&)>& existe);

    // Every failed, uncertain and held label goes again, same bytes, oldest first, to
    // portaAtual, one at a time; the first that fails holds the rest again.
    void reimprimir(const QString& portaAtual);
    // Removes one label that is not in flight (logged). False when there is no such label.
    bool descartarEtiqueta(const QString& id);

    // Labels owed to the operator: failed, uncertain and held.
    int pendentes() const;
    // Every label past staging, oldest first (for the operator's list).
    QList<EtiquetaPendente> etiquetas() const;

signals:
    void pendentesAlterados(int quantidade);
    // A label failed or is uncertain and from now on holds its printer's later labels.
    void impressoraRetida(const zeran::impressao::EtiquetaPendente& etiqueta,
                          const zeran::impressao::ResultadoEnvio& resultado);
    // A label was sent, but the printer reported trouble (paper out, pause, head open).
    void avisoImpressora(const zeran::impressao::EtiquetaPendente& etiqueta,
                         const zeran::impressao::ResultadoEnvio& resultado);

private:
    void despachar();
    void concluir(const QString& id, const ResultadoEnvio& resultado);
    bool portaRetida(const QString& porta) const;
    void reter(const QString& porta);
    void remover(const QString& id);
    QString nomeArquivo(const QString& id) const;
    void renomear(const QString& de, const QString& para);
    void sincronizarPasta();
    void avisarPendentes();

    QString m_pasta;
    int m_dirfd = -1;
    int m_lockfd = -1;
    // The channel may be ended (and deleted) while labels still wait.
    QPointer<CanalImpressora> m_canal;
    // Released labels whose rename failed: their files are still named as staged.
    std::set<QString> m_semRenomear;
    // Keyed by id: the map's order is the order of rendering.
    std::map<QString, EtiquetaPendente> m_etiquetas;
    int m_ultimoPendentes = 0;
};

} // namespace zeran::impressao

Q_DECLARE_METATYPE(zeran::impressao::EtiquetaPendente)
