#pragma once
// A beneficiary abroad (TB_REMESSA): the optional Brazilian number and name of
// the taxpayer part, the foreign address and tax number. It checks itself
// field by field into TqmtErro records and never raises; the field numbers
// are shared with the entry screen and the import.
#include <QString>
#include <optional>
#include <vector>

#include "model/Contribuinte.h"
#include "model/qmtDeclaracao.h"
#include "model/qmtErro.h"

// The taxpayer part is a member rather than the base: the object's own
// Valida (true or false) cannot share a name with the taxpayer's code check.
class TqmtRemessa {
public:
    TqmtRemessa() = default;
    TqmtRemessa(const TqmtRemessa &) = delete;
    TqmtRemessa &operator=(const TqmtRemessa &) = delete;

    // The Brazilian number (CPF or CNPJ by the text, optional) and the name.
    TContribuinte *Contribuinte() { return &contribuinte_; }
    const TContribuinte *Contribuinte() const { return &contribuinte_; }
    QString GetNi() const { return contribuinte_.GetNi(); }
    QString GetNiFormatado() const { return contribuinte_.GetNiFormatado(); }
    QString GetNiSemDV() const { return contribuinte_.GetNiSemDV(); }
    quint8 Tipo() const { return contribuinte_.Tipo(); }
    // Assigned without raising.
    void AtribuiNi(const QString &texto) { contribuinte_.AtribuiNi(texto); }
    TNomeContribuinte &Nome() { return contribuinte_.Nome(); }
    const TNomeContribuinte &Nome() const { return contribuinte_.Nome(); }

    qint32 Id() const { return id_; }
    void SetId(qint32 id) { id_ = id; }
    QString TipoBeneficiario() const { return tipoBeneficiario_; }
    void SetTipoBeneficiario(const QString &v) { tipoBeneficiario_ = v; }
    QString Complemento() const { return complemento_; }
    void SetComplemento(const QString &v) { complemento_ = v; }
    QString CaixaPostal() const { return caixaPostal_; }
    void SetCaixaPostal(const QString &v) { caixaPostal_ = v; }
    QString Numero() const { return numero_; }
    void SetNumero(const QString &v) { numero_ = v; }
    QString BeneficiarioDispensaNif() const { return beneficiarioDispensaNif_; }
    void SetBeneficiarioDispensaNif(const QString &v) { beneficiarioDispensaNif_ = v; }
    QString PaisDispensaNif() const { return paisDispensaNif_; }
    void SetPaisDispensaNif(const QString &v) { paisDispensaNif_ = v; }
    QString RelacaoFonteBeneficiario() const { return relacaoFonteBeneficiario_; }
    void SetRelacaoFonteBeneficiario(const QString &v) { relacaoFonteBeneficiario_ = v; }
    QString CodigoPais() const { return codigoPais_; }
    void SetCodigoPais(const QString &v) { codigoPais_ = v; }
    QString Nif() const { return nif_; }
    void SetNif(const QString &v) { nif_ = v; }
    QString Cidade() const { return cidade_; }
    void SetCidade(const QString &v) { cidade_ = v; }
    QString Logradouro() const { return logradouro_; }
    void SetLogradouro(const QString &v) { logradouro_ = v; }
    QString Telefone() const { return telefone_; }
    void SetTelefone(const QString &v) { telefone_ = v; }
    QString Bairro() const { return bairro_; }
    void SetBairro(const QString &v) { bairro_ = v; }
    QString Estado() const { return estado_; }
    void SetEstado(const QString &v) { estado_ = v; }
    IqmtDeclaracao *Declaracao() const { return declaracao_; }
    void SetDeclaracao(IqmtDeclaracao *declaracao) { declaracao_ = declaracao; }

    // Checks one field and keeps its result as the last field error
    // (4, 5 and numbers above 17 check nothing).
    void ValidaCampo(quint8 campo);
    // No last field error and an empty error list.
    bool Valida() const { return !ultimoErro_ && erros_.empty(); }
    // The last field error, else the first of the list, else the default.
    TqmtErro PrimeiroErro(const TqmtErro &padrao = TqmtErro()) const;
    // Every check in order (0, 1, 3, 4, 5, 6, 8 to 17) into the list.
    void ValidaTudo();
    const std::vector<TqmtErro> &Erros() const { return erros_; }

    // Shared text rules of the address fields.
    static bool TextoAceitavel(const QString &texto);

private:
    std::optional<TqmtErro> Checa(quint8 campo) const;
    std::optional<TqmtErro> ChecaNif() const;
    std::optional<TqmtErro> ChecaNi() const;
    std::optional<TqmtErro> ChecaNome() const;

    TContribuinte contribuinte_;
    qint32 id_ = 0;
    QString tipoBeneficiario_;
    QString complemento_;
    QString caixaPostal_;
    QString numero_;
    QString beneficiarioDispensaNif_;
    QString paisDispensaNif_;
    QString relacaoFonteBeneficiario_;
    QString codigoPais_;
    QString nif_;
    QString cidade_;
    QString logradouro_;
    QString telefone_;
    QString bairro_;
    std::optional<TqmtErro> ultimoErro_;
    std::vector<TqmtErro> erros_;
    QString estado_;
    IqmtDeclaracao *declaracao_ = nullptr;
};
