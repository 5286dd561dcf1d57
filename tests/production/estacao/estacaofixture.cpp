/*
 * Builds the station fixture and its helpers. The constructor starts a LibraryFixture, then loads
 * the context for opcoes.origem and fails the test if that context is not valid. exec and scalar
 * run SQL on the fixture's db with values bound by name. familiaCor sorts a colour into a family
 * by HSV saturation and hue. recusaSemProduto scripts the answer to the F_Mensagem dialog.
 */
#include "tests/production/estacao/estacaofixture.h"

#include "host/core/sqlquery.h"
#include "host/ui/mensagens.h"

#include <QDialog>
#include <QLabel>
#include <QTest>

namespace zeran::test {

EstacaoFixture::EstacaoFixture(const OpcoesEstacao& opcoes)
{
    m_biblioteca.emplace(opcoes.biblioteca);
    // A library that failed to start leaves m_ok false and the context unread.
    if (!m_biblioteca->ok())
        return;
    recarregarContexto(opcoes.origem);
    m_ok = contexto.valido();
    if (!m_ok)
        QTest::qFail("the demo order is not in the list's context", __FILE__, __LINE__);
}

void EstacaoFixture::exec(const QString& sql, const QVariantMap& valores)
{
    Query q(m_biblioteca->db(), sql);
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        q.bind(it.key(), it.value());
    q.exec();
}

QVariant EstacaoFixture::scalar(const QString& sql, const QVariantMap& valores)
{
    Query q(m_biblioteca->db(), sql);
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        q.bind(it.key(), it.value());
    return q.scalar();
}

void EstacaoFixture::recarregarContexto(const OrigemContexto& origem)
{
    contexto = contextoDoBanco(m_biblioteca->session(), origem);
}

QString familiaCor(const QColor& c)
{
    if (!c.isValid())
        return QStringLiteral("nenhuma");
    const int h = c.hsvHue();
    // Grey covers low saturation and achromatic colours, for which Qt reports hue -1.
    if (c.hsvSaturation() < 60 || h < 0)
        return QStringLiteral("cinza");
    // Red wraps round zero: hue 350 or 10 is red, while 30 falls in no named family and gives
    // outra.
    if (h < 20 || h > 340)
        return QStringLiteral("vermelho");
    if (h >= 40 && h <= 70)
        return QStringLiteral("amarelo");
    if (h > 70 && h <= 160)
        return QStringLiteral("verde");
    return QStringLiteral("outra");
}

void EstacaoFixture::recusaSemProduto(std::function<void()> durante)
{
    // The dialog is accepted after its label is checked, and durante, if given, runs while it is
    // still open.
    prompts().answerDialog("F_Mensagem", QDialog::Accepted, [durante](QDialog& d) {
        const QString texto = static_cast<TF_Mensagem&>(d).lblPnlMsg->text();
        QVERIFY2(texto.startsWith(QStringLiteral("O Produto  não pertence à Família")),
                 qPrintable(texto));
        if (durante)
            durante();
    });
}

} // namespace zeran::test
