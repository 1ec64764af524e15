#pragma once
// The income statement of one beneficiary as the screens, the printout and
// the import see it: assembled from the items, completed with what is stored.
#include <QtGlobal>
#include <functional>
#include <memory>

class TZorv;
class TComprovante;
class TColecaoComprovantePF;
class TColecaoComprovantePJ;
class TColecaoCompensavel;

// Makes TZorv::GetColecaoComprovante answer a TColecaoComprovante (the
// installer of the declaration's collection factories calls it).
void InstalaFabricaComprovante();

class TColecaoComprovante {
public:
    explicit TColecaoComprovante(TZorv *declaracao);
    ~TColecaoComprovante();
    TColecaoComprovante(const TColecaoComprovante &) = delete;
    TColecaoComprovante &operator=(const TColecaoComprovante &) = delete;

    // The beneficiary's items first, then the stored fields; true when
    // stored fields were found (always for a company).
    bool Carrega(TComprovante &comprovante);
    // 2 nothing of the person's section data written (or a company's
    // statement), 0 not written, else the procedure's RESULTADO. One save
    // (TGravacao): the person's row and partial lines, or the company's
    // month lines and complement, commit together at its end.
    quint8 Grava(TComprovante &comprovante);

    // The steps of a statement's save, each reported once done to the
    // observer below (empty in the program; the kill tests stop the process
    // there): every row or line written (Linha), the company's complement
    // (Complemento), the save's commit (Confirmada).
    enum class TEtapaGravacao { Linha, Complemento, Confirmada };
    static std::function<void(TEtapaGravacao)> &AposEtapaGravacao();
    static void Etapa(TEtapaGravacao etapa);

    // How the beneficiary's items reach the statement (Limpa, then
    // AdicionaItem for every item): the item collection installs it.
    static std::function<void(TZorv &declaracao, TComprovante &comprovante)> &AdicionaItens();

    std::unique_ptr<TColecaoComprovantePF> ColecaoPF;
    std::unique_ptr<TColecaoComprovantePJ> ColecaoPJ;
    std::unique_ptr<TColecaoCompensavel> ColecaoCompensavel;
};
