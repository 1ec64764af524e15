#pragma once
// The beneficiary search of the open declaration: by revenue code, CPF/CNPJ
// (whole, a prefix, or only persons or companies) and name (exactly, a
// prefix, the first word as a prefix, every word anywhere). The result lists
// each beneficiary's items with their source; in positioning mode the chosen
// row is handed to the host's navigation, which brings its page, attachment
// and item into view; in selection mode (the report wizard's page) the host
// reads the chosen number.
//
// The statement is built by a pure function of the criteria: typed numbers
// and names travel as parameters, never inside the text, so a quote in a name
// is only a character; names are compared in their stored normalised form
// (upper case, no accents) in every clause; number prefixes keep only digits.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class TZorv;
class TuxClientDataSet;
class TDataSource;
namespace Ui { class TFrPesquisarZorv; }

// What the user asked for. Number criteria: 0 "Completo", 1 "Parte inicial
// do CPF", 2 "Parte inicial do CNPJ", 3 "Somente PF", 4 "Somente PJ". Name
// criteria: 0 exactly, 1 a prefix, 2 the first word as a prefix, 3 every word
// anywhere. Search kinds: 0 funds or clubs, 1 court deposits, 2 the
// declarant's own, 3 all.
struct TCriteriosPesquisa {
    int tipo = 3;
    bool selecao = false;
    QString codigo;
    QString numero;
    int criterioNumero = 0;
    QString nome;
    int criterioNome = 1;
};

struct TConsultaPesquisa {
    QStringList linhas;
    QList<QPair<QString, QString>> parametros; // name (without ':'), value
    bool uniao = false;                        // the accumulated-income part was added
    QString Sql() const { return linhas.join(QLatin1Char('\n')); }
    QString Parametro(const QString &nome) const;
};

// Builds the statement. An exact number that is not valid, or an exact name
// that is not, raises EContribuinteInvalido before anything runs.
TConsultaPesquisa MontaConsultaPesquisa(const TCriteriosPesquisa &criterios);

// The "Origem" text of a result row.
QString OrigemPesquisa(int fonte, int tipo);
// The location code a result row is positioned on after its statement (0: none).
quint8 LocalPesquisa(int fonte, int tipo);
// The sort index of a title ("" when the title does not sort).
QString IndicePesquisa(const QString &campo, QString *campos = nullptr);
// The caption of the search window for a kind.
QString TituloPesquisa(int tipo);

class TFrPesquisarZorv : public QWidget {
    Q_OBJECT
public:
    using TPosicionar = std::function<void(const QString &chave1, const QString &chave2, quint8 local)>;

    explicit TFrPesquisarZorv(QWidget *parent = nullptr);
    ~TFrPesquisarZorv() override;

    Ui::TFrPesquisarZorv *Interface() const { return ui.get(); }

    bool SelBeneficiario() const { return selBeneficiario_; }
    void SetSelBeneficiario(bool valor) { selBeneficiario_ = valor; }
    std::function<void()> OnGridDblClick;
    int TipoPesquisa = 0;

    void Inicializa(TZorv *declaracao, TPosicionar posicionar, QWidget *host);
    void Finaliza();
    // The CPF/CNPJ of the current result row, formatted; empty without one.
    QString CpfCnpjSelecionado() const;

    void ExecutarClick();
    void TbLimparClick();
    void TbLocalizarClick();
    void DbgZorvItemTitleButtonClick(const QString &campo);
    bool PosicionarAtivo() const;
    TuxClientDataSet *Resultado() const { return resultado_.get(); }
    // The criteria as the controls hold them.
    TCriteriosPesquisa Criterios() const;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void FrameEnter();
    void AtivaPosicionar(bool ativo);
    void CarregaCodigos();
    void AjustaColunas();
    void LimpaResultado();

    std::unique_ptr<Ui::TFrPesquisarZorv> ui;
    std::unique_ptr<TuxClientDataSet> codigos_;
    std::unique_ptr<TuxClientDataSet> resultado_;
    std::unique_ptr<TDataSource> fonte_;
    TZorv *declaracao_ = nullptr;
    TPosicionar posicionar_;
    QWidget *host_ = nullptr;
    bool selBeneficiario_ = false;
    bool entrou_ = false;
};
