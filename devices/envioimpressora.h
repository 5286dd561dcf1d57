#pragma once
// The label routines that send printer text: one label (enviarImpressora), a raw spooled job
// (imprimirSpoolerGenerico) and a label file (enviarArquivoPorta, enviarArquivoSpooler). They wait
// for the channel's result, at most the job's timeout, so they belong on a worker thread or
// where that wait is acceptable; the UI hands over through CanalImpressora::enviar instead.

#include <QByteArray>
#include <QString>
#include <functional>

namespace zeran::impressao {

// The label thread's message hand-off: the text, its font size and whether the error sound plays.
using Mensageiro = std::function<void(const QString& texto, int tamanhoFonte, bool somErro)>;

// A blank text sends nothing. Otherwise the UTF-8 text and a CRLF; a failure raises zeran::Error
// with "Problemas ao abrir conexão com a porta " + porta + " da impressora !". unicode is the
// layout's mark and changes nothing in the transport.
void enviarImpressora(const QString& texto, const QString& porta, bool unicode);
// A raw job to the first spooler destination whose name contains fragmento (upper-cased), else
// the default destination. Raises like enviarImpressora.
void imprimirSpoolerGenerico(const QString& fragmento, const QString& texto, const QString& porta);
// The file's lines joined without separators plus one CRLF, windows-1252 (the file is read as
// windows-1252 too). True when sending FAILED; the messages go through mensageiro (a missing file
// with its open error).
bool enviarArquivoPorta(const QString& arquivo, const QString& porta, const Mensageiro& mensageiro);
// The file through the spooler (empty impressora = the default destination): 0, or the error code.
int enviarArquivoSpooler(const QString& arquivo, const QString& impressora,
                         const Mensageiro& mensageiro);

// The code page the old layouts were designed for. A character it lacks becomes '?', as the
// platform wrote it (not the SUB byte 0x1A of an ICU conversion).
QByteArray paraWindows1252(const QString& texto);
QString deWindows1252(const QByteArray& bytes);

} // namespace zeran::impressao
