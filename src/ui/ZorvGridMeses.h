#pragma once
// The grids in which the amounts of a declaration item are typed month by
// month. Each shows one of the 13-period value objects (January to December
// and the 13th salary) as columns of money cells, with a "Totais" row of the
// live column totals of January to December. A grid keeps no amounts of its
// own: every cell is read from the bound object and every typed text stored
// into it.
//
// Display rows: 0 titles, 1 to 12 the months, 13 "Totais", 14 "13º Salário"
// (only while DecimoTerceiro is on). The grids work on logical rows, in which
// 13 is the 13th salary and 14 the totals, and, where columns can be hidden,
// on logical columns (the display column mapped past the hidden ones).
//
// Months after the declaration's event month are read-only (the 13th salary
// stays editable); the "Totais" row never takes input.
#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "model/Observacao.h"
#include "ui/ZorvCustomGrid.h"

class TZorvItem;
class TMonetario;
class TqmtRra;
class TComprovantePJ;

// Base of the month grids: the row map, the titles, the event-month lock, the
// layout, the cells through CelulaValor / CelulaTotal.
//
// The grid observes the cells it shows, so that an amount changed elsewhere
// (another screen, a recompute, an import into the open item) repaints it.
class TZorvGridMesesBase : public TZorvCustomGrid, public IObservavel {
    Q_OBJECT
    Q_PROPERTY(bool DecimoTerceiro READ DecimoTerceiro WRITE SetDecimoTerceiro)
public:
    explicit TZorvGridMesesBase(QWidget *parent = nullptr);
    ~TZorvGridMesesBase() override;

    // IObservavel: a shown cell changed, or goes away.
    void Atualiza(IDadoBasico *sujeito) override;
    void Desliga(IDadoBasico *sujeito) override;
    // Observes the cells of the bound object (after binding another one).
    void ObservaCelulas();

    bool DecimoTerceiro() const { return decimoTerceiro_; }
    virtual void SetDecimoTerceiro(bool v);

    // Logical columns and rows.
    virtual QString GetValor(int coluna, int linha, bool exibicao);
    virtual void SetValor(int coluna, int linha, const QString &texto);
    virtual QString GetTotal(int coluna);
    virtual QString GetTituloColuna(int coluna) = 0;
    virtual QString GetTituloLinha(int linha);

    // Display position to logical position.
    virtual void MapeiaCelula(int &coluna, int &linha) const;
    virtual int MapeiaColuna(int coluna) const { return coluna; }
    static int MapeiaLinha(int linha) { return linha == 13 ? 14 : (linha == 14 ? 13 : linha); }
    // The display row of "Totais".
    static constexpr int LinhaTotais = 13;

    // The event month of the bound object's declaration (99: none).
    virtual int MesEvento() const;
    // Whether a month row is locked by the event month.
    bool MesBloqueado(int linhaExibida) const;

    bool CelulaEditavel(int ACol, int ARow) override;
    QString GetCelula(int ACol, int ARow) override;
    void SetCelula(int ACol, int ARow, const QString &texto) override;
    TGridRect AreaEditavel() override;
    void PintaCelula(QPainter &p, int ACol, int ARow, TGridDrawState estado, const QRect &r) override;
    void Redimensiona() override;

    // Whether an object is bound and was ever stored (drops need one).
    virtual bool ObjetoGravado() const = 0;
    virtual bool TemObjeto() const = 0;

    // Cuts a typed amount after its second decimal.
    static QString CortaDecimais(const QString &texto);

protected:
    // The bound cell of a logical column and row (nullptr when none).
    virtual TMonetario *CelulaValor(int coluna, int linha) = 0;
    virtual TMonetario *CelulaTotal(int coluna) = 0;
    // Read-only by the grid's own rules (display positions), besides the
    // event month and the fixed cells.
    virtual bool SomenteLeitura(int ACol, int ARow);
    // Row 0 taller for titles on two lines.
    virtual bool TitulosMultiLinha() const { return MultiLinha(); }
    virtual void AposGravar(int coluna, int linha);
    // Stops observing every cell.
    void DeixaDeObservar();
    QString GetEditText(int col, int row) override;
    void GravaTextoCelula(int ACol, int ARow, const QString &texto) override;
    bool AceitaArrasto(int ACol, int ARow) override;
    // Lays out the column widths (w: the width left after column 0).
    virtual void LarguraColunas(int w);
    int LarguraColunaMes() const;
    // The heights Redimensiona gives the rows in a view `altura` high.
    struct AlturaLinhas {
        int linha, titulos, totais;
    };
    AlturaLinhas Linhas(int altura) const;
    // The least height (frame included, at least `alturaProjeto`) at which
    // every row shows its text whole: below it a layout would squeeze the
    // months to slivers and cut the totals.
    int AlturaNecessaria(int alturaProjeto) const;

    bool decimoTerceiro_ = true;
    std::vector<IDadoBasico *> observados_;
};

// Base of the grids of TZorvGridCompensacao and TZorvGridIsentos.
class TZorvGridMeses : public TZorvGridMesesBase {
    Q_OBJECT
public:
    explicit TZorvGridMeses(QWidget *parent = nullptr);

    virtual void AssociaItem(TZorvItem *item);
    TZorvItem *Item() const { return item_; }
    QString GetTituloColuna(int coluna) override;
    int MesEvento() const override;
    bool ObjetoGravado() const override;
    bool TemObjeto() const override { return item_ != nullptr; }

protected:
    TMonetario *CelulaValor(int, int) override { return nullptr; }
    TMonetario *CelulaTotal(int) override { return nullptr; }
    TZorvItem *item_ = nullptr;
};

// Tax compensated by court decision: withheld tax (read-only), calendar year,
// previous years, and the month's tax total (read-only).
class TZorvGridCompensacao : public TZorvGridMeses {
    Q_OBJECT
public:
    explicit TZorvGridCompensacao(QWidget *parent = nullptr);
    QString GetTituloColuna(int coluna) override;
    TGridRect AreaEditavel() override;
    void PintaCelula(QPainter &p, int ACol, int ARow, TGridDrawState estado, const QRect &r) override;

protected:
    TMonetario *CelulaValor(int coluna, int linha) override;
    TMonetario *CelulaTotal(int coluna) override;
    bool SomenteLeitura(int ACol, int ARow) override;
    void AposGravar(int coluna, int linha) override;
};

// Exempt income: six columns that can be hidden.
class TZorvGridIsentos : public TZorvGridMeses {
    Q_OBJECT
public:
    explicit TZorvGridIsentos(QWidget *parent = nullptr);
    void AssociaItem(TZorvItem *item) override;
    QString GetTituloColuna(int coluna) override;
    void SetColunaVisivel(int coluna, bool visivel);
    bool ColunaVisivel(int coluna) const;
    void AtualizaColunas();
    void PintaCelula(QPainter &p, int ACol, int ARow, TGridDrawState estado, const QRect &r) override;
    void Redimensiona() override;
    bool TitulosMultiLinha() const override { return true; }

protected:
    TMonetario *CelulaValor(int coluna, int linha) override;
    TMonetario *CelulaTotal(int coluna) override;
    bool SomenteLeitura(int ACol, int ARow) override;
    bool AceitaArrasto(int ACol, int ARow) override;
    void LarguraColunas(int w) override;

private:
    std::array<bool, 7> visivel_{true, true, true, true, true, true, true};
};

// Base of the grids with deduction columns that can be hidden.
class TZorvGridMesesDeducoes : public TZorvGridMesesBase {
    Q_OBJECT
    Q_PROPERTY(bool Molestia READ Molestia WRITE SetMolestia)
    Q_PROPERTY(bool Deducao READ Deducao WRITE SetDeducao)
    Q_PROPERTY(bool DeducaoPO READ DeducaoPO WRITE SetDeducaoPO)
    Q_PROPERTY(bool DeducaoPP READ DeducaoPP WRITE SetDeducaoPP)
    Q_PROPERTY(bool DeducaoDP READ DeducaoDP WRITE SetDeducaoDP)
    Q_PROPERTY(bool DeducaoPA READ DeducaoPA WRITE SetDeducaoPA)
public:
    enum Coluna : int {
        ColMes, ColRendimento, ColMolestia, ColDeducoes, ColPrevOficial, ColPrevPrivada, ColDependentes,
        ColPensao, ColImposto, ColDeposito, QuantidadeColunas
    };
    explicit TZorvGridMesesDeducoes(QWidget *parent = nullptr);

    bool Molestia() const { return mostra_[ColMolestia]; }
    void SetMolestia(bool v) { SetMostraColuna(ColMolestia, v); }
    bool Deducao() const { return mostra_[ColDeducoes]; }
    void SetDeducao(bool v) { SetMostraColuna(ColDeducoes, v); }
    bool DeducaoPO() const { return mostra_[ColPrevOficial]; }
    void SetDeducaoPO(bool v) { SetMostraColuna(ColPrevOficial, v); }
    bool DeducaoPP() const { return mostra_[ColPrevPrivada]; }
    void SetDeducaoPP(bool v) { SetMostraColuna(ColPrevPrivada, v); }
    bool DeducaoDP() const { return mostra_[ColDependentes]; }
    void SetDeducaoDP(bool v) { SetMostraColuna(ColDependentes, v); }
    bool DeducaoPA() const { return mostra_[ColPensao]; }
    void SetDeducaoPA(bool v) { SetMostraColuna(ColPensao, v); }
    bool ModoMolestia() const { return modoMolestia_; }
    void SetModoMolestia(bool v);

    TZorvItem *ZorvItem() const { return item_; }
    void SetZorvItem(TZorvItem *item);
    // Replaces one title until the next layout.
    void SetTituloColuna(int coluna, const QString &texto);
    // Told after each layout, which sets every title back to its default: a
    // screen that renamed a column names it again here.
    std::function<void()> AposRedimensionar;
    QString GetTituloColuna(int coluna) override;
    int MapeiaColuna(int coluna) const override;
    int MesEvento() const override;
    bool ObjetoGravado() const override;
    bool TemObjeto() const override { return item_ != nullptr; }
    void Redimensiona() override;

protected:
    void SetMostraColuna(int coluna, bool v);
    bool SomenteLeitura(int ACol, int ARow) override;
    void AposGravar(int coluna, int linha) override;
    // The titles of the grid (single-line or multi-line).
    virtual QString TituloPadrao(int coluna, bool multiLinha) const;
    // The taxable values of the bound item this grid shows.
    virtual class TRendimentosTributaveis *Valores() const = 0;
    TMonetario *CelulaValor(int coluna, int linha) override;
    TMonetario *CelulaTotal(int coluna) override;

    std::array<bool, QuantidadeColunas> mostra_{};
    std::array<QString, QuantidadeColunas> titulos_;
    bool modoMolestia_ = false;
    TZorvItem *item_ = nullptr;
};

// Taxable income, deductions and withheld tax.
class TZorvGridRendimentosDeducoes : public TZorvGridMesesDeducoes {
    Q_OBJECT
public:
    explicit TZorvGridRendimentosDeducoes(QWidget *parent = nullptr);

protected:
    TRendimentosTributaveis *Valores() const override;
};

// Amounts with suspended liability and judicial deposits. Its "Deduções"
// column shows the month's sum of the itemised deductions, as the taxable
// grid does.
class TZorvGridSubJudiceDeducoes : public TZorvGridMesesDeducoes {
    Q_OBJECT
public:
    explicit TZorvGridSubJudiceDeducoes(QWidget *parent = nullptr);

protected:
    TRendimentosTributaveis *Valores() const override;
    QString TituloPadrao(int coluna, bool multiLinha) const override;
    TMonetario *CelulaValor(int coluna, int linha) override;
    TMonetario *CelulaTotal(int coluna) override;
};

// Accumulated income received at once: no 13th salary, a column of month
// counts with one decimal.
class TZorvGridRra : public TZorvGridMesesBase {
    Q_OBJECT
public:
    explicit TZorvGridRra(QWidget *parent = nullptr);

    TqmtRra *Rra() const { return rra_; }
    void SetRra(TqmtRra *rra);
    bool MostraMolestia() const { return mostraMolestia_; }
    void SetMostraMolestia(bool v);
    void SemDecimoTerceiro();
    QString GetTituloColuna(int coluna) override;
    void MapeiaCelula(int &coluna, int &linha) const override;
    int MapeiaColuna(int coluna) const override;
    quint8 DigitosInteiros() override;
    int MesEvento() const override;
    bool ObjetoGravado() const override;
    bool TemObjeto() const override { return rra_ != nullptr; }
    void Redimensiona() override;
    bool TitulosMultiLinha() const override { return true; }
    // The page lays the grid out no lower than its rows need (a page too
    // short for it scrolls instead), and grows it only into room to spare.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    TMonetario *CelulaValor(int coluna, int linha) override;
    TMonetario *CelulaTotal(int coluna) override;
    void LarguraColunas(int w) override;
    void changeEvent(QEvent *evento) override;

private:
    // The height of the grid in the 96-dpi design.
    static constexpr int kAlturaProjeto = 269;
    TqmtRra *rra_ = nullptr;
    bool mostraMolestia_ = true;
};

// The monthly lines of a legal-entity income statement; only the description
// can be typed.
class TZorvGridComprPJ : public TZorvCustomGrid {
    Q_OBJECT
public:
    explicit TZorvGridComprPJ(QWidget *parent = nullptr);

    void AssociaComprovante(TComprovantePJ *comprovante);
    TComprovantePJ *Comprovante() const { return comprovante_; }
    // Rows for the statement's lines; hides the grid without lines.
    void AtualizaLinhas();

    bool CelulaEditavel(int ACol, int ARow) override;
    QString GetCelula(int ACol, int ARow) override;
    void SetCelula(int ACol, int ARow, const QString &texto) override;
    TGridRect AreaEditavel() override;
    void PintaCelula(QPainter &p, int ACol, int ARow, TGridDrawState estado, const QRect &r) override;
    void Redimensiona() override;

private:
    TComprovantePJ *comprovante_ = nullptr;
};
