#pragma once
// Bringing the open declaration to a location: a location code (0 to 60, the
// vocabulary the pending-error list and the beneficiary search share) names a
// page, a record and a control. The codes are a table; the work goes through
// a small interface over the declaration frame, so that the table can be
// checked against a recording frame, and codes of pages this program does not
// have yet do nothing.
#include <QString>
#include <QtGlobal>

// The pages of the declaration frame the locations and the Alt keys name.
enum class TPagina {
    Nenhuma,
    Informacoes,       // TsInformacoes
    BeneficiariosZorv, // TsBeneficiariosZorv
    Fundos,            // TsFundos
    Advogado,          // TsAdvogado
    Comprovante,       // TsComprovante
    Remessa,           // tsRemessa
    PlanoSaude,        // tsPlanoSaude
    RraDeclarante,     // tsRraDeclarante
    RraJustica,        // tsRraJustica
    Resumo,            // TsResumo
    Responsavel,       // tsResponsavel
};

// What the positioning needs of the declaration frame. The beneficiaries
// frames are named by their pages (BeneficiariosZorv, Fundos, Advogado).
class TQuadroDeclaracao {
public:
    virtual ~TQuadroDeclaracao() = default;
    virtual TPagina PaginaAtiva() const = 0;
    // Whether the program has the page (and, for the optional ones, it is on).
    virtual bool TemPagina(TPagina pagina) const = 0;
    virtual void MostraPagina(TPagina pagina) = 0;
    // The income statement's leaving check.
    virtual bool PodeSairComprovante() = 0;
    // Whether the funds or the court frame holds an attachment collection,
    // and the kind of an attachment (1 a judicial process).
    virtual bool TemColecaoAnexo() const = 0;
    virtual int TipoFonte(qint32 chave) = 0;
    virtual void PosicionaBeneficiarioComprovante(const QString &ni) = 0;
    virtual bool PodeRecarregarComprovante() const = 0; // its name edit can take the focus
    virtual void CarregaComprovante() = 0;
    virtual void PosicionaZorvItem(TPagina quadro, const QString &chave) = 0;
    // Raises TErro when the attachment is not found.
    virtual void PosicionaAnexo(TPagina quadro, const QString &chave, int tipo) = 0;
    virtual void PosicionaRemessa(const QString &chave1, const QString &codigo, const QString &chave2) = 0;
    virtual void PosicionaPlanoSaude(const QString &chave1, const QString &codigo, const QString &chave2) = 0;
    virtual void PosicionaRra(const QString &chave1, const QString &chave2, quint8 codigo) = 0;
    virtual void FrameEnter(TPagina quadro) = 0;
    virtual void RefazTelaDependeCodigo(TPagina quadro) = 0;
    // The item's tab of a beneficiaries frame (PCZorvItem).
    virtual void EscolheAba(TPagina quadro, const QString &aba) = 0;
    // Focuses a control of the page's frame when it can take the focus; a
    // monthly grid also goes to the line of `periodo` (1 to 13; 0 leaves it).
    virtual void Foca(TPagina quadro, const QString &controle, int periodo) = 0;
    virtual void ProcessaMensagens() = 0;
};

// One location code: the page (Nenhuma: the page stays), how the record is
// found, the tab and control that get the focus.
struct TLocalizacao {
    enum Registro {
        SemRegistro,
        Comprovante,        // the statement of the beneficiary with the second key
        ItemDeclarante,     // the declarant's item with the second key
        AnexoSegunda,       // the attachment with the second key
        AnexoItem,          // the attachment with the first key, then its item (unless "0")
        ProcessoForcado,    // the process with the first key (kind 1 forced)
        ProcessoItem,       // the process with the first key, then its item
        Remessa,
        PlanoSaude,
        Rra,
    };
    bool valido = false;
    TPagina pagina = TPagina::Nenhuma;
    bool porTipo = false; // the page is the funds or the court page by the attachment's kind
    Registro registro = SemRegistro;
    const char *aba = nullptr;
    const char *foco = nullptr;
    bool reentra = false; // the frame's entry handler runs first (reloads the item)
    bool refazTela = false;
    bool processa = false; // pending window messages after positioning
};

// The table's row for a code (valido false: the code does nothing).
TLocalizacao Localizacao(int codigo);

// The whole positioning over a frame; `periodo` is the month of a monthly finding.
void ExecutaPosicionar(TQuadroDeclaracao &quadro, const QString &chave1, const QString &chave2, int codigo,
                       int periodo = 0);
