#pragma once
// Every refusal and notice of the station in one place: the sound, the error flag and the message,
// always through the dialog seam. Before a message opens, antesDeMostrar runs (the station renders
// there), so the screen behind the message is current.

#include <QString>
#include <functional>

namespace zeran {

struct Estado;

class Avisos
{
public:
    explicit Avisos(Estado& estado)
        : m_estado(estado)
    {}
    Avisos(const Avisos&) = delete;
    Avisos& operator=(const Avisos&) = delete;

    std::function<void()> antesDeMostrar;

    // The line message of the floor (large text, its own Ok).
    void mensagemLinha(const QString& texto, int tamanhoFonte);
    // A refusal: the line message with v_erro set.
    void recusar(const QString& texto, int tamanhoFonte);
    // The panel message of the floor (its text in the panel, only its Ok).
    void mensagemPainel(const QString& texto, int tamanhoFonte = 20);
    // A refused reading: erroUSB when a keyboard-wedge reader types into a reader mode with
    // CheckBox2 checked, erroEtqGancheira while a hook's labels are read. The label flows stop on
    // them.
    void marcarErroLeitura();
    // Runs antesDeMostrar: for a dialog the caller opens itself.
    void preparar();
    // The standard error box.
    void erro(const QString& texto);
    // An information box titled "Informação".
    void informacao(const QString& texto);
    // A warning box titled "Atenção".
    void atencao(const QString& texto);
    // A command whose work comes with a later version ("<comando> ainda não está disponível…");
    // comando is already translated.
    void naoDisponivel(const QString& comando);
    // Tipo ≠ 0: the error sound; 0: the OK sound. Never fails.
    void TocarSom(int Tipo);

private:
    Estado& m_estado;
};

} // namespace zeran
