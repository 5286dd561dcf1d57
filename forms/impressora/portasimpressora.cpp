/*
 * Reads and writes the printer-port settings files in the working folder through IniFile, and
 * lists the fixed port choices the combos offer. Writers load the whole file, change one section
 * or key and save it back, so the other entries survive. The anonymous carregar and salvar turn an
 * unreadable existing file or a failed save into an Error. Readers ignore the load's outcome and
 * look up whatever the IniFile then holds.
 */
#include "forms/impressora/portasimpressora.h"

#include "devices/inifile.h"
#include "devices/rotinas.h"
#include "host/core/dialogs.h"
#include "host/core/errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace zeran {

namespace {

// Exists only to give tr() a translation context for this file's messages.
struct PortasImpressora
{
    Q_DECLARE_TR_FUNCTIONS(zeran::PortasImpressora)
};

const QString secaoPortaUpload = QStringLiteral("PORTA");

// A file that is there but cannot be read is not rewritten: the rewrite would keep only our key.
IniFile carregar(const QString& caminho)
{
    IniFile ini;
    // A failed load of a file that does not exist is accepted: the first write then creates the
    // file from an empty IniFile.
    if (!ini.load(caminho) && QFileInfo::exists(caminho))
        throw Error(PortasImpressora::tr("Não foi possível ler o arquivo ") +
                    QDir::toNativeSeparators(caminho));
    return ini;
}

void salvar(const IniFile& ini, const QString& caminho)
{
    if (!ini.save(caminho))
        throw Error(PortasImpressora::tr("Não foi possível gravar o arquivo ") +
                    QDir::toNativeSeparators(caminho));
}

} // namespace

QString arquivoPortas()
{
    return QDir(diretorioTrabalho()).filePath(QStringLiteral("PORT.INI"));
}

QString arquivoPortaImpressora()
{
    return QDir(diretorioTrabalho()).filePath(QStringLiteral("PORTIMPRESSORA.INI"));
}

QStringList portasUpload()
{
    // Eleven choices, among them GENERIC, LPT4 and COM4, which the eight of portasImpressora lack.
    return {QStringLiteral("PRN"),  QStringLiteral("TSPRN"), QStringLiteral("GENERIC"),
            QStringLiteral("LPT1"), QStringLiteral("LPT2"),  QStringLiteral("LPT3"),
            QStringLiteral("LPT4"), QStringLiteral("COM1"),  QStringLiteral("COM2"),
            QStringLiteral("COM3"), QStringLiteral("COM4")};
}

QStringList portasImpressora()
{
    return {QStringLiteral("PRN"),  QStringLiteral("TSPRN"), QStringLiteral("LPT1"),
            QStringLiteral("LPT2"), QStringLiteral("LPT3"),  QStringLiteral("COM1"),
            QStringLiteral("COM2"), QStringLiteral("COM3")};
}

QString lerPortaUpload()
{
    IniFile ini;
    ini.load(arquivoPortas());
    // [PORTA] holds a bare line, not a key, so its first line is the port; a section with no line
    // gives an empty string.
    return ini.lines(secaoPortaUpload).value(0).trimmed();
}

void gravarPortaUpload(const QString& porta)
{
    IniFile ini = carregar(arquivoPortas());
    // One line: a line break typed into the combo must not plant a section of its own.
    QString linha = porta;
    // Example: "LPT1\r\n" becomes "LPT1  " here and "LPT1" after the trim below.
    linha.replace(u'\r', u' ').replace(u'\n', u' ');
    ini.setLines(secaoPortaUpload, {linha.trimmed()});
    salvar(ini, arquivoPortas());
}

bool confirmarPortaUpload(const QString& escolha)
{
    // A choice of only spaces counts as empty. A failed write in gravarPortaUpload leaves as an
    // Error, not as false.
    if (escolha.trimmed().isEmpty()) {
        ask({PromptKind::Error, PortasImpressora::tr("Erro"),
             PortasImpressora::tr("A porta de impressão não foi selecionada!"), QMessageBox::Ok,
             QMessageBox::Ok, nullptr});
        return false;
    }
    gravarPortaUpload(escolha);
    return true;
}

QString lerValorIni(const QString& arquivo, const QString& secao, const QString& chave,
                    const QString& fallback)
{
    IniFile ini;
    ini.load(arquivo);
    return ini.value(secao, chave, fallback);
}

void gravarValorIni(const QString& arquivo, const QString& secao, const QString& chave,
                    const QString& valor)
{
    // Goes through carregar, so an existing file that cannot be read stops the write before
    // anything is saved.
    IniFile ini = carregar(arquivo);
    ini.setValue(secao, chave, valor);
    salvar(ini, arquivo);
}

} // namespace zeran
