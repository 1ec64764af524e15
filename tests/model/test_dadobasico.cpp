/*
 * Drives the observer list of TDadoBasico through TTexto objects. Observador objects hung on a
 * subject append a tagged entry to one shared QStringList for each call they receive, so comparing
 * that list checks the number of calls and their order across observers at once. A change to the
 * text, or a direct Notifica, starts a walk over the observers; the end of the subject starts a
 * walk of Desliga instead. Lifetimes matter here: an observer still registered must outlive its
 * subject, which calls it while being destroyed.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "model/DadoBasico.h"

namespace {

// An observer that writes what it is told into a shared log.
struct Observador : IObservavel {
    QString nome;
    QStringList *log;
    IDadoBasico *sujeito = nullptr;
    bool viuAlterado = false;
    Observador(const QString &n, QStringList *l) : nome(n), log(l) {}
    void Atualiza(IDadoBasico *s) override
    {
        log->append(nome + QStringLiteral(":A"));
        sujeito = s;
        // The flag is read inside the callback, which is how the test tells that it was set before
        // the observers were called and not after. The cast relies on the subject being a
        // TDadoBasico.
        viuAlterado = static_cast<TDadoBasico *>(s)->Alterado();
    }
    void Desliga(IDadoBasico *s) override
    {
        log->append(nome + QStringLiteral(":D"));
        if (sujeito == s || !sujeito)
            sujeito = nullptr;
    }
};

} // namespace

TEST(TDadoBasico, NotifiesInOrderAndSetsAlteradoFirst)
{
    QStringList log;
    Observador a(QStringLiteral("a"), &log), b(QStringLiteral("b"), &log);
    TTexto t;
    t.Notifica();
    EXPECT_TRUE(t.Alterado()); // no observers: only the flag
    t.SetAlterado(false);

    t.AdicionaObservador(&a);
    t.AdicionaObservador(&b);
    t.SetTexto(QStringLiteral("x"));
    EXPECT_EQ(log, QStringList({"a:A", "b:A"}));
    EXPECT_TRUE(a.viuAlterado);
    EXPECT_EQ(a.sujeito, static_cast<IDadoBasico *>(&t));

    log.clear();
    t.SetAlterado(false);
    // Clearing the flag is silent: SetAlterado(false) tells no observer.
    EXPECT_TRUE(log.isEmpty());
    EXPECT_FALSE(t.Alterado());
}

TEST(TDadoBasico, DuplicatesAreCalledTwiceAndRemovedOneAtATime)
{
    QStringList log;
    Observador a(QStringLiteral("a"), &log);
    TTexto t;
    t.AdicionaObservador(&a);
    t.AdicionaObservador(&a);
    t.Notifica();
    EXPECT_EQ(log.size(), 2);
    // Takes out one of the two registrations, so the next Notifica reaches the observer once.
    t.RemoveObservador(&a);
    log.clear();
    t.Notifica();
    EXPECT_EQ(log.size(), 1);
    t.RemoveObservador(&a);
    t.RemoveObservador(&a); // absent: ignored
    EXPECT_EQ(t.QuantidadeObservadores(), 0);
}

TEST(TDadoBasico, DestroyingTheSubjectDetachesEveryObserver)
{
    QStringList log;
    Observador a(QStringLiteral("a"), &log), b(QStringLiteral("b"), &log);
    {
        auto t = std::make_unique<TTexto>();
        t->AdicionaObservador(&a);
        t->AdicionaObservador(&b);
        t->Notifica();
        // Without a subject recorded first, the null checks after the block would hold even if
        // Desliga did nothing.
        ASSERT_NE(a.sujeito, nullptr);
        log.clear();
    }
    EXPECT_EQ(log, QStringList({"a:D", "b:D"}));
    EXPECT_EQ(a.sujeito, nullptr);
    EXPECT_EQ(b.sujeito, nullptr);
}

TEST(TDadoBasico, ObserverAddedDuringTheWalkWaitsForTheNextOne)
{
    QStringList log;
    Observador tarde(QStringLiteral("tarde"), &log);
    TTexto t;
    struct Adicionador : IObservavel {
        TTexto *t;
        IObservavel *outro;
        void Atualiza(IDadoBasico *) override
        {
            // Clearing outro limits the registration to the first walk; otherwise each walk would
            // add the same observer again.
            if (outro) {
                t->AdicionaObservador(outro);
                outro = nullptr;
            }
        }
        void Desliga(IDadoBasico *) override {}
    } adicionador;
    adicionador.t = &t;
    adicionador.outro = &tarde;
    t.AdicionaObservador(&adicionador);
    t.Notifica();
    EXPECT_TRUE(log.isEmpty());
    t.Notifica();
    EXPECT_EQ(log, QStringList({"tarde:A"}));
    // adicionador is declared after t and is destroyed before it, so it has to be detached here;
    // t's destructor would otherwise call an object that is gone.
    t.DesligaObservadores();
    EXPECT_EQ(t.QuantidadeObservadores(), 0);
}

TEST(TTexto, TrimsBlanksAndControlsAndNotifiesEveryTime)
{
    QStringList log;
    Observador a(QStringLiteral("a"), &log);
    TTexto t;
    t.AdicionaObservador(&a);
    t.SetTexto(QStringLiteral(" \t\r\n  Rua  das Flores \x1f "));
    // Only the ends are trimmed: the double blank between the words stays.
    EXPECT_EQ(t.GetTexto(), QStringLiteral("Rua  das Flores"));
    EXPECT_EQ(t.GetTextoExibicao(), t.GetTexto());
    t.SetTexto(QStringLiteral("Rua  das Flores"));
    // The second SetTexto brings the text already held and still notifies, hence two entries.
    EXPECT_EQ(log.size(), 2);
    t.Limpa();
    EXPECT_TRUE(t.GetTexto().isEmpty());
    EXPECT_EQ(log.size(), 3);

    // The interface's text operations reach the object's own.
    IDadoBasico *i = &t;
    i->SetTexto(QStringLiteral(" x "));
    EXPECT_EQ(i->GetTexto(), QStringLiteral("x"));
}
