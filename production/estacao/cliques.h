#pragma once
// The station's handlers as one table of callbacks. A concern calls the concerns declared before
// it directly; where a handler runs another concern's handler sideways or upwards ("clicks"
// SpeedButton10, runs Edit3Exit again), it calls the entry here, which the station fills with the
// same handler the window forwards to. Calls are synchronous. A concern test fills only the
// entries it needs, usually with recorders; an empty entry does nothing.

#include <QString>
#include <functional>

namespace zeran {

struct Cliques
{
    using Acao = std::function<void()>;

    // The confirmation started by a command (F5, B_Confirma, the automatic confirmation, a
    // manual weight left), and the one a polled scale's answer starts (the framer as sender).
    Acao B_ConfirmaClick;
    Acao B_ConfirmaClickBalanca;
    Acao SpeedButton10Click;
    // F8 and F9 as the opening runs them: not by the button (nothing announced).
    Acao SpeedButton4Click;
    Acao SpeedButton2Click;
    // "Weighing closed" of the key table: b_Liga off, F1's caption "F1-&Abrir" in green, Pesando
    // as it is.
    Acao fecharPesagemExibida;
    // b_Liga switched by code: its On or Off effects run when the state changes.
    std::function<void(bool ligado)> ligarBalanca;
    Acao CheckBox2Click;
    Acao ChkPesagemManualClick;
    Acao Edit3Exit;
    Acao Edit4Exit;
    Acao cxRadioGroup1Click;
    Acao cmbBalancaClick;
    Acao cbGancheiraClick;
    Acao chkBalancimClick;
    Acao habilitaPaineisTara;
    Acao carregarUltimoRecipiente;
    Acao setTaraRecipiente;
    // The operator's activity, for the production stop control (while pnlParar shows).
    Acao atividadeOperador;
    // Timer1 (re)started: "Peso Confirmado!" hides when it runs out.
    Acao iniciarTimer1;
    // A polled scale's pending pause of the confirmation is dropped: the weighing closed, the
    // mode changed.
    Acao cancelarPausaPrix;
    // The station's printer form, shown modally by the window that owns it; returns the label
    // port chosen (the form's text, trimmed).
    std::function<QString()> mostrarImpressora;
    // The GRF package choice over the station's layouts (key 99), shown modally and freed.
    Acao mostrarPacotesGrf;
    // The hand-over of the order's planning table to the production stop control.
    std::function<void(qlonglong idTabelaPcp)> setIdTabelaPCP;

    static void chamar(const Acao& acao)
    {
        if (acao)
            acao();
    }
};

} // namespace zeran
