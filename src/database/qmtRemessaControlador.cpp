/*
 * Links the beneficiary screen to the beneficiary buffer, the DAOs and the payments screen. The
 * constructor fills the countries, registers the handlers and starts the view; from then on the
 * view calls the handlers. LeVisao copies the whole screen into remessa_, on which saving,
 * checking and the duplicate search then work. The payments part may be absent, so each handler
 * that uses it tests its pointer first.
 */
#include "database/qmtRemessaControlador.h"

#include "model/Erros.h"

// One flag for the whole program, not one per controller: the latest check on whichever screen
// overwrites it.
bool UltimoCampoValido = true;

// The view is not owned and has to outlive its use here. An empty factory, or one that returns
// null, leaves the payments screen and its controller out.
TqmtRemessaControlador::TqmtRemessaControlador(IqmtRemessaVisao *visao, TFabricaValores fabricaValores)
    : visao_(visao)
{
    dao_ = std::make_unique<TqmtRemessaDAO>();
    paisDao_ = std::make_unique<TqmtPaisDAO>();
    remessa_ = std::make_unique<TqmtRemessa>();
    for (const auto &pais : paisDao_->Lista())
        visao_->AdicionaPais(*pais);

    visao_->SetOnSalvar([this] { Salvar(); });
    visao_->SetOnExcluir([this] { Excluir(); });
    visao_->SetOnNovoValor([this] { NovoValor(); });
    visao_->SetOnHabilitaValores([this] { HabilitaValores(); });
    visao_->SetOnCarregaValores([this] { CarregaValores(); });
    visao_->SetOnCancelaValores([this] { CancelaValores(); });
    visao_->SetOnValidaCampo([this](quint8 campo) { ValidaCampo(campo); });
    visao_->SetOnJaExiste([this] { return JaExiste(); });

    IqmtDeclaracao *declaracao = visao_->GetDeclaracao();
    if (fabricaValores)
        formValores_ = fabricaValores(declaracao);
    remessa_->SetDeclaracao(declaracao);
    visaoValores_ = formValores_.get();
    // The payments controller gets plain pointers to the screen and the buffer, both owned by this
    // object.
    if (visaoValores_)
        controladorValores_ = std::make_unique<TqmtValoresRemessaControlador>(visaoValores_, remessa_.get());
    visao_->SetFormValores(visaoValores_);
    // Comes last, when the handlers, the countries and the payments screen are already in place
    // for the view.
    visao_->Inicia();
}

TqmtRemessaControlador::~TqmtRemessaControlador()
{
    // The payments controller goes before the screen it drives.
    controladorValores_.reset();
    formValores_.reset();
}

void TqmtRemessaControlador::Posicionar(const QString &chave, const QString &objeto, const QString &campo)
{
    if (chave != QStringLiteral("0"))
        visao_->Posicionar(chave, objeto, campo);
}

void TqmtRemessaControlador::RepassaVisao(int codigo)
{
    visao_->SetNoArvore(codigo);
}

// Only "1" gives "F"; any other type, an empty one included, gives "J".
QString TqmtRemessaControlador::LetraTipo() const
{
    return remessa_->TipoBeneficiario() == QStringLiteral("1") ? QStringLiteral("F") : QStringLiteral("J");
}

void TqmtRemessaControlador::LeVisao()
{
    TqmtRemessa &r = *remessa_;
    r.SetId(visao_->GetId());
    r.SetNif(visao_->GetNif());
    r.SetBeneficiarioDispensaNif(visao_->GetBeneficiarioDispensaNif());
    r.SetPaisDispensaNif(visao_->GetPaisDispensaNif());
    r.SetCodigoPais(visao_->GetCodigoPais());
    r.SetTipoBeneficiario(visao_->GetTipoBeneficiario());
    // Does not raise on a bad number, so half-typed text can be stored and is left for the field
    // check to report.
    r.AtribuiNi(visao_->GetNi());
    r.Nome().AtribuiNome(visao_->GetNome());
    r.SetRelacaoFonteBeneficiario(visao_->GetRelacaoFonteBeneficiario());
    r.SetLogradouro(visao_->GetLogradouro());
    r.SetNumero(visao_->GetNumero());
    r.SetComplemento(visao_->GetComplemento());
    r.SetBairro(visao_->GetBairro());
    r.SetCaixaPostal(visao_->GetCaixaPostal());
    r.SetCidade(visao_->GetCidade());
    r.SetTelefone(visao_->GetTelefone());
    r.SetEstado(visao_->GetEstado());
}

void TqmtRemessaControlador::Salvar()
{
    LeVisao();
    dao_->Atualiza(*remessa_);
    // LetraTipo reads the buffer, so the letter matches the type that LeVisao has just copied.
    if (visaoValores_)
        visaoValores_->SetTipoBeneficiario(LetraTipo());
}

void TqmtRemessaControlador::Excluir()
{
    // Only the key is taken from the screen; the buffer's other fields stay as last read.
    remessa_->SetId(visao_->GetId());
    dao_->Exclui(*remessa_);
}

// Opens the payments for editing as HabilitaValores does, and also passes on the letter of the
// type last read into the buffer.
void TqmtRemessaControlador::NovoValor()
{
    if (controladorValores_)
        controladorValores_->SetEdicao(true);
    if (visaoValores_)
        visaoValores_->SetTipoBeneficiario(LetraTipo());
}

void TqmtRemessaControlador::HabilitaValores()
{
    if (controladorValores_)
        controladorValores_->SetEdicao(true);
}

void TqmtRemessaControlador::CarregaValores()
{
    if (controladorValores_)
        controladorValores_->CarregaValores(visao_->GetId());
    // Read before the letter is sent, so that it belongs to the beneficiary now on the screen.
    LeVisao();
    if (visaoValores_)
        visaoValores_->SetTipoBeneficiario(LetraTipo());
}

void TqmtRemessaControlador::CancelaValores()
{
    if (!controladorValores_)
        return;
    controladorValores_->LimpaValores();
    controladorValores_->SetEdicao(false);
}

bool TqmtRemessaControlador::JaExiste()
{
    LeVisao();
    return dao_->JaExiste(*remessa_);
}

void TqmtRemessaControlador::ValidaCampo(quint8 campo)
{
    // The whole screen is read even for one field, since rules such as those of the tax numbers
    // depend on the type and the exemption answers.
    LeVisao();
    remessa_->ValidaCampo(campo);
    UltimoCampoValido = true;
    if (remessa_->Valida())
        return;
    // Set before MostraErro, so the flag is already right while the error is being shown.
    UltimoCampoValido = false;
    TqmtErro erro = remessa_->PrimeiroErro();
    const QString tipo = remessa_->TipoBeneficiario();
    // Errors of the name and of the Brazilian number get a text by beneficiary type, whatever
    // their code. A CPF typed for type "2", for instance, fails with 220 and is shown as "CNPJ
    // inválido".
    if (erro.Campo() == 9) {
        erro.SetMensagem(tipo == QStringLiteral("2") ? QStringLiteral("Nome empresarial inválido")
                                                     : QStringLiteral("Nome inválido"));
    } else if (erro.Campo() == 8) {
        if (tipo == QStringLiteral("1"))
            erro.SetMensagem(QStringLiteral("CPF inválido"));
        else if (tipo == QStringLiteral("2"))
            erro.SetMensagem(QStringLiteral("CNPJ inválido"));
        else
            erro.SetMensagem(TErro::FormataMensagem(34, remessa_->GetNiFormatado()));
    }
    visao_->MostraErro(erro);
}
