#pragma once
// A record type of the declaration layout: its field objects and the
// record-level rules (field count, order, parents, blocks, uniqueness and the
// rules of each type). One object per type serves every line of that type.
#include <QString>
#include <memory>
#include <vector>

#include "validador/Campo.h"
#include "validador/Linha.h"
#include "validador/TipoRegistro.h"

class TTFlagCampo;

class TRegistro : public TPrimitivo {
public:
    explicit TRegistro(TTFlagCampo *camposBranco);
    void SetTipoRegistro(int t) { Tipo = quint8(t); }
    void SetNumeroCampos(int n) { NumeroCampos = quint8(n); }
    void SetUnico(bool b) { Unico = b; }
    void DimensionaCampos() { Campos.resize(NumeroCampos); }
    int TipoRegistro() const { return Tipo; }
    // The field object at index i (the caller keeps i below NumeroCampos).
    TCampo *Campo(int i) const { return Campos[size_t(i)].get(); }
    // The value of field i as validated ("" beyond the fields).
    QString Valor(int i) const;
    void DefineLinha(TLinha *linha) { Linha = linha; }
    void Valida() override;

    quint8 Tipo = 0;
    quint8 NumeroCampos = 0;
    bool Unico = false;
    TLinha *Linha = nullptr;
    TTFlagCampo *CamposBranco = nullptr;
    std::vector<std::unique_ptr<TCampo>> Campos;

    // Rules of every record.
    bool ER_TamanhoLinha();
    bool ER_NumerodeCamposRegistro();
    bool ER_FaseInf();
    bool ER_RegistroAnterior();
    bool ER_RegistroPai();
    bool ER_Fases();
    bool ER_CodigoReceitaExisteAno();
    bool ER_CodigoReceita();
    bool RN_Registro_Unico();
    bool RN_Registro_Unico_Por_Pai();
    // Rules by record type.
    bool RN_Tipo_Evento_Valido();
    bool RN_Socio_ostensivo_valido();
    bool RN_Natureza_de_Declarante_de_Depositario_de_Credito_Valida();
    bool RN_Natureza_de_Declarante_de_Fundo_ou_Clube_de_Investimento_Valida();
    bool RN_Pagamento_a_nao_Residentes_ou_Domiciliados_no_Exterior_Valido();
    bool RN_Declaracao_Extincao_Valido() { return true; }
    bool ER_OrdemCodRet();
    bool ER_MemoriaRegistro();
    bool RN_Beneficiario_Pessoa_Fisica_Valido();
    bool RN_Beneficiario_Pessoa_Juridica_Valido();
    bool ER_CodretPF();
    bool ER_CodretPJ();
    bool ER_OrdemBenefDec();
    bool RN_Fundo_ou_clube_de_investimento_valido();
    bool RN_FCI_Diferente_Declarante();
    bool ER_OrdemFCI();
    bool ER_Declarante_flag_fc();
    bool ER_OrdemBenefFci();
    bool RN_Beneficiario_FCI_Diferente_FC();
    bool ER_OrdemProc();
    bool ER_TamanhoNiAdvogado();
    bool ER_Declarante_flag_processo();
    bool ER_TamanhoNomeAdvogado() { return true; }
    bool ER_OrdemBenefProc();
    bool ER_CodretValores();
    bool ER_CodretValores13();
    bool ER_ValoresNaoNulosMensais();
    bool RN_Beneficiario_Juridico_13_Valido();
    bool RN_Valor_apos_encerramento();
    bool RN_Declarante_PJ();
    bool ER_Declarante_flag_pse();
    bool ER_OrdemOPSE();
    bool ER_OrdemTPSE();
    bool ER_JaExisteTitular();
    bool ER_OrdemDTPSE();
    bool RN_CPF_nao_informado_dependente();
    bool ER_Declarante_flag_nao_Residentes();
    bool ER_OrdemRemessa();
    bool RN_Relacao_Tabela_PJPJ();
    bool ER_OrdemValorRemessa();
    bool RN_Forma_de_tributacao_valido();
    bool RN_Registro_INF_Valido();
    bool RN_Ordem_benificiario_INF_valida();
    bool RN_Benificiario_INF_nao_duplicado();
    bool RN_FIMZORV();

protected:
    TMetodoRegra BuscaMetodo(const QString &nome) const override;
    const char *NomeClasse() const override { return "TRegistro"; }
    QString contextoProprio_; // " Registro: " and the type's identifier
    // The parent rule: of the first layout, or of the later ones.
    bool RegistroPai(bool versaoAnterior, bool semRibmrRivc);
    // True on the line that first holds `primeira` (kept there) and on that
    // same line again; on any later line points at the first one.
    bool PrimeiraOcorrencia(qint64 &primeira);
    // Rules that only the later layouts have (each layout class publishes
    // those of its own layout).
    bool OrdemBenefRra();
    bool OrdemRra();
    bool JaExisteRra();
    bool ValidaAdvogadoRraDeclarante();
    bool NumeroProcessoObrigatorio();
    bool NifDispensa();
    bool JustificativaDuplaNif();
    bool VoluntarioCopa();
    bool DeclaranteFlagCopa();
    bool BolsaMedico();
    bool DataSituacaoEspecial();
};

// The record classes of the four layout versions (1 TRegistroAnterior,
// 2 TRegistroAtual, 3 TRegistro7C2DE7J, 4 TRegistroF8UCL6S): a rule looked
// up by name finds the layout's own method first.
class TRegistroVersao : public TRegistro {
public:
    TRegistroVersao(quint8 versao, TTFlagCampo *camposBranco) : TRegistro(camposBranco), Versao(versao) {}
    // Creates a field of the layout's field class at the index.
    void AdicionaCampo(int indice, const QString &nome, quint8 formato, bool variavel, quint8 tamanho,
                       const QString &conteudo, bool opcional, quint8 tipo, const QStringList &regras);
    const quint8 Versao;

    bool ER_RegistroPaiVersao() { return RegistroPai(Versao == 1, Versao == 2); }
    bool RN_Relacao_Tabela_PJPJ() { return TRegistro::RN_Relacao_Tabela_PJPJ(); }
    bool ER_OrdemBenefRRA() { return OrdemBenefRra(); }
    bool ER_OrdemRra() { return OrdemRra(); }
    bool RN_JaExisteRra() { return JaExisteRra(); }
    bool RN_Valida_AdvogadoRRA_Declarante() { return ValidaAdvogadoRraDeclarante(); }
    bool RN_NumeroProcessoObrigatorio() { return NumeroProcessoObrigatorio(); }
    bool RN_NIF_Dispensa() { return NifDispensa(); }
    bool RN_Justificativa_Dupla_NIF_Invalida() { return JustificativaDuplaNif(); }
    bool RN_Voluntario_Copa_Valido() { return VoluntarioCopa(); }
    bool ER_Declarante_flag_Copa() { return DeclaranteFlagCopa(); }
    bool ER_Bolsa_Medico_Valido() { return BolsaMedico(); }
    bool RN_Data_Declaracao_situacao_especial_valida() { return DataSituacaoEspecial(); }

protected:
    TMetodoRegra BuscaMetodo(const QString &nome) const override;
    const char *NomeClasse() const override;
};
