// The engine's failures of a known kind, in the user's words: the file (or
// its folder) named and what to do; a failure the engine layer raises in a
// program with the model carries these words, its English stays for the log.
#include <gtest/gtest.h>

#include <QString>
#include <cerrno>

#include "model/FalhaMotor.h"
#include "platform/fb/FbError.h"

// Takes every kind through two routes: directly through falhamotor::Texto and through an fb::Error
// built from the same values. Whole sentences are compared, so a change of wording in the model
// has to be made here too.
TEST(FalhaMotor, EachKindNamesTheFileAndWhatToDo)
{
    using K = fb::Error::Kind;
    // The read-only message also names the folder, which is this path without its last part:
    // /mnt/copia/DADOS.
    const QString arquivo = QStringLiteral("/mnt/copia/DADOS/Zorv.FDB");
    const struct {
        K tipo;
        // The system error number that goes with the failure, written with the errno names because
        // the numbers differ between platforms; 0 where there is none.
        int erro;
        // Empty means that the model has no words of its own for the kind.
        QString esperado;
    } casos[] = {
        {K::NoSpace, ENOSPC,
         QStringLiteral("Não há espaço suficiente em disco para gravar no arquivo /mnt/copia/DADOS/Zorv.FDB. Libere "
                        "espaço nessa unidade e tente a operação novamente.")},
        {K::NotADatabase, 0,
         QStringLiteral("O arquivo /mnt/copia/DADOS/Zorv.FDB não é um banco de dados do programa (está vazio, "
                        "incompleto ou é de outro tipo). Restaure uma cópia de segurança ou escolha outro arquivo.")},
        {K::InUse, EWOULDBLOCK,
         QStringLiteral("O arquivo /mnt/copia/DADOS/Zorv.FDB está em uso por outro programa. Feche o outro programa "
                        "que o usa e tente novamente.")},
        {K::Damaged, 0,
         QStringLiteral("O arquivo /mnt/copia/DADOS/Zorv.FDB está danificado. Use a opção \"Verificação de "
                        "consistência do banco de dados\" do menu Ferramentas ou restaure uma cópia de segurança.")},
        {K::ReadOnly, EROFS,
         QStringLiteral("Não é possível gravar no arquivo /mnt/copia/DADOS/Zorv.FDB: a pasta /mnt/copia/DADOS só "
                        "permite leitura (uma unidade somente de leitura, uma pasta compartilhada ou sem permissão de "
                        "gravação). Copie a pasta do programa para um local em que você possa gravar, ou peça "
                        "permissão de gravação nessa pasta, e abra o programa novamente.")},
        {K::NoAnswer, 0,
         QStringLiteral("O banco de dados parou de responder enquanto trabalhava no arquivo /mnt/copia/DADOS/Zorv.FDB, "
                        "e a operação foi interrompida. Feche o programa, abra-o novamente e repita a operação.")},
        {K::Other, 0, QString()},
    };
    for (const auto &c : casos) {
        // The kind's number is the only label a failing row gets.
        SCOPED_TRACE(int(c.tipo));
        EXPECT_EQ(falhamotor::Texto(c.tipo, arquivo, c.erro), c.esperado);
        // What the engine layer raises in this program says the same.
        const fb::Error e(c.tipo, arquivo, c.erro, QStringLiteral("I/O error during \"open\" operation"));
        // For a kind without words, fb::Error falls back to the engine's own text, so the user
        // does not get an empty message.
        const QString mostrado = c.tipo == K::Other ? e.engineText() : c.esperado;
        EXPECT_EQ(e.text(), mostrado);
        // what() holds the same text as UTF-8, so it is decoded before the comparison.
        EXPECT_EQ(QString::fromUtf8(e.what()), mostrado);
        // The caller's sentence is used only for the kind without words: it comes first, followed
        // by ". Mensagem retornada: " and the engine's text. For the other kinds it is dropped,
        // because their sentences already say what happened and what to do.
        EXPECT_EQ(e.userMessage(QStringLiteral("Não foi possível abrir a consulta")),
                  c.tipo == K::Other ? QStringLiteral("Não foi possível abrir a consulta. Mensagem retornada: I/O error "
                                                      "during \"open\" operation")
                                     : c.esperado);
    }
    // A file the engine did not name.
    EXPECT_EQ(falhamotor::Texto(K::InUse, QString(), 0),
              QStringLiteral("O arquivo de dados está em uso por outro programa. Feche o outro programa que o usa e "
                             "tente novamente."));
}
