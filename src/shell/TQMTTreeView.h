#pragma once
// The navigation tree on the left of the main window: the sections of the open
// declaration, each node carrying the page code the declaration frame shows.
// The visible tree is rebuilt from a fixed template whenever one of the
// switches changes, so that sections and pages that do not apply are absent.
#include <QFrame>
#include <QString>
#include <array>
#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

class TTqmtTree : public QFrame {
    Q_OBJECT
public:
    // The switches, in their published order.
    enum Chave {
        mostraFC,
        mostraPlanoSaude,
        mostraProcesso,
        mostraDERC,
        mostraRemessa,
        mostraExpandido,
        mostraCompensacaoExigibilidade,
        mostraCompensacaoExigibilidadeFC,
        mostraCompensacaoExigibilidadeProc,
        mostraComprovante,
        mostraRendimentosIsentos,
        mostraRendimentosIsentosFC,
        mostraRendimentosIsentosProc,
        mostraMolestia,
        mostraMolestiaProc,
        mostraMolestiaAnexo,
        mostraCompRendimentosTributaveis,
        mostraCompRendimentosIsentos,
        mostraCompTributacaoExclusiva,
        mostraCompInformacoesComplementares,
        mostraCompNaturezaRendimento,
        mostraCompInfCompRetencoes,
        mostraCompInfCompRetencoesOrgaos,
        NumeroDeChaves
    };

    explicit TTqmtTree(QWidget *parent = nullptr);
    ~TTqmtTree() override;

    QTreeWidget *tArvore() const { return arvore_; }

    // Rebuilds the visible tree and expands the node of `codigoExpandir` (0: none).
    void MontaArvore(int codigoExpandir);
    // Selects the first visible node with that code (none when absent) and
    // answers the current page description.
    QString SelecionaNo(int codigo);
    void DescricaoNo(int codigo);
    QString Descricao() const { return descricao_; }
    QTreeWidgetItem *NoSelecionado() const;
    static int CodigoDe(const QTreeWidgetItem *item);
    int UltimoClicado() const { return ultimoClicado_; }

    bool Mostra(Chave chave) const { return chaves_[chave]; }
    // Stores the switch and rebuilds, even when the value does not change.
    void SetMostra(Chave chave, bool valor);
    void SetmostraFC(bool v) { SetMostra(mostraFC, v); }
    void SetmostraPlanoSaude(bool v) { SetMostra(mostraPlanoSaude, v); }
    void SetmostraProcesso(bool v) { SetMostra(mostraProcesso, v); }
    void SetmostraRemessa(bool v) { SetMostra(mostraRemessa, v); }
    void SetmostraComprovante(bool v) { SetMostra(mostraComprovante, v); }
    void SetmostraCompRendimentosTributaveis(bool v) { SetMostra(mostraCompRendimentosTributaveis, v); }
    void SetmostraCompRendimentosIsentos(bool v) { SetMostra(mostraCompRendimentosIsentos, v); }
    void SetmostraCompTributacaoExclusiva(bool v) { SetMostra(mostraCompTributacaoExclusiva, v); }
    void SetmostraCompInformacoesComplementares(bool v) { SetMostra(mostraCompInformacoesComplementares, v); }
    void SetmostraCompNaturezaRendimento(bool v) { SetMostra(mostraCompNaturezaRendimento, v); }
    void SetmostraCompInfCompRetencoes(bool v) { SetMostra(mostraCompInfCompRetencoes, v); }
    void SetmostraCompInfCompRetencoesOrgaos(bool v) { SetMostra(mostraCompInfCompRetencoesOrgaos, v); }

    // The program's tree, registered by the main window.
    static TTqmtTree *GetArvore();
    static void SetArvore(TTqmtTree *arvore);

    // Whether a page code leads to a page of the program; a node without a
    // page and without a shown child is hidden (empty: every node shows).
    std::function<bool(int codigo)> TemPagina;

    // Raised by a click that selects a node, after its code is remembered.
    std::function<void(TTqmtTree *)> onChangeCE;
    // Asked before a click makes another node the current one: false keeps
    // the tree where it is and eats the click (the page shown refused to be
    // left and has told why).
    std::function<bool(int codigo)> PodeAbrir;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void tArvoreClick(QTreeWidgetItem *item);
    // True when the viewport's event is a click the page shown refused.
    bool CliqueRecusado(QEvent *evento);

    QTreeWidget *arvore_;
    std::array<bool, NumeroDeChaves> chaves_{};
    QString descricao_;
    int ultimoClicado_ = 0;
    bool achadoPorLetra_ = false; // the current node was found by its letters or arrows and is not open yet
    bool movendo_ = false;        // the tree itself handles an arrow key, its node changes not followed
    Qt::MouseButtons soltura_ = Qt::NoButton; // the release of a refused click, eaten too
};
