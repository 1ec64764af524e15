#include "validador/Declaracao.h"

#include "validador/ArquivoDados.h"
#include "validador/Fabricas.h"

TobjectPool::TobjectPool()
{
    for (int t = 0; t < QtdTiposRegistro; ++t)
        registros_[size_t(t)] = TRegistroFactory::CriaRegistro(t);
}

TDeclaracao::TDeclaracao()
    : TPrimitivo({"ER_DeclaracaoValida"}), inicial_(std::make_unique<TRegistro>(&TArquivoDados::Instancia().CamposBranco()))
{
    RegistroCorrente = inicial_.get();
    ContextoRegistro = QStringLiteral(" Registro: XXXXX");
    ContextoCampo = QStringLiteral(" Campo: XXXXX");
}

TMetodoRegra TDeclaracao::BuscaMetodo(const QString &nome) const
{
    static const QHash<QString, TMetodoRegra> metodos = {
        ZORV_REGRA(TDeclaracao, ER_DeclaracaoValida),
        ZORV_REGRA(TDeclaracao, ER_FimDeclaracaoValido),
        ZORV_REGRA(TDeclaracao, ER_ExisteRegistroPROCObrigatorio),
        ZORV_REGRA(TDeclaracao, ER_ExisteRegistroFCIObrigatorio),
        ZORV_REGRA(TDeclaracao, ER_ExisteRegistroRPDEObrigatorio),
        ZORV_REGRA(TDeclaracao, ER_ExisteRegistroOPSEObrigatorio),
    };
    if (TMetodoRegra m = metodos.value(nome, nullptr))
        return m;
    return TPrimitivo::BuscaMetodo(nome);
}

void TDeclaracao::MarcaRegistroInicial(int tipo)
{
    if (tipo < 1 || tipo > 3 || !RegistroCorrente)
        return;
    switch (RegistroCorrente->TipoRegistro()) {
    case RESPO:
        RespoLido = true;
        break;
    case DECPF:
        DecpfLido = true;
        break;
    case DECPJ:
        DecpjLido = true;
        break;
    default:
        break;
    }
}

bool TDeclaracao::ER_DeclaracaoValida()
{
    return RespoLido && (DecpfLido || DecpjLido);
}

bool TDeclaracao::ER_FimDeclaracaoValido()
{
    ContextoRegistro = QStringLiteral(" Registro: FimZorv");
    ContextoCampo = QStringLiteral(" Campo: 1");
    return FimEncontrado;
}

namespace {

// A declared block: passes unless the indicator is set and the block was never accepted.
bool BlocoDeclarado(TDeclaracao &d, bool indicador, int bloco, const char *registro)
{
    d.ContextoRegistro = QStringLiteral(" Registro: ") + QLatin1String(registro);
    d.ContextoCampo = QStringLiteral(" Campo: XXXXX");
    return !indicador || TArquivoDados::Instancia().BlocoLido[bloco];
}

} // namespace

bool TDeclaracao::ER_ExisteRegistroPROCObrigatorio()
{
    return BlocoDeclarado(*this, TArquivoDados::Instancia().IndDepositario, 0, "PROC");
}

bool TDeclaracao::ER_ExisteRegistroFCIObrigatorio()
{
    return BlocoDeclarado(*this, TArquivoDados::Instancia().IndAdministradorFundo, 2, "FCI");
}

bool TDeclaracao::ER_ExisteRegistroRPDEObrigatorio()
{
    return BlocoDeclarado(*this, TArquivoDados::Instancia().IndNaoResidentes, 3, "RPDE");
}

bool TDeclaracao::ER_ExisteRegistroOPSEObrigatorio()
{
    return BlocoDeclarado(*this, TArquivoDados::Instancia().IndPlanoSaude, 4, "PSE");
}

void TDeclaracao::ValidaBlocosDeclarados()
{
    const bool valido = Valido;
    for (const char *regra : {"ER_ExisteRegistroPROCObrigatorio", "ER_ExisteRegistroFCIObrigatorio",
                              "ER_ExisteRegistroRPDEObrigatorio", "ER_ExisteRegistroOPSEObrigatorio"})
        ValidaRegra(QLatin1String(regra));
    // Warnings only: they never stop the run nor refuse a line.
    Valido = valido;
}
