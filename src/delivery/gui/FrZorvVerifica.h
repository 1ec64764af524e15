#pragma once
// The verification frame on screen: the pending-error list of a run drawn row
// by row after its code, the counters, the stop, jump and print buttons and
// the "Mostrar avisos" switch (kept in the settings file). The pending-error
// window, the writing wizard and the report wizard place it.
#include <QHash>
#include <QWidget>
#include <functional>
#include <memory>

#include "delivery/ZorvVerifica.h"

namespace Ui {
class TFrZorvVerificaTela;
}
class TDataSource;
class TField;
class QRect;

class TFrZorvVerificaTela : public QWidget {
    Q_OBJECT
public:
    explicit TFrZorvVerificaTela(QWidget *parent = nullptr);
    ~TFrZorvVerificaTela() override;

    TFrZorvVerifica &Verifica() { return verifica_; }

    // Runs the check of Verifica().Declaracoes with the buttons following it.
    void VerificaDeclaracoes(int &verificados);

    void BbStopClick();
    // Double-click and "Posicionar": the holding window is minimised, then the jump.
    void DbgErrosEncontradosDblClick();
    void BbImprimirClick();
    // The print of the list (the window that holds the frame sets it).
    std::function<void()> AoImprimir;
    // "Mostrar avisos" ticked or unticked: the holding window checks again,
    // so that the list follows the box.
    std::function<void()> AoMudarAvisos;
    // The whole text of a line drawn shortened (its tooltip), empty for a
    // line drawn whole (wrapped over as many lines as it needs); `y` in the
    // list's viewport.
    QString TextoInteiro(int y) const;
    // The text last drawn on the line at `y`, as a clerk reads it.
    QString TextoDesenhado(int y) const;

    Ui::TFrZorvVerificaTela *Interface() const { return ui.get(); }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void AtualizaTela();
    void DesenhaCelula(const QRect &rect, TField *campo, unsigned estado);
    // The one column takes the list's whole width.
    void AjustaColuna();
    // Every row as tall as the longest line of the list needs, its words
    // wrapped at the column's width.
    void AjustaAltura();
    // The height of one line of the list (code and text) wrapped at `largura`.
    int AlturaDaLinha(const QString &texto, bool dependente, int largura);

    std::unique_ptr<Ui::TFrZorvVerificaTela> ui;
    TFrZorvVerifica verifica_;
    std::unique_ptr<TDataSource> fonte_;
    bool rodando_ = false;
    // Lines drawn shortened, by the top of their row.
    QHash<int, QString> cortadas_;
    // Every line as drawn, by the top of its row.
    QHash<int, QString> desenhadas_;
    // What AjustaAltura measured: at which column width, how many lines of
    // the list, the tallest height they need.
    int larguraMedida_ = -1;
    int registrosMedidos_ = 0;
    int alturaPrecisa_ = 0;
    bool ajustandoAltura_ = false;
};
