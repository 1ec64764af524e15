/*
 * Fills, compares, copies and clears one row of the revenue-code table. The Atribui methods turn
 * the digits and letters of a table column into flags, overwriting what was set before, and
 * AtribuiIsentos then sums its flags up in PossuiIsentos.
 */
#include "model/CodigoRetencao.h"

#include <initializer_list>

// Assigning a fresh object restores each default initializer, so a new field needs no line here.
void TCodigoRetencao::Limpa()
{
    *this = TCodigoRetencao();
}

void TCodigoRetencao::CopiaPara(TCodigoRetencao &outro) const
{
    outro = *this;
}

bool TCodigoRetencao::CompativelCom(const TCodigoRetencao &outro) const
{
    // Each pair holds the other code's flag, then this code's. Only true with false fails: a code
    // without dependants refuses one that allows them, while allowing more passes.
    const bool pares[][2] = {
        {outro.deducaoRTPO_, deducaoRTPO_}, {outro.deducaoRTPP_, deducaoRTPP_}, {outro.deducaoRTPA_, deducaoRTPA_},
        {outro.deducaoRTDP_, deducaoRTDP_}, {outro.isentoRIBMR_, isentoRIBMR_}, {outro.isentoRIP65_, isentoRIP65_},
        {outro.isentoRIDAC_, isentoRIDAC_}, {outro.isentoRIIRP_, isentoRIIRP_}, {outro.isentoRIAP_, isentoRIAP_},
        {outro.isentoRIO_, isentoRIO_},     {outro.isentoRIMOG_, isentoRIMOG_}, {outro.isentoRIVC_, isentoRIVC_},
    };
    for (const auto &par : pares)
        if (par[0] && !par[1])
            return false;
    return true;
}

void TCodigoRetencao::AtribuiDeducoes(const QString &deducao)
{
    deducaoTotal_ = false;
    deducaoRTPO_ = deducao.contains(u'1');
    deducaoRTPP_ = deducao.contains(u'2');
    deducaoRTDP_ = deducao.contains(u'3');
    deducaoRTPA_ = deducao.contains(u'4');
}

void TCodigoRetencao::AtribuiIsentos(const QString &isentos, quint8 codigoNatureza)
{
    const auto natureza = [codigoNatureza](std::initializer_list<quint8> codigos) {
        for (quint8 c : codigos)
            if (c == codigoNatureza)
                return true;
        return false;
    };
    isentoRIP65_ = isentos.contains(u'1');
    isentoRIDAC_ = isentos.contains(u'2');
    isentoRIIRP_ = isentos.contains(u'3');
    isentoRIAP_ = isentos.contains(u'4');
    isentoRIO_ = isentos.contains(u'5');
    isentoRIMOG_ = isentos.contains(u'6');
    // Letters 7 and 8 share one flag: "7" with nature 3 sets it, with nature 1 it stays false.
    isentoRIL96_ = (isentos.contains(u'7') || isentos.contains(u'8')) && natureza({0, 3, 4, 8});
    isentoRIBMR_ = isentos.contains(u'A') && natureza({0, 1, 2, 8});
    isentoRIVC_ = isentos.contains(u'B') && natureza({0, 8});
    // Must come last, since it reads the flags just set.
    PossuiIsentos = CalculaPossuiIsentos();
}

bool TCodigoRetencao::CalculaPossuiIsentos() const
{
    return isentoRIP65_ || isentoRIBMR_ || isentoRIDAC_ || isentoRIIRP_ || isentoRIAP_ || isentoRIVC_ || isentoRIO_
           || isentoRIL96_;
}

quint8 TCodigoRetencao::CalculaCodigoAnoRecebimento(const QString &ano, const QString &codigo)
{
    // Text order equals year order for four-digit years; an empty year sorts lower and gives 0.
    if (ano < QStringLiteral("2005"))
        return 0;
    if (codigo == QStringLiteral("5928"))
        return 1;
    if (codigo == QStringLiteral("5936"))
        return 2;
    if (codigo == QStringLiteral("1895"))
        return 3;
    return 0;
}
