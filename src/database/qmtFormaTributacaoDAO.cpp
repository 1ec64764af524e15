/*
 * Reads the forms of taxation and decides whether a form may go with a given tax withheld. Lista
 * queries the rows at each call, while ValidaNoModelo answers from a map filled once through
 * LeModelo. LeValorRemessa turns the typed tax into an amount, and whether that is zero or above
 * picks which of the form's two flags decides.
 */
#include "database/qmtFormaTributacaoDAO.h"

#include <map>

#include "model/Monetario.h"

namespace {

struct TLinhaTfot {
    QString zero;
    QString naoZero;
};

} // namespace

bool LeValorRemessa(const QString &texto, qint64 &valor)
{
    // The leading zero makes a blank text readable: "" becomes "0" and "12,50" becomes "012,50".
    return TextoParaMoney(QStringLiteral("0") + texto.trimmed(), valor);
}

TqmtFormaTributacaoDAO::TLista TqmtFormaTributacaoDAO::Lista()
{
    TLista lista;
    auto consulta = NovaConsulta(QStringLiteral("SELECT * FROM CONSULT_TODOS_TFOT ORDER BY TFOT_CD_FORMA_TRIBUTACAO"));
    // A failed opening gives the same empty list as a table without rows.
    if (!AbrirConsulta(consulta.get()))
        return lista;
    for (; !consulta->eof(); consulta->next()) {
        auto forma = std::make_unique<TqmtFormaTributacao>();
        forma->Codigo = consulta->field(QStringLiteral("TFOT_CD_FORMA_TRIBUTACAO")).asInt();
        forma->InZero = consulta->field(QStringLiteral("TFOT_IN_ZERO")).asString();
        forma->Descricao = consulta->field(QStringLiteral("TFOT_DESCRICAO")).asString();
        forma->InNaoZero = consulta->field(QStringLiteral("TFOT_IN_NAO_ZERO")).asString();
        lista.push_back(std::move(forma));
    }
    consulta->close();
    return lista;
}

bool TqmtFormaTributacaoDAO::ValidaNoModelo(const QString &codigo, const QString &impostoRetido)
{
    static std::map<int, TLinhaTfot> *cache = nullptr;
    if (!cache) {
        // A static pointer can be used in the lambda below without a capture. The map stays for
        // the rest of the run, so later changes to the template's table are not seen.
        cache = new std::map<int, TLinhaTfot>;
        LeModelo(QStringLiteral("SELECT * FROM CONSULT_TODOS_TFOT ORDER BY TFOT_CD_FORMA_TRIBUTACAO"),
                 [](const fb::Statement &linha) {
                     (*cache)[linha.field(QStringLiteral("TFOT_CD_FORMA_TRIBUTACAO")).asInt()] = {
                         linha.field(QStringLiteral("TFOT_IN_ZERO")).asString(),
                         linha.field(QStringLiteral("TFOT_IN_NAO_ZERO")).asString()};
                 });
    }
    if (codigo.trimmed().isEmpty())
        return false;
    bool ok = false;
    const int numero = codigo.trimmed().toInt(&ok);
    const auto achado = ok ? cache->find(numero) : cache->end();
    if (achado == cache->end())
        return false;
    qint64 imposto = 0;
    if (!LeValorRemessa(impostoRetido, imposto))
        return false;
    // "12,50" is above zero and asks TFOT_IN_NAO_ZERO; an empty text gives 0 and asks
    // TFOT_IN_ZERO. Anything but "V" in the flag refuses the pair.
    if (imposto > 0)
        return achado->second.naoZero == QStringLiteral("V");
    if (imposto == 0)
        return achado->second.zero == QStringLiteral("V");
    return false;
}
