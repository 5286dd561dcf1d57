#pragma once
// Where the printer ports are kept, without any window: the small settings files in the user's
// working folder (diretorioTrabalho()).
//
// PORT.INI is shared: the scale's and the reader's line settings ([ComPortBalanca],
// [ComPortLeitor]), the device map [DISPOSITIVOS], the printer form's [F_PesagemQuarteioImpressora]
// and the GRF upload's port, the bare line of [PORTA] ("[PORTA] X"). Each writer changes only its
// own entry: rewriting the whole file for one port would erase the scale's device map.
// PORTIMPRESSORA.INI keeps each weighing form's label port under the form's name.

#include <QString>
#include <QStringList>

namespace zeran {

QString arquivoPortas();          // PORT.INI in the working folder
QString arquivoPortaImpressora(); // PORTIMPRESSORA.INI in the working folder

// The choices offered by TF_PortaImpressao and by the printer forms; the combos take free text.
QStringList portasUpload();
QStringList portasImpressora();

// The GRF upload's port: the bare line of [PORTA], trimmed; empty when there is none.
QString lerPortaUpload();
// Writes "[PORTA] porta", keeping every other section and key. Error when the file cannot be
// written.
void gravarPortaUpload(const QString& porta);
// TF_PortaImpressao's OK: an empty choice is refused with its message (false); otherwise the
// port is written.
bool confirmarPortaUpload(const QString& escolha);

// One key of an INI file in the working folder (fallback when the file or key is missing), and its
// writing, which keeps everything else in the file. Error when it cannot be written.
QString lerValorIni(const QString& arquivo, const QString& secao, const QString& chave,
                    const QString& fallback);
void gravarValorIni(const QString& arquivo, const QString& secao, const QString& chave,
                    const QString& valor);

} // namespace zeran
