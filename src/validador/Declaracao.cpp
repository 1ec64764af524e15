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
