#pragma once
// One block of accumulated income on a person's income statement: the
// process and nature of the block and its six amounts with the number of
// months, shown as texts (the block is rebuilt at every load, so nothing is
// bound).
#include <QFrame>
#include <memory>

namespace Ui {
class TTFrameRRA;
}
class TQuadroRRA;

class TTFrameRRA : public QFrame {
    Q_OBJECT
public:
    explicit TTFrameRRA(QWidget *parent = nullptr);
    ~TTFrameRRA() override;

    Ui::TTFrameRRA *Interface() const { return ui.get(); }
    // The block's texts and amounts.
    void Mostra(TQuadroRRA &quadro);

private:
    std::unique_ptr<Ui::TTFrameRRA> ui;
};
