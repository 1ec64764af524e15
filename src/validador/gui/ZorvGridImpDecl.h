#pragma once
// The preview grid of the import of earlier years' fixed-width files: 48
// read-only columns, the title row and 19 rows of data records. The grid
// holds its texts itself (21 rows per column, 0 to 20); row 0 answers the
// column titles.
#include <QString>
#include <array>

#include "ui/ZorvCustomGrid.h"

namespace leiauteantigo { struct TPrevia; }

class TZorvGridImpDecl : public TZorvCustomGrid {
    Q_OBJECT
public:
    static constexpr int Colunas = 48;
    static constexpr int LinhasGuardadas = 21;

    explicit TZorvGridImpDecl(QWidget *parent = nullptr);

    QString GetCelula(int ACol, int ARow) override;
    void SetCelula(int ACol, int ARow, const QString &texto) override;
    // The cursor walks every data cell; ReadOnly keeps the editor shut.
    bool CelulaEditavel(int, int ARow) override { return ARow >= 1; }
    void PintaCelula(QPainter &p, int ACol, int ARow, TGridDrawState estado, const QRect &r) override;
    // Empties rows 1 to 20 of every column.
    void Limpa();
    static Qt::Alignment AlinhamentoColuna(int coluna);
    // The widths the import wizard's form gives: 66, 31, 109, 38, 40, 101,
    // 202, then 80; rows of 14 with both kinds of lines.
    void AplicaLayoutAssistente();

protected:
    void SizeChanged(int oldColCount, int oldRowCount) override;

private:
    void LargurasProprias();
    std::array<std::array<QString, LinhasGuardadas>, Colunas> celulas_;
};

// Fills the next preview row (the counter, owned by the wizard's step, goes
// on by one) from one data record, then repaints the grid.
void PreencheLinhaLeiauteAntigo(TZorvGridImpDecl &grade, int &linhaPrevia, const QString &linha,
                                const QString &anoPrevia);
// Clears the grid and shows a whole preview.
void MostraPreviaLeiauteAntigo(TZorvGridImpDecl &grade, const leiauteantigo::TPrevia &previa);
