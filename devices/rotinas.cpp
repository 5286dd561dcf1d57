/*
 * Carries the station's peripheral plumbing. carregarParametrizacaoPeriferico reads the scale,
 * reader, pH and classifier settings from the database into a TParametrizacaoPeriferico. The
 * abrirPorta… functions configure and open a serial port or TCP socket from those settings.
 * fecharPorta closes the device and, for a serial port opened here, writes its live line settings
 * back to PORT.INI. Port names pass through caminhoPorta, which maps COMn/LPTn through PORT.INI's
 * [DISPOSITIVOS] or to a kernel device path. Each opening is an Abertura child of the device;
 * timers, the connection check and port sampling (AmostragemPortas, used by detection and single
 * samples) hang off it, so fecharPorta's deleting it cancels them.
 */
#include "devices/rotinas.h"

#include "devices/inifile.h"
#include "host/core/dialogs.h"
#include "host/core/errors.h"
#include "host/core/formatsettings.h"
#include "host/core/guard.h"
#include "host/core/paths.h"
#include "host/core/sqlquery.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QSerialPort>
#include <QTcpSocket>
#include <QTimer>
#include <memory>
#include <optional>

namespace zeran {

// The category under which both this file and the printer port resolution log their warnings.
Q_LOGGING_CATEGORY(lcDevices, "zeran.devices")

namespace {

// Gives the file's functions a tr() under the "zeran" translation context.
struct Texto
{
    Q_DECLARE_TR_FUNCTIONS(zeran)
};

} // namespace

QString tituloAdvertencia()
{
    return Texto::tr(".:: Advertência ::.");
}

namespace {

// Resolved against diretorioTrabalho() whenever no folder is given.
const QString arquivoPortas = QStringLiteral("PORT.INI");
// The label printer's graphic upload port, a bare line "[PORTA] X". Before the scale and the
// reader had sections of their own, also their shared settings (Porta=, BaudRate= …).
const QString secaoPortaEtiqueta = QStringLiteral("PORTA");
// Maps COMn/LPTn names, upper-cased, to device paths.
const QString secaoDispositivos = QStringLiteral("DISPOSITIVOS");
QString textoDispositivoDesconhecido()
{
    return Texto::tr("Dispositivo desconhecido.\rEntre em contato com o suporte técnico!");
}

// Anchored and case-insensitive, so "com12" matches with "12" captured, while "COM1x" does not
// match.
const QRegularExpression& nomeCom()
{
    static const QRegularExpression re(QStringLiteral("^COM([0-9]+)$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression& nomeLpt()
{
    static const QRegularExpression re(QStringLiteral("^LPT([0-9]+)$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Qt keeps the name without "/dev/"; the settings file and the comparisons want the path.
QString caminhoAtual(const QSerialPort& port)
{
    // For example, "ttyS0" becomes "/dev/ttyS0", "/dev/ttyUSB0" is kept as it is, and an empty
    // name stays empty.
    const QString n = port.portName();
    return n.isEmpty() || n.startsWith(u'/') ? n : QStringLiteral("/dev/") + n;
}

// A float column read as an integer rounds, as the ERP's field access did (half to even).
int inteiroArredondado(const QVariant& v)
{
    // Half to even means 2.5 becomes 2 and 3.5 becomes 4; a NULL column converts to 0.0 and yields
    // 0.
    return int(roundHalfEven(v.toDouble()));
}

} // namespace

// Translated in two pieces around the port name, which is inserted unchanged.
QString textoPortaIndisponivel(const QString& nome)
{
    return Texto::tr("Porta de Comunicação parametrizada \"") + nome +
           Texto::tr("\" não existe ou está indisponível.");
}

// Compared upper-cased, so "ímpar" matches "ÍMPAR". Any unrecognised text, including an empty or
// NULL column, becomes ppEspaco.
TParidadePeriferico paridadeDeTexto(const QString& text)
{
    const QString t = text.toUpper();
    if (t == QStringLiteral("NENHUM"))
        return ppNenhum;
    if (t == QStringLiteral("PAR"))
        return ppPar;
    if (t == QStringLiteral("ÍMPAR"))
        return ppImpar;
    if (t == QStringLiteral("MARCA"))
        return ppMarca;
    return ppEspaco;
}

// Any text other than HARDWARE or SOFTWARE, in any case, becomes cfNenhum.
TControleFluxo controleFluxoDeTexto(const QString& text)
{
    const QString t = text.toUpper();
    if (t == QStringLiteral("HARDWARE"))
        return cfHardware;
    if (t == QStringLiteral("SOFTWARE"))
        return cfSoftware;
    return cfNenhum;
}

// COMn names are upper-cased, so "com3" becomes "COM3" and later matches PORT.INI keys and other
// stored names. Any other text is only trimmed.
QString nomePortaArmazenado(const QString& stored)
{
    const QString t = stored.trimmed();
    return nomeCom().match(t).hasMatch() ? t.toUpper() : t;
}

// A name with a '/' is taken as a path and returned unchanged. COMn/LPTn is looked up in PORT.INI,
// which is read on each call. Any other bare name gets "/dev/" in front, so "ttyUSB0" becomes
// "/dev/ttyUSB0".
QString caminhoPorta(const QString& name)
{
    const QString n = name.trimmed();
    if (n.isEmpty() || n.contains(u'/'))
        return n;
    const QRegularExpressionMatch com = nomeCom().match(n);
    const QRegularExpressionMatch lpt = nomeLpt().match(n);
    if (com.hasMatch() || lpt.hasMatch()) {
        IniFile ini;
        ini.load(QDir(diretorioTrabalho()).filePath(arquivoPortas));
        // Looked up upper-cased, matching the upper-cased keys; an entry with an empty value falls
        // back to the kernel path.
        const QString mapped = ini.value(secaoDispositivos, n.toUpper());
        if (!mapped.isEmpty())
            return mapped;
        // The printer ports of the old platform were 1-based; the kernel counts from 0.
        if (lpt.hasMatch())
            return QStringLiteral("/dev/usb/lp") + QString::number(lpt.captured(1).toInt() - 1);
        return QStringLiteral("/dev/ttyS") + QString::number(com.captured(1).toInt() - 1);
    }
    return QStringLiteral("/dev/") + n;
}

// ---------------------------------------------------------------------------------------- load

TParametrizacaoPeriferico carregarParametrizacaoPeriferico(const QSqlDatabase& db,
                                                           qlonglong codigoEmpresa,
                                                           const QString& nomeEstacao,
                                                           qlonglong itemBalanca)
{
    // Item columns fall back to the station's, model columns to the item's. The default-item
    // filter stays in WHERE: in ON it would keep stations whose items are all non-default.
    QString sql = QStringLiteral(
        "SELECT /*ROTINASBALANCA*/"
        " coalesce(PBI.ARMAZENA_BUFFER, P.ARMAZENA_BUFFER) AS ARMAZENA_BUFFER,"
        " coalesce(B.NOME_MODELO_BALANCA, P.BALANCA) AS BALANCA,"
        " coalesce(B.ROTINA, 'G') AS ROTINA,"
        " coalesce(PBI.PORTA, P.PORTA) AS PORTA,"
        " coalesce(PBI.SLEEP, P.SLEEP) AS SLEEP,"
        " coalesce(PBI.CARACTER_ESTAB, P.CARACTER_ESTAB) AS CARACTER_ESTAB,"
        " coalesce(PBI.CARACTER_ZERADA, P.CARACTER_ZERADA) AS CARACTER_ZERADA,"
        " coalesce(PBI.MASCARA_STRING_PESO, P.MASCARA_STRING_PESO) AS MASCARA_STRING_PESO,"
        " coalesce(PBI.UTILIZA_ESTABILIZACAO_BALANCA, P.UTILIZA_ESTABILIZACAO_BALANCA)"
        "   AS UTILIZA_ESTABILIZACAO_BALANCA,"
        " P.UTILIZA_ESTABILIZACAO_BALANCAO,"
        " coalesce(PBI.TAMANHO_BUFFER, 0) AS TAMANHO_BUFFER,"
        " coalesce(PBI.TAMANHO_STRING, P.TAMANHO_STRING) AS TAMANHO_STRING,"
        " coalesce(PBI.NUMERO_DECIMAIS, P.NUMERO_DECIMAIS) AS NUMERO_DECIMAIS,"
        " coalesce(PBI.INICIO_STRING, P.INICIO_STRING) AS INICIO_STRING,"
        " coalesce(PBI.FIM_STRING, P.FIM_STRING) AS FIM_STRING,"
        " coalesce(PBI.POSICOES_PESO, P.POSICOES_PESO) AS POSICOES_PESO,"
        " coalesce(PBI.POSICOES_ESTAB, P.POSICOES_ESTAB) AS POSICOES_ESTAB,"
        " coalesce(PBI.QUANTIDADE_VERIFICACAO_PESO, P.QUANTIDADE_VERIFICACAO_PESO)"
        "   AS QUANTIDADE_VERIFICACAO_PESO,"
        " coalesce(PBI.VARIACAO_VERIFICACAO_PESO, P.VARIACAO_VERIFICACAO_PESO)"
        "   AS VARIACAO_VERIFICACAO_PESO,"
        " coalesce(PBI.BITS_SEGUNDOS, P.BITS_SEGUNDOS) AS BITS_SEGUNDOS,"
        " coalesce(PBI.BITS_DADOS, P.BITS_DADOS) AS BITS_DADOS,"
        " coalesce(PBI.BITS_PARADA, P.BITS_PARADA) AS BITS_PARADA,"
        " coalesce(PBI.PARIDADE, P.PARIDADE) AS PARIDADE,"
        " coalesce(PBI.CONTROLE_FLUXO, P.CONTROLE_FLUXO) AS CONTROLE_FLUXO,"
        " coalesce(PBI.INTERVALO_PESO, P.INTERVALO_PESO) AS INTERVALO_PESO,"
        " P.PORTA_LEITOR, P.TIPO_LEITOR, P.STRING_INICIO_LEITOR, P.STRING_FIM_LEITOR,"
        " P.BITS_SEGUNDOS_LEITOR, P.BITS_DADOS_LEITOR, P.BITS_PARADA_LEITOR, P.PARIDADE_LEITOR,"
        " P.CONTROLE_FLUXO_LEITOR, P.ENVIAR_FEEDBACK_LEITOR_SERIAL,"
        " coalesce(PBI.FORMA_ENVIO_PESO, B.FORMA_ENVIO_PESO) AS FORMA_ENVIO_PESO,"
        " coalesce(PBI.POSICAO_INICIO_SEQ_PESAGEM, B.POSICAO_INICIO_SEQ_PESAGEM)"
        "   AS POSICAO_INICIO_SEQ_PESAGEM,"
        " coalesce(PBI.TAMANHO_SEQ_PESAGEM, B.TAMANHO_SEQ_PESAGEM) AS TAMANHO_SEQ_PESAGEM,"
        " P.ATIVA_LEITOR_2, P.PORTA_LEITOR_2, P.TIPO_LEITOR_2, P.STRING_INICIO_LEITOR_2,"
        " P.STRING_FIM_LEITOR_2, P.BITS_SEGUNDOS_LEITOR_2, P.BITS_DADOS_LEITOR_2,"
        " P.BITS_PARADA_LEITOR_2, P.PARIDADE_LEITOR_2, P.CONTROLE_FLUXO_LEITOR_2,"
        " P.ENV_FEEDBACK_LEITOR_SERIAL_2, P.TAMANHO_STRING_LEITOR_2,"
        " P.PORTA_LEITOR_PH, P.TIPO_LEITOR_PH, P.BITS_SEGUNDOS_LEITOR_PH, P.BITS_DADOS_LEITOR_PH,"
        " P.BITS_PARADA_LEITOR_PH, P.PARIDADE_LEITOR_PH, P.CONTROLE_FLUXO_LEITOR_PH,"
        " P.UTILIZA_LEITOR_PH, P.STRING_INICIO_LEITOR_PH, P.STRING_FIM_LEITOR_PH,"
        " P.TAMANHO_MEDICAO_PH, P.POSICAO_INICIO_MEDICAO_PH, P.NUMERO_DECIMAIS_MEDICAO_PH,"
        " P.TAMANHO_STRING_LEITOR_PH,"
        " P.USA_SPOOL_IMPRESSAO_ETIQUETA, P.TERMINAL_SEM_PORTA_SERIAL, P.UTILIZA_RFID,"
        " P.EQUIP_CLAS_UTILIZA, P.EQUIP_CLAS_CONFIRMACAO_AUTO, P.EQUIP_CLAS_CARC_INI_STR,"
        " P.EQUIP_CLAS_CARC_FIM_STR, P.EQUIP_CLAS_PORTA, P.EQUIP_CLAS_BITS_SEGUNDOS,"
        " P.EQUIP_CLAS_BITS_DADOS, P.EQUIP_CLAS_BITS_PARADA, P.EQUIP_CLAS_PARIDADE,"
        " P.EQUIP_CLAS_CONTROLE_FLUXO, P.EQUIP_CLAS_INICIO_TOUCINHO, P.EQUIP_CLAS_TAMANHO_TOUCINHO,"
        " P.EQUIP_CLAS_INICIO_LOMBO, P.EQUIP_CLAS_TAMANHO_LOMBO, P.EQUIP_CLAS_INICIO_PCM,"
        " P.EQUIP_CLAS_TAMANHO_PCM,"
        " PBI.COMANDO_LEITURA_BALANCA, PBI.PROTOCOLO_CAPTURA_PESO, P.TROCAR_PROD_BALANCA_ZERADA,"
        " P.PORTA_IMPRESSORA_1, P.PORTA_IMPRESSORA_2, PBI.COMUNICACAO, PBI.IP, PBI.IP_PORTA,"
        " P.TERMINAL_DIF, PBI.DETECTAR_PORTA_SERIAL,"
        " PBI.ID_PARAMETRO_BALANCA_ITEM::double precision AS ID_PARAMETRO_BALANCA_ITEM,"
        " P.ID_PARAMETRO_BALANCA::double precision AS ID_PARAMETRO_BALANCA"
        " FROM ZERAN_PCP.PARAMETRO_BALANCA P"
        " LEFT JOIN ZERAN_PCP.PARAMETRO_BALANCA_ITEM PBI"
        "   ON P.ID_PARAMETRO_BALANCA = PBI.ID_PARAMETRO_BALANCA"
        " LEFT JOIN ZERAN_PCP.BALANCA B ON PBI.ID_BALANCA = B.ID_BALANCA"
        " WHERE P.ESTACAO = :NOME_ESTACAO"
        "   AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    // A nonzero item selects exactly that item. Zero keeps the default items, and
    // coalesce(PBI.PADRAO, 1) also keeps a station with no items at all, whose LEFT JOIN yields
    // NULLs.
    if (itemBalanca != 0) {
        sql += QStringLiteral(" AND PBI.ID_PARAMETRO_BALANCA_ITEM = :ITEM_BALANCA");
    } else {
        sql += QStringLiteral(" AND coalesce(PBI.PADRAO, 1) = 1");
        // The statement names :ITEM_BALANCA in both branches, so the unconditional bind below
        // always has the same placeholder to fill.
        sql += QStringLiteral(" AND :ITEM_BALANCA = :ITEM_BALANCA");
    }
    // Several default items: the first one, always the same.
    sql += QStringLiteral(" ORDER BY PBI.ID_PARAMETRO_BALANCA_ITEM");

    // Returned as constructed when no row matches; Parametrizado is set only after a row is found,
    // and callers tell the two cases apart by it.
    TParametrizacaoPeriferico p;
    Query q(db, sql);
    q.bind(QStringLiteral("NOME_ESTACAO"), nomeEstacao);
    q.bind(QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa);
    q.bind(QStringLiteral("ITEM_BALANCA"), itemBalanca);
    q.exec();
    if (!q.next())
        return p;

    // The helpers read by result label. Through QVariant's conversions a NULL column comes out as
    // 0, an empty string or 0.0.
    const auto v = [&q](const char* column) { return q.value(QLatin1String(column)); };
    const auto i = [&v](const char* column) { return v(column).toInt(); };
    const auto s = [&v](const char* column) { return v(column).toString(); };
    const auto r = [&v](const char* column) { return v(column).toDouble(); };
    // Stored port names are normalised on the way in, so a "com2" in the database compares equal
    // to "COM2" later.
    const auto porta = [&s](const char* column) { return nomePortaArmazenado(s(column)); };

    p.Parametrizado = true;
    // Compared with 1, so NULL or any other value gives false.
    p.ArmazenaBuffer = i("ARMAZENA_BUFFER") == 1;
    p.Balanca = s("BALANCA").toUpper();
    p.TipoRotinaBalanca = s("ROTINA").toUpper();
    p.PortaComunicacao = porta("PORTA");
    p.TempoEspera = i("SLEEP");
    // Only the first character is kept; an empty or NULL column gives an empty string.
    p.CaracterEstab = s("CARACTER_ESTAB").left(1);
    p.CaracterOsc = s("CARACTER_ZERADA").left(1);
    p.MascaraStringPeso = s("MASCARA_STRING_PESO");
    p.UtilizaEstabilizacaoBalanca = i("UTILIZA_ESTABILIZACAO_BALANCA");
    p.UtilizaEstabilizacaoBalancao = i("UTILIZA_ESTABILIZACAO_BALANCAO");
    p.TamanhoBuffer = i("TAMANHO_BUFFER");
    p.TamanhoString = i("TAMANHO_STRING");
    p.NumeroDecimais = i("NUMERO_DECIMAIS");
    p.CaracterInicio = i("INICIO_STRING");
    p.CaracterFim = i("FIM_STRING");
    p.PosicoesInicioPeso = i("POSICOES_PESO");
    p.PosicoesInicioEstab = i("POSICOES_ESTAB");
    p.QuantidadeVerificacaoPeso = i("QUANTIDADE_VERIFICACAO_PESO");
    // Rounded rather than truncated: a stored 2.5 becomes 2 and 2.6 becomes 3.
    p.VariacaoVerificacaoPeso = inteiroArredondado(v("VARIACAO_VERIFICACAO_PESO"));
    p.BitsSegundos = i("BITS_SEGUNDOS");
    p.BitsDados = i("BITS_DADOS");
    // Read as double so that 1.5 stop bits reaches aplicarConfiguracaoLinha intact.
    p.BitsParada = r("BITS_PARADA");
    p.Paridade = paridadeDeTexto(s("PARIDADE"));
    p.ControleFluxo = controleFluxoDeTexto(s("CONTROLE_FLUXO"));
    p.IntervaloPeso = i("INTERVALO_PESO");
    p.PortaComunicacaoLeitor = porta("PORTA_LEITOR");
    p.TipoLeitor = s("TIPO_LEITOR");
    p.StringInicioLeitor = s("STRING_INICIO_LEITOR");
    p.StringFimLeitor = s("STRING_FIM_LEITOR");
    p.BitsSegundosLeitor = i("BITS_SEGUNDOS_LEITOR");
    p.BitsDadosLeitor = i("BITS_DADOS_LEITOR");
    p.BitsParadaLeitor = r("BITS_PARADA_LEITOR");
    p.ParidadeLeitor = paridadeDeTexto(s("PARIDADE_LEITOR"));
    p.ControleFluxoLeitor = controleFluxoDeTexto(s("CONTROLE_FLUXO_LEITOR"));
    p.EnviarFeedBackLeitorSerial = i("ENVIAR_FEEDBACK_LEITOR_SERIAL");
    p.FormaEnvioPeso = i("FORMA_ENVIO_PESO");
    p.PosicaoInicioIndicadorPesagem = i("POSICAO_INICIO_SEQ_PESAGEM");
    p.TamanhoIndicadorPesagem = i("TAMANHO_SEQ_PESAGEM");
    p.AtivaLeitor2 = i("ATIVA_LEITOR_2");
    p.PortaComunicacaoLeitor2 = porta("PORTA_LEITOR_2");
    p.TipoLeitor2 = s("TIPO_LEITOR_2");
    p.StringInicioLeitor2 = s("STRING_INICIO_LEITOR_2");
    p.StringFimLeitor2 = s("STRING_FIM_LEITOR_2");
    p.BitsSegundosLeitor2 = i("BITS_SEGUNDOS_LEITOR_2");
    p.BitsDadosLeitor2 = i("BITS_DADOS_LEITOR_2");
    p.BitsParadaLeitor2 = r("BITS_PARADA_LEITOR_2");
    p.ParidadeLeitor2 = paridadeDeTexto(s("PARIDADE_LEITOR_2"));
    p.ControleFluxoLeitor2 = controleFluxoDeTexto(s("CONTROLE_FLUXO_LEITOR_2"));
    p.EnviarFeedBackLeitorSerial2 = i("ENV_FEEDBACK_LEITOR_SERIAL_2");
    p.PortaComunicacaoLeitorPH = porta("PORTA_LEITOR_PH");
    p.TipoLeitorPH = s("TIPO_LEITOR_PH");
    p.BitsSegundosLeitorPH = i("BITS_SEGUNDOS_LEITOR_PH");
    p.BitsDadosLeitorPH = i("BITS_DADOS_LEITOR_PH");
    p.BitsParadaLeitorPH = r("BITS_PARADA_LEITOR_PH");
    p.ParidadeLeitorPH = paridadeDeTexto(s("PARIDADE_LEITOR_PH"));
    p.ControleFluxoLeitorPH = controleFluxoDeTexto(s("CONTROLE_FLUXO_LEITOR_PH"));
    p.TerminalPossuiLeitorPH = i("UTILIZA_LEITOR_PH");
    p.StringInicioLeitorPH = s("STRING_INICIO_LEITOR_PH");
    p.StringFimLeitorPH = s("STRING_FIM_LEITOR_PH");
    p.TamanhoMedicaoPH = i("TAMANHO_MEDICAO_PH");
    p.PosicaoInicioMedicaoPH = i("POSICAO_INICIO_MEDICAO_PH");
    p.NumeroDecimaisMedicaoPH = i("NUMERO_DECIMAIS_MEDICAO_PH");
    p.UsaSpoolImpressaoEtiqueta = i("USA_SPOOL_IMPRESSAO_ETIQUETA") == 1;
    p.TerminalSemPortaSerial = i("TERMINAL_SEM_PORTA_SERIAL");
    p.utilizaRFID = i("UTILIZA_RFID");
    p.EquipClasConfirmacaoAuto = i("EQUIP_CLAS_CONFIRMACAO_AUTO") == 1;
    p.EquipClasCarcIniStr = s("EQUIP_CLAS_CARC_INI_STR");
    p.EquipClasCarcFimStr = s("EQUIP_CLAS_CARC_FIM_STR");
    p.EquipClasPortaComunicacao = porta("EQUIP_CLAS_PORTA");
    p.EquipClasBitsSegundos = i("EQUIP_CLAS_BITS_SEGUNDOS");
    p.EquipClasBitsDados = i("EQUIP_CLAS_BITS_DADOS");
    // Here the stop bits are rounded to an integer, so a stored 1.5 becomes 2 under half to even.
    p.EquipClasBitsParada = inteiroArredondado(v("EQUIP_CLAS_BITS_PARADA"));
    p.EquipClasParidade = paridadeDeTexto(s("EQUIP_CLAS_PARIDADE"));
    p.EquipClasControleFluxo = controleFluxoDeTexto(s("EQUIP_CLAS_CONTROLE_FLUXO"));
    p.PosicaoInicialToucinho = qint16(i("EQUIP_CLAS_INICIO_TOUCINHO"));
    p.TamanhoToucinho = qint16(i("EQUIP_CLAS_TAMANHO_TOUCINHO"));
    p.PosicaoInicialLombo = qint16(i("EQUIP_CLAS_INICIO_LOMBO"));
    p.TamanhoLombo = qint16(i("EQUIP_CLAS_TAMANHO_LOMBO"));
    p.PosicaoCarneMagra = qint16(i("EQUIP_CLAS_INICIO_PCM"));
    p.TamanhoCarneMagra = qint16(i("EQUIP_CLAS_TAMANHO_PCM"));
    // The columns are narrowed to qint16.
    p.ComandoLeituraPrix = qint16(i("COMANDO_LEITURA_BALANCA"));
    p.protocoloBalancaPrix = qint16(i("PROTOCOLO_CAPTURA_PESO"));
    p.trocarProdBalancaZerada = qint16(i("TROCAR_PROD_BALANCA_ZERADA"));
    // Reads the same PROTOCOLO_CAPTURA_PESO column as protocoloBalancaPrix above, so the two
    // fields always hold the same value.
    p.protocoloCapturaPeso = qint16(i("PROTOCOLO_CAPTURA_PESO"));
    p.portaImpressora1 = s("PORTA_IMPRESSORA_1");
    p.portaImpressora2 = s("PORTA_IMPRESSORA_2");
    p.balancaComunicacao = s("COMUNICACAO");
    p.balancaIP = s("IP");
    p.balancaIpPorta = i("IP_PORTA");
    p.terminalDIF = qint16(i("TERMINAL_DIF"));
    p.detectar_porta_serial = qint16(i("DETECTAR_PORTA_SERIAL"));
    p.id_parametro_balanca_item = r("ID_PARAMETRO_BALANCA_ITEM");
    p.id_parametro_balanca = r("ID_PARAMETRO_BALANCA");
    return p;
}

// Item 0 takes the default-item branch of the filter.
TParametrizacaoPeriferico carregarParametrizacaoPadrao(const QSqlDatabase& db,
                                                       qlonglong codigoEmpresa,
                                                       const QString& nomeEstacao)
{
    return carregarParametrizacaoPeriferico(db, codigoEmpresa, nomeEstacao, 0);
}

// ------------------------------------------------------------------------------- line settings

void aplicarConfiguracaoLinha(QSerialPort& port, TipoLinha tipo, int bitsSegundos, int bitsDados,
                              double bitsParada, TParidadePeriferico paridade,
                              TControleFluxo controleFluxo)
{
    // Only a rate in the list for the line type is applied; any other value leaves the port's
    // current rate. The reader's list is the narrower one.
    static const QList<int> taxasBalanca = {110,   300,   600,    1200,   2400,
                                            4800,  9600,  14400,  19200,  38400,
                                            56000, 57600, 115200, 128000, 256000};
    static const QList<int> taxasLeitor = {2400, 4800, 9600, 14400, 19200, 38400};
    const QList<int>& taxas = tipo == TipoLinha::Balanca ? taxasBalanca : taxasLeitor;
    if (taxas.contains(bitsSegundos))
        port.setBaudRate(bitsSegundos);
    // Data bits outside 5 to 8 (NULL read as 0, for instance) leave the current setting.
    if (bitsDados >= 5 && bitsDados <= 8)
        port.setDataBits(QSerialPort::DataBits(bitsDados));
    // The comparisons are exact: 1 gives one stop bit, 1.5 one and a half, and anything else,
    // including 0 from a NULL column, gives two.
    if (bitsParada == 1)
        port.setStopBits(QSerialPort::OneStop);
    else if (bitsParada == 1.5)
        port.setStopBits(QSerialPort::OneAndHalfStop);
    else
        port.setStopBits(QSerialPort::TwoStop);
    switch (paridade) {
    case ppNenhum:
        port.setParity(QSerialPort::NoParity);
        break;
    case ppPar:
        port.setParity(QSerialPort::EvenParity);
        break;
    case ppImpar:
        port.setParity(QSerialPort::OddParity);
        break;
    case ppMarca:
        port.setParity(QSerialPort::MarkParity);
        break;
    case ppEspaco:
        port.setParity(QSerialPort::SpaceParity);
        break;
    }
    switch (controleFluxo) {
    case cfNenhum:
        port.setFlowControl(QSerialPort::NoFlowControl);
        break;
    case cfHardware:
        port.setFlowControl(QSerialPort::HardwareControl);
        break;
    case cfSoftware:
        port.setFlowControl(QSerialPort::SoftwareControl);
        break;
    }
}

// Compares the opened port with what was configured, logs each difference and also returns the
// list. A bitsSegundos of 0 or less skips the rate comparison.
QStringList verificarConfiguracaoLinha(const QSerialPort& port, int bitsSegundos, double bitsParada)
{
    QStringList diferencas;
    // Flagged whether the 1.5 came from the request or from what the port reports.
    if (port.stopBits() == QSerialPort::OneAndHalfStop || bitsParada == 1.5)
        diferencas << QStringLiteral("%1: 1.5 stop bits do not exist on this system's serial "
                                     "lines; the line runs with 1")
                          .arg(port.portName());
    if (bitsSegundos > 0 && port.baudRate() != bitsSegundos)
        diferencas << QStringLiteral("%1: configured at %2 baud, the line runs at %3")
                          .arg(port.portName())
                          .arg(bitsSegundos)
                          .arg(port.baudRate());
    for (const QString& d : std::as_const(diferencas))
        qCWarning(lcDevices).noquote() << d;
    return diferencas;
}

// ------------------------------------------------------------------------------ settings file

QString diretorioTrabalho()
{
    // Owner-only: another user must not be able to plant a PORT.INI that redirects the scale.
    const QString dir = configDir();
    // The folder is set to 0700 on every call, so callers that invoke it only for this effect
    // tighten the folder before a port opens.
    QFile::setPermissions(dir,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return dir;
}

namespace {

QString arquivoEm(const QString& pasta, const QString& arquivo)
{
    // A blank folder argument selects the working directory.
    const QString p = pasta.trimmed().isEmpty() ? diretorioTrabalho() : pasta;
    return QDir(p).filePath(arquivo);
}

// Writes the texts carregarConfiguracaoPorta parses after lower-casing; any parity not listed is
// written as "None".
QString textoParidade(QSerialPort::Parity p)
{
    switch (p) {
    case QSerialPort::EvenParity:
        return QStringLiteral("Even");
    case QSerialPort::OddParity:
        return QStringLiteral("Odd");
    case QSerialPort::MarkParity:
        return QStringLiteral("Mark");
    case QSerialPort::SpaceParity:
        return QStringLiteral("Space");
    default:
        return QStringLiteral("None");
    }
}

QString textoFluxo(QSerialPort::FlowControl f)
{
    switch (f) {
    case QSerialPort::HardwareControl:
        return QStringLiteral("Hardware");
    case QSerialPort::SoftwareControl:
        return QStringLiteral("Software");
    default:
        return QStringLiteral("None");
    }
}

} // namespace

// The PORT.INI section of each line type; closing records into it and loading prefers it.
QString componentePorta(TipoLinha tipo)
{
    return tipo == TipoLinha::Balanca ? QStringLiteral("ComPortBalanca")
                                      : QStringLiteral("ComPortLeitor");
}

// Does nothing for a null port. It writes the port's live values, which may differ from the
// database parameters when a rate or data-bit count was rejected.
void salvarConfiguracaoPorta(QSerialPort* porta, TipoLinha tipo, const QString& pasta,
                             const QString& arquivo)
{
    guarded([&] {
        if (!porta)
            return;
        const QString path = arquivoEm(pasta, arquivo);
        IniFile ini;
        ini.load(path); // keeps the port-name mapping, the other port and anything else
        const QString secao = componentePorta(tipo);
        ini.setValue(secao, QStringLiteral("Porta"), caminhoAtual(*porta));
        ini.setValue(secao, QStringLiteral("BaudRate"), QString::number(porta->baudRate()));
        ini.setValue(secao, QStringLiteral("DataBits"), QString::number(porta->dataBits()));
        // "1", "1.5" and "2" are exactly the texts the loader accepts back.
        ini.setValue(secao, QStringLiteral("StopBits"),
                     porta->stopBits() == QSerialPort::OneStop          ? QStringLiteral("1")
                     : porta->stopBits() == QSerialPort::OneAndHalfStop ? QStringLiteral("1.5")
                                                                        : QStringLiteral("2"));
        ini.setValue(secao, QStringLiteral("Parity"), textoParidade(porta->parity()));
        ini.setValue(secao, QStringLiteral("FlowControl"), textoFluxo(porta->flowControl()));
        if (!ini.save(path))
            qCWarning(lcDevices) << "cannot write" << path;
    });
}

// Returns false for a null port, an unloadable file or an empty Porta. Otherwise it returns true,
// and each missing or invalid key leaves that one setting as it was.
bool carregarConfiguracaoPorta(QSerialPort* porta, TipoLinha tipo, const QString& pasta,
                               const QString& arquivo)
{
    if (!porta)
        return false;
    IniFile ini;
    if (!ini.load(arquivoEm(pasta, arquivo)))
        return false;
    // A file of the old layout kept both ports' settings as keys of [PORTA], written by whichever
    // closed last. Until this port has a section of its own they still are its settings, as they
    // were before: an unparameterised reader, which takes its port from here and writes its
    // section only once it has been open, keeps its port instead of losing it for good. The bare
    // line of [PORTA] is the label printer's and is never taken.
    const QString componente = componentePorta(tipo);
    // For example, a file holding only [PORTA] with Porta=COM2 makes the reader and the scale both
    // read from [PORTA] until their own sections are written.
    const QString secao =
        !ini.hasSection(componente) && ini.contains(secaoPortaEtiqueta, QStringLiteral("Porta"))
            ? secaoPortaEtiqueta
            : componente;
    const QString nome = ini.value(secao, QStringLiteral("Porta"));
    if (nome.isEmpty())
        return false;
    // The stored name is mapped to a path: "COM2" gives the [DISPOSITIVOS] entry or "/dev/ttyS1".
    porta->setPortName(caminhoPorta(nome));
    // tryStrToInt yields nothing for a non-numeric text, which leaves the current rate.
    if (const auto b = tryStrToInt(ini.value(secao, QStringLiteral("BaudRate"))))
        porta->setBaudRate(*b);
    if (const auto d = tryStrToInt(ini.value(secao, QStringLiteral("DataBits")));
        d && *d >= 5 && *d <= 8)
        porta->setDataBits(QSerialPort::DataBits(*d));
    const QString stop = ini.value(secao, QStringLiteral("StopBits"));
    // Only these exact texts are honoured; any other StopBits value leaves the port as it was.
    if (stop == QStringLiteral("1"))
        porta->setStopBits(QSerialPort::OneStop);
    else if (stop == QStringLiteral("1.5"))
        porta->setStopBits(QSerialPort::OneAndHalfStop);
    else if (stop == QStringLiteral("2"))
        porta->setStopBits(QSerialPort::TwoStop);
    const QString parity = ini.value(secao, QStringLiteral("Parity")).toLower();
    if (parity == QStringLiteral("none"))
        porta->setParity(QSerialPort::NoParity);
    else if (parity == QStringLiteral("even"))
        porta->setParity(QSerialPort::EvenParity);
    else if (parity == QStringLiteral("odd"))
        porta->setParity(QSerialPort::OddParity);
    else if (parity == QStringLiteral("mark"))
        porta->setParity(QSerialPort::MarkParity);
    else if (parity == QStringLiteral("space"))
        porta->setParity(QSerialPort::SpaceParity);
    const QString flow = ini.value(secao, QStringLiteral("FlowControl")).toLower();
    if (flow == QStringLiteral("hardware"))
        porta->setFlowControl(QSerialPort::HardwareControl);
    else if (flow == QStringLiteral("software"))
        porta->setFlowControl(QSerialPort::SoftwareControl);
    else if (flow == QStringLiteral("none"))
        porta->setFlowControl(QSerialPort::NoFlowControl);
    return true;
}

// ------------------------------------------------------------------------- open, probe, close

bool portaSerialDisponivel(const QString& nome)
{
    // The name is mapped first, so COMn and LPTn are checked at their real paths. A missing path
    // returns false without any open attempt.
    const QString path = caminhoPorta(nome);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    // Qt's open is exclusive (lock file and TIOCEXCL): it fails on a port someone else holds.
    QSerialPort trial;
    trial.setPortName(path);
    // The trial port is closed at once; true only means an exclusive read-write open succeeded at
    // this moment.
    const bool ok = trial.open(QIODevice::ReadWrite);
    trial.close();
    return ok;
}

namespace {

// One opening of a device: from abrirPorta… (or the first timed step asked of a device nobody
// opened) to fecharPorta. Every timed step runs in its context, so closing, which destroys it,
// cancels them all at once, and a later opening never receives a step of an earlier one: a quick
// series of scale changes cannot leave the socket on a scale the operator has already left.
class Abertura : public QObject
{
    Q_OBJECT
public:
    // Parented to the device, so destroying the device also destroys the opening and its steps.
    // tipo is fixed here.
    explicit Abertura(QObject* dispositivo, std::optional<TipoLinha> tipoLinha = std::nullopt)
        : QObject(dispositivo)
        , tipo(tipoLinha)
    {
        // The socket's error of this opening: the connection check names it as the cause.
        if (auto* socket = qobject_cast<QAbstractSocket*>(dispositivo))
            connectGuarded(socket, &QAbstractSocket::errorOccurred, this,
                           [this](QAbstractSocket::SocketError erro) { erroSocket = erro; });
    }

    // Direct children only. The opening functions close first and garantir reuses an existing
    // opening, so a device carries at most one.
    static Abertura* de(QObject* dispositivo)
    {
        return dispositivo
                   ? dispositivo->findChild<Abertura*>(QString(), Qt::FindDirectChildrenOnly)
                   : nullptr;
    }
    // An opening created here has no tipo, so fecharPorta will not record PORT.INI settings for
    // it.
    static Abertura* garantir(QObject* dispositivo)
    {
        Abertura* a = de(dispositivo);
        return a ? a : new Abertura(dispositivo);
    }

    // Whose settings the port holds: the section of PORT.INI closing records them in. None for a
    // port this module did not open.
    const std::optional<TipoLinha> tipo;
    // host:port as it was asked for: a failed connection forgets its address.
    QString endereco;
    // Kept because by the time the check runs the socket may report a different error than the one
    // that failed the connection.
    std::optional<QAbstractSocket::SocketError> erroSocket;
    // The port's sampling (a detection or a single sample) while it runs.
    QPointer<QObject> amostragem;
};

} // namespace

// tipo is read before the opening is deleted. Deleting it destroys its timers and any sampler,
// whose destructor closes a port left on a candidate. Such a port is therefore already closed at
// the isOpen test, and its candidate settings are never saved.
void fecharPorta(QObject* dispositivo)
{
    std::optional<TipoLinha> tipo;
    if (Abertura* abertura = Abertura::de(dispositivo)) {
        tipo = abertura->tipo;
        delete abertura;
    }
    if (auto* port = qobject_cast<QSerialPort*>(dispositivo)) {
        if (port->isOpen()) {
            if (tipo)
                salvarConfiguracaoPorta(port, *tipo, QString(), arquivoPortas);
            port->clear();
            port->close();
        }
    } else if (auto* socket = qobject_cast<QTcpSocket*>(dispositivo)) {
        // abort drops pending data and resets the socket immediately, without waiting for a
        // graceful close.
        if (socket->state() != QAbstractSocket::UnconnectedState)
            socket->abort();
    }
}

namespace {

// Any exception from the open is caught and reported as false. On success the buffers are cleared
// before the line check, so no stale bytes reach the reader.
bool abrirSerial(QSerialPort* port, const QString& nome, int bitsSegundos, double bitsParada)
{
    try {
        if (!port->open(QIODevice::ReadWrite)) {
            qCWarning(lcDevices) << "cannot open" << nome << port->errorString();
            return false;
        }
        port->clear();
        verificarConfiguracaoLinha(*port, bitsSegundos, bitsParada);
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

// Returns true only for a serial port opened here. A TCP socket always returns false because its
// connection is attempted later, and its outcome comes from verificarConexaoBalanca. With
// silenciosa, warnings go to the log instead of a prompt.
bool abrirPortaBalanca(QObject* dispositivo, const TParametrizacaoPeriferico& p, bool silenciosa)
{
    const auto avisar = [silenciosa](const QString& texto) {
        if (silenciosa)
            qCInfo(lcDevices) << texto;
        else
            warn(tituloAdvertencia(), texto);
    };
    // Called for its permission side effect before any port is touched.
    diretorioTrabalho();
    // Closing first cancels the steps of any previous opening, then the new Abertura replaces it.
    fecharPorta(dispositivo);
    if (auto* port = qobject_cast<QSerialPort*>(dispositivo)) {
        new Abertura(port, TipoLinha::Balanca);
        // When the scale is not parameterised, the port and line settings come from PORT.INI. The
        // checks below still go by p.PortaComunicacao, so an empty one returns false without a
        // warning.
        if (p.Parametrizado) {
            port->setPortName(caminhoPorta(p.PortaComunicacao));
            aplicarConfiguracaoLinha(*port, TipoLinha::Balanca, p.BitsSegundos, p.BitsDados,
                                     p.BitsParada, p.Paridade, p.ControleFluxo);
        } else {
            carregarConfiguracaoPorta(port, TipoLinha::Balanca, QString(), arquivoPortas);
        }
        if (p.PortaComunicacao.isEmpty())
            return false;
        if (!portaSerialDisponivel(p.PortaComunicacao)) {
            avisar(textoPortaIndisponivel(p.PortaComunicacao));
            return false;
        }
        return abrirSerial(port, p.PortaComunicacao, p.BitsSegundos, p.BitsParada);
    }
    if (auto* socket = qobject_cast<QTcpSocket*>(dispositivo)) {
        const QString host = p.balancaIP.trimmed();
        const int tcpPort = p.balancaIpPorta;
        // The address is recorded as requested, so the check can name it even after a failed
        // connection has cleared the socket's peer.
        auto* abertura = new Abertura(socket, TipoLinha::Balanca);
        abertura->endereco = host + u':' + QString::number(tcpPort);
        // The pause lets the scale's indicator let go of the previous connection.
        QTimer::singleShot(250, abertura, [socket, host, tcpPort, avisar] {
            guarded([&] {
                QString problema;
                if (host.isEmpty())
                    problema = Texto::tr("Endereço não informado.");
                else if (tcpPort < 1 || tcpPort > 65535)
                    problema = Texto::tr("Porta TCP inválida.");
                if (!problema.isEmpty()) {
                    avisar(Texto::tr("Não foi possível abrir a porta de comunicação \"") + host +
                           u':' + QString::number(tcpPort) + u'\n' + problema);
                    return;
                }
                // The connect is asynchronous; its errors reach erroSocket through the connection
                // made in Abertura's constructor.
                socket->connectToHost(host, quint16(tcpPort));
            });
        });
        return false;
    }
    avisar(textoDispositivoDesconhecido());
    return false;
}

// Serial only. Unlike the scale, every warning here is a prompt.
bool abrirPortaLeitor(QObject* dispositivo, Framer* framer, const TParametrizacaoPeriferico& p)
{
    diretorioTrabalho();
    auto* port = qobject_cast<QSerialPort*>(dispositivo);
    if (!port) {
        warn(tituloAdvertencia(), textoDispositivoDesconhecido());
        return false;
    }
    fecharPorta(port);
    new Abertura(port, TipoLinha::Leitor);
    QString nome = p.PortaComunicacaoLeitor;
    // When not parameterised, the name is whatever the port holds after loading PORT.INI; if
    // nothing loaded, that is its previous name, possibly empty, which then fails the availability
    // check with a warning.
    if (!p.Parametrizado) {
        carregarConfiguracaoPorta(port, TipoLinha::Leitor, QString(), arquivoPortas);
        nome = caminhoAtual(*port);
    }
    if (!portaSerialDisponivel(nome)) {
        warn(tituloAdvertencia(), textoPortaIndisponivel(nome));
        return false;
    }
    // Parameterised settings are applied only once the port is known to be available; the
    // unparameterised path already took them from the file.
    if (p.Parametrizado) {
        port->setPortName(caminhoPorta(nome));
        aplicarConfiguracaoLinha(*port, TipoLinha::Leitor, p.BitsSegundosLeitor, p.BitsDadosLeitor,
                                 p.BitsParadaLeitor, p.ParidadeLeitor, p.ControleFluxoLeitor);
    }
    // The framer is optional; when given, it reads from this port between the configured start and
    // stop strings.
    if (framer) {
        framer->setDevice(port);
        framer->setStartString(p.StringInicioLeitor);
        framer->setStopString(p.StringFimLeitor);
    }
    // When not parameterised, 0 and 0 turn off the rate comparison and leave the 1.5 stop-bit note
    // to what the port itself reports.
    return abrirSerial(port, nome, p.Parametrizado ? p.BitsSegundosLeitor : 0,
                       p.Parametrizado ? p.BitsParadaLeitor : 0);
}

// Returns an empty text for errors without a text of their own, so the caller can choose another
// wording.
QString textoFalhaConexao(QAbstractSocket::SocketError erro)
{
    switch (erro) {
    case QAbstractSocket::ConnectionRefusedError:
        return Texto::tr("conexão recusada");
    case QAbstractSocket::HostNotFoundError:
    case QAbstractSocket::NetworkError: // the system's "host unreachable" and "network unreachable"
        return Texto::tr("host inacessível");
    case QAbstractSocket::SocketTimeoutError:
        return Texto::tr("tempo esgotado");
    default:
        return QString();
    }
}

namespace {

// A socket still looking up or connecting at the check is reported as a timeout. Otherwise the
// error recorded for this opening wins over socket.error(). UnknownSocketError yields an empty
// cause, so no cause line is added.
QString causaFalhaConexao(const QTcpSocket& socket, const Abertura& abertura)
{
    if (socket.state() == QAbstractSocket::HostLookupState ||
        socket.state() == QAbstractSocket::ConnectingState)
        return textoFalhaConexao(QAbstractSocket::SocketTimeoutError); // the check is the deadline
    const QAbstractSocket::SocketError erro = abertura.erroSocket.value_or(socket.error());
    const QString texto = textoFalhaConexao(erro);
    if (!texto.isEmpty() || erro == QAbstractSocket::UnknownSocketError)
        return texto;
    return socket.errorString(); // the rarer causes in Qt's words, which its catalogue translates
}

} // namespace

// Asynchronous: concluido receives whether the socket is connected about 600 ms later. A null
// socket gets false at once. garantir ties the check to the current opening, so a close before the
// check runs cancels it and concluido is never called.
void verificarConexaoBalanca(QTcpSocket* socket, std::function<void(bool)> concluido)
{
    if (!socket) {
        if (concluido)
            concluido(false);
        return;
    }
    // Two pauses of 300 ms with the event loop running between them, as the connection check
    // always had; the window stays responsive throughout.
    Abertura* abertura = Abertura::garantir(socket);
    QTimer::singleShot(300, abertura, [abertura, socket, concluido] {
        QTimer::singleShot(300, abertura, [abertura, socket, concluido] {
            guarded([&] {
                const bool ativo = socket->state() == QAbstractSocket::ConnectedState;
                if (!ativo) {
                    // Without a recorded address, such as on a socket this module did not open,
                    // the peer's name and port are used.
                    QString endereco = abertura->endereco;
                    if (endereco.isEmpty())
                        endereco = socket->peerName() + u':' + QString::number(socket->peerPort());
                    QString texto = textoPortaIndisponivel(endereco);
                    const QString causa = causaFalhaConexao(*socket, *abertura);
                    if (!causa.isEmpty())
                        texto += u'\n' + causa;
                    // A connection still under way at the check is aborted too: the check is its
                    // deadline. Left alone it could connect behind the warning and feed weights
                    // to a window that has just told the operator the scale is unavailable.
                    socket->abort();
                    // The prompt runs events: the operator may close or reopen the port meanwhile,
                    // and then the check is cancelled like any other step of this opening.
                    const QPointer<Abertura> vigente(abertura);
                    warn(tituloAdvertencia(), texto);
                    // If the port was closed or reopened while the prompt was up, concluido is not
                    // called; otherwise it receives false after the warning.
                    if (!vigente)
                        return;
                }
                if (concluido)
                    concluido(ativo);
            });
        });
    });
}

// ------------------------------------------------------------------------------- detection

namespace {

// Samples candidate ports one after the other: each is opened and read up to 31 times, 4 ms
// apart, until it yields bytes. A step of the port's opening: closing the port destroys it, and
// then it never reports.
class AmostragemPortas : public QObject
{
public:
    // nomeArmazenado is what is reported to the caller; caminho is what is actually opened.
    struct Candidata
    {
        QString nomeArmazenado;
        QString caminho;
    };

    // Parented to the port's opening, so fecharPorta destroys it. The previous port name is saved
    // for the destructor to restore. The first candidate is tried from the event loop, so the
    // constructor and its caller return before any port is touched.
    AmostragemPortas(QSerialPort* port, QList<Candidata> candidatas, bool deteccao,
                     std::function<void(const QString& nome, const QString& texto)> concluido)
        : QObject(Abertura::garantir(port))
        , m_port(port)
        , m_bloqueio(port) // while sampling, the bytes are ours: the framer hears nothing
        , m_nomeAnterior(port->portName())
        , m_candidatas(std::move(candidatas))
        , m_concluido(std::move(concluido))
    {
        // Registered on the opening, which is what amostrando checks to refuse a second sampling
        // of this port.
        static_cast<Abertura*>(parent())->amostragem = this;
        if (deteccao)
            s_deteccao = this;
        m_timer.setInterval(4);
        // Precise timing keeps the 4 ms interval from being coarsened.
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] { guarded([this] { amostrar(); }); });
        QTimer::singleShot(0, this, [this] { guarded([this] { proxima(); }); });
    }

    // Cancelled (the port closed or opened again, or destroyed): m_bloqueio gives the port its
    // signals back whatever the path.
    ~AmostragemPortas() override
    {
        if (s_deteccao == this)
            s_deteccao = nullptr;
        // A candidate left open is not the device's port: closed here, fecharPorta does not
        // record it as the device's settings, and the next detection does not start there.
        if (m_mexeuNaPorta && m_port) {
            m_port->close();
            m_port->setPortName(m_nomeAnterior);
        }
    }

    // s_deteccao is one static for the process, so any running detection blocks detections on
    // every port.
    static bool deteccaoEmCurso() { return s_deteccao != nullptr; }
    // True only while this port's opening has a live sampler; QPointer clears itself when the
    // sampler is destroyed.
    static bool amostrando(QSerialPort* port)
    {
        const Abertura* a = Abertura::de(port);
        return a && a->amostragem;
    }

private:
    // Closes the current port, then walks the candidates from m_indice. It skips any whose path
    // does not exist or will not open, starts reading from the first that opens, and finishes with
    // an empty name when none is left.
    void proxima()
    {
        // Marked before the port is closed or renamed, so a cancellation from here on makes the
        // destructor close the port and restore its name.
        m_mexeuNaPorta = true;
        m_port->close();
        while (m_indice < m_candidatas.size()) {
            const Candidata& c = m_candidatas[m_indice];
            m_port->setPortName(c.caminho);
            if (QFileInfo::exists(c.caminho) && m_port->open(QIODevice::ReadWrite)) {
                m_leituras = 0;
                m_timer.start();
                return;
            }
            ++m_indice;
        }
        terminar(QString(), QString());
    }

    // Each tick reads up to 1024 bytes. The first non-empty read ends the sampling with that
    // candidate's stored name and the bytes as Latin-1. Thirty-one empty reads at 4 ms spend
    // roughly 124 ms per candidate.
    void amostrar()
    {
        ++m_leituras;
        const QByteArray bytes = m_port->read(1024);
        if (!bytes.isEmpty()) {
            m_timer.stop();
            terminar(m_candidatas[m_indice].nomeArmazenado, QString::fromLatin1(bytes));
            return;
        }
        // After the last empty read or any port error, the error is cleared so it does not carry
        // over, and the next candidate is tried.
        if (m_leituras >= 31 || m_port->error() != QSerialPort::NoError) {
            m_timer.stop();
            m_port->clearError();
            ++m_indice;
            proxima();
        }
    }

    // The port is left open on the answering candidate; when none answered, proxima has already
    // closed it. Clearing m_mexeuNaPorta keeps the destructor from undoing this.
    void terminar(const QString& nome, const QString& texto)
    {
        m_timer.stop();
        m_mexeuNaPorta = false; // the port stays on what answered: that is the result
        m_bloqueio.unblock();
        if (s_deteccao == this)
            s_deteccao = nullptr;
        // Out of the opening before reporting: a callback that closes or reopens the port
        // destroys the opening, and must not destroy the sampler under its own feet; a callback
        // that samples again finds the port free.
        static_cast<Abertura*>(parent())->amostragem = nullptr;
        setParent(nullptr);
        deleteLater();
        // The callback is moved into a local before it is called, so it still runs intact even if
        // the callback itself tears down the opening.
        const auto concluido = std::move(m_concluido);
        if (concluido)
            concluido(nome, texto);
    }

    static inline const AmostragemPortas* s_deteccao = nullptr;

    // QPointer lets the destructor and the timer tell that the port was destroyed first.
    QPointer<QSerialPort> m_port;
    QSignalBlocker m_bloqueio;
    QString m_nomeAnterior;
    QList<Candidata> m_candidatas;
    std::function<void(const QString&, const QString&)> m_concluido;
    QTimer m_timer;
    qsizetype m_indice = 0;
    int m_leituras = 0;
    bool m_mexeuNaPorta = false;
};

} // namespace

// Samples a single port. It returns false for a null port or one already being sampled. concluido
// receives the bytes read, or an empty text when the port stayed silent or would not open.
bool lerAmostraPorta(QSerialPort* porta, const QString& nome,
                     std::function<void(const QString&)> concluido)
{
    if (!porta || AmostragemPortas::amostrando(porta)) {
        qCWarning(lcDevices) << "sample refused:" << nome << "is being sampled already";
        return false;
    }
    new AmostragemPortas(porta, {{nome, caminhoPorta(nome)}}, false,
                         [concluido](const QString&, const QString& texto) {
                             if (concluido)
                                 concluido(texto);
                         });
    return true;
}

// When detection is off (any value other than 1) or the port is null, concluido is called at once
// with the configured port (empty for a null port) and true is returned. Otherwise the candidates
// are sampled asynchronously and concluido receives the port that answered.
bool detectarPortaSerial(const QSqlDatabase& db, const TParametrizacaoPeriferico& p,
                         QSerialPort* porta, std::function<void(const QString&)> concluido)
{
    if (p.detectar_porta_serial != 1 || !porta) {
        if (concluido)
            concluido(porta ? p.PortaComunicacao : QString());
        return true;
    }
    // One detection at a time in the station, whatever the port: every detection tries the same
    // COM1 … COM20 and opening is exclusive, so a second one would find the first one's
    // candidates busy, or read their bytes through a shared port, and name the wrong port.
    if (AmostragemPortas::deteccaoEmCurso() || AmostragemPortas::amostrando(porta)) {
        qCWarning(lcDevices) << "detection refused: another detection or a sample is running";
        return false;
    }
    QList<AmostragemPortas::Candidata> candidatas;
    const QString atual = caminhoAtual(*porta);
    // The current port is tried first. It is reported under the configured name when it resolves
    // to that path, otherwise under its path. For example, with "COM3" mapped to /dev/ttyS2 and
    // the port already on /dev/ttyS2, it is reported as "COM3".
    candidatas.append(
        {caminhoPorta(p.PortaComunicacao) == atual ? p.PortaComunicacao : atual, atual});
    for (int n = 1; n <= 20; ++n) {
        const QString com = QStringLiteral("COM") + QString::number(n);
        candidatas.append({com, caminhoPorta(com)});
    }
    // A QPointer, so that after the prompt the callback can tell whether the opening still exists.
    const QPointer<Abertura> abertura(Abertura::garantir(porta));
    new AmostragemPortas(
        porta, candidatas, true, [db, p, concluido, abertura](const QString& nome, const QString&) {
            if (nome.isEmpty()) {
                warn(tituloAdvertencia(),
                     Texto::tr("Atenção! Balança não localizada! Verifique se a Balança está "
                               "ligada e conectada na Estação de Trabalho!!"));
                if (!abertura)
                    return; // closed or opened again while the prompt was up
            } else if (caminhoPorta(nome) != caminhoPorta(p.PortaComunicacao)) {
                gravarPortaSerialBalanca(db, p, nome);
            }
            if (concluido)
                concluido(nome);
        });
    return true;
}

// A blank port is ignored. The item's identifier is passed as a double, the way it was read from
// the database.
void gravarPortaSerialBalanca(const QSqlDatabase& db, const TParametrizacaoPeriferico& p,
                              const QString& porta)
{
    if (porta.trimmed().isEmpty())
        return;
    Query q(db, QStringLiteral("SELECT pkg_parametro_balanca_item.setar_porta_serial_balanca("
                               ":P_ID_PARAMETRO_BALANCA_ITEM, :P_PORTA)"));
    q.bind(QStringLiteral("P_ID_PARAMETRO_BALANCA_ITEM"), p.id_parametro_balanca_item.toDouble());
    q.bind(QStringLiteral("P_PORTA"), porta);
    q.exec();
}

} // namespace zeran

#include "rotinas.moc"
