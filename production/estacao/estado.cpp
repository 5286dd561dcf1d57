/*
 * Helpers behind Estado: the letter each entry mode stores, the reader-mode test, and reads from
 * the current order row and from the employee's rights.
 */
#include "production/estacao/estado.h"

namespace zeran {

QChar valorFormaEntrada(int indice)
{
    static constexpr char valores[] = {'B', 'M', 'L', 'A'};
    // Example: index 2 gives 'L', and -1 or 7 give 'B'.
    return indice >= 0 && indice < 4 ? QChar::fromLatin1(valores[indice]) : QChar(u'B');
}

bool modoLeitor(int indice)
{
    return indice == feLeitor || indice == feLeitorBalanca;
}

QVariant EstadoOrdem::campo(const char* nome) const
{
    if (!valida())
        return {};
    return Q_OrdemProducao[atual].value(QString::fromLatin1(nome));
}

bool EstadoOrdem::direito(const char* coluna) const
{
    const QVariant v = Q_Funcionario.value(QString::fromLatin1(coluna));
    return !v.isNull() && v.toInt() == 1;
}

} // namespace zeran
