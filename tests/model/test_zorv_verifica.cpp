// The declaration's pending-error check with no database behind it: every
// section it reads from the file comes through readers the test installs,
// and a missing reader leaves that section empty.
#include <gtest/gtest.h>

#include <QStringList>

#include "model/Zorv.h"
#include "model/ZorvVerificaItf.h"

// Runs TZorv::VerificaPendencias with hand-made readers and compares what it reports with exact
// expected lines. The fixture swaps the global reader table for an empty one and fills in a
// declaration; a test then installs the readers it needs, runs the check and inspects the frame.
// The frame turns titles and findings into strings in one list, so a full list comparison also
// fixes their order. The findings object, the frame and the counter are shared through the
// fixture, and the reader table is put back after each test.
inline void PrintTo(const QString &s, std::ostream *os) { *os << s.toStdString(); }

namespace {

// Appends the check digits so that tests only spell out the nine-digit base: "987654321" becomes
// 98765432100, shown as 987.654.321-00 in the health-plan test.
QString Cpf(const QString &nove) { return nove + TCpf::CalculaDV(nove); }
QString Cnpj(const QString &doze) { return doze + TCnpj::CalculaDV(doze); }

// Writes every row and title as one line; a finding as
// "code|owner|subject|object|severity".
class TFrameFalso : public IZorvVerifica {
public:
    // The frame keeps only the pointer; the list belongs to the caller and must outlive the frame.
    explicit TFrameFalso(TErros *erros) : erros_(erros) {}

    bool Interrompida() const override { return false; }
    bool MostraAvisos() const override { return true; }
    // Only reads the list and never empties it, so handing over the same findings twice would
    // write their rows twice and count their errors twice.
    bool TransfereErros(TErros &erros) override
    {
        for (int i = 0; i < erros.Quantidade(); ++i) {
            const TErro *e = erros.Item(i);
            if (e->Gravidade() == TErro::Erro)
                ++numErros_;
            // Code 193 of owner 11 with subject "0", object 7 and severity 1 becomes
            // "193|11|0|7|1". An empty subject leaves two bars side by side, as in "89|1||22|1".
            linhas << QString::number(e->Codigo()) + u'|' + e->AQuemPertence() + u'|' + e->QuemEh() + u'|' +
                          QString::number(e->Objeto()) + u'|' + QString::number(e->Gravidade());
        }
        return false;
    }
    void IncluiLinha(const QString &texto) override { linhas << texto; }
    void SetVerificados(int quantidade) override { verificados = quantidade; }
    void IncluiTituloFundo(const QString &numero, const QString &nome) override { linhas << numero + u' ' + nome; }
    // The flag is dropped, so no expected line can depend on it.
    void IncluiTituloProcesso(const QString &numero, const QString &vara, bool) override
    {
        linhas << numero + u' ' + vara;
    }

    TErros *Erros() const override { return erros_; }
    int NumErros() const override { return numErros_; }
    // Goes through the virtual overload, so a derived frame that overrides the one with a
    // parameter sees these findings too.
    bool TransfereErros() override { return TransfereErros(*erros_); }
    // The parameter hides the field of the same name, hence the explicit this.
    void SetConcluida(bool concluida) override { this->concluida = concluida; }
    void IncluiTituloRemessa() override { linhas << QStringLiteral("[exterior]"); }
    void IncluiTituloBeneficiario(const QString &texto) override { linhas << QStringLiteral("[beneficiario] ") + texto; }
    void IncluiTituloPlanoSaude(const QString &texto) override { linhas << QStringLiteral("[operadora] ") + texto; }
    // Both rra titles carry the same tag, so a recorded line alone does not tell which of the two
    // calls wrote it.
    void IncluiTituloRra(const QString &dono) override { linhas << QStringLiteral("[rra] ") + dono; }
    void IncluiTituloBeneficiarioRra(const QString &texto) override { linhas << QStringLiteral("[rra] ") + texto; }

    // Grows with every call; a test that runs the check twice has to clear it in between.
    QStringList linhas;
    int verificados = 0;
    // Starts false so that a true value after the run proves the check itself reported its end.
    bool concluida = false;

private:
    TErros *erros_;
    int numErros_ = 0;
};

// Items that all pass.
class TItensLimpos : public TVerificacaoColecoes::ILeitorItens {
public:
    explicit TItensLimpos(int quantidade) : quantidade_(quantidade) {}
    // Rewinds to the first item, so the reader can be walked again; false when there are no items.
    bool Primeiro() override { atual_ = 0; return quantidade_ > 0; }
    // With one item, Primeiro() gives true at position 0 and the first call here moves to 1 and
    // gives false, so exactly one item is visited.
    bool Proximo() override { return ++atual_ < quantidade_; }
    void Verifica(TErros *) override {}

private:
    int quantidade_;
    int atual_ = 0;
};

// Beneficiaries abroad with the findings their own checks would give.
struct TBeneficiarioFalso {
    // Becomes the owner in the finding rows: the findings below are built without it, yet those of
    // beneficiary 11 come out as "193|11|...".
    qint32 id;
    QString nome;
    std::vector<TqmtErro> achados;
    // Date and findings of each payment.
    std::vector<std::pair<QString, std::vector<TqmtErro>>> pagamentos;
};

// A forward-only cursor that starts before the first beneficiary: Proximo() must return true
// before the other methods are called, because they read the current entry.
class TRemessasFalsas : public TVerificacaoColecoes::ILeitorRemessas {
public:
    // Takes over the beneficiaries but only points at the list of declarants, which must outlive
    // the reader.
    TRemessasFalsas(std::vector<TBeneficiarioFalso> beneficiarios, QStringList *declarantes)
        : beneficiarios_(std::move(beneficiarios)), declarantes_(declarantes) {}
    bool Proximo() override { return ++atual_ < static_cast<int>(beneficiarios_.size()); }
    qint32 Id() const override { return Atual().id; }
    QString Nome() const override { return Atual().nome; }
    // Records the declarant's number from the declaration it is handed, so the test can prove
    // which declaration reached each beneficiary's check.
    std::vector<TqmtErro> Verifica(IqmtDeclaracao *declaracao) override
    {
        *declarantes_ << declaracao->GetContribuinte()->GetNi();
        return Atual().achados;
    }
    // Gives only the number of payments; DataPagamento and VerificaPagamento are then indexed from
    // 0 to that number less one, and at() throws outside that range.
    int CarregaPagamentos() override { return static_cast<int>(Atual().pagamentos.size()); }
    QString DataPagamento(int i) const override { return Atual().pagamentos.at(static_cast<std::size_t>(i)).first; }
    std::vector<TqmtErro> VerificaPagamento(int i) override
    {
        return Atual().pagamentos.at(static_cast<std::size_t>(i)).second;
    }

private:
    // Before the first Proximo() the index is -1, which the cast turns into a huge position, so
    // at() throws instead of reading outside the vector.
    const TBeneficiarioFalso &Atual() const { return beneficiarios_.at(static_cast<std::size_t>(atual_)); }

    std::vector<TBeneficiarioFalso> beneficiarios_;
    QStringList *declarantes_;
    int atual_ = -1;
};

// The blank row that closes each of the three full line lists below.
const QString Separador = QString(18, QLatin1Char(' '));

class ZorvVerifica : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to come before the table is emptied, or TearDown would put back an empty table.
        instaladas_ = VerificacaoColecoes();
        // The table is global, so a reader left by other code would fill a section that a test
        // expects to be empty.
        VerificacaoColecoes() = TVerificacaoColecoes();
        zorv.SetChaveFonte(QStringLiteral("1"));
        zorv.GetContribuinte()->AtribuiNi(Cnpj(QStringLiteral("112223330001")));
        zorv.GetContribuinte()->Nome().AtribuiNome(QStringLiteral("EMPRESA TESTE LTDA"));
        // The birth-date cases depend on this year: a birth in 2014 is refused as an invalid year.
        zorv.ValidaESetAnoCalendario(QStringLiteral("2013"));
        zorv.SelecionaNaturezas();
        zorv.SetCodigoNatureza(0);
        zorv.ValidaESetTipoDeclaracao(TipoOriginal);
        // With these values neither section on a responsible person shows a finding in the full
        // lists, so the rows there come from what each test sets up.
        zorv.GetResponsavel()->AtribuiNi(Cpf(QStringLiteral("123456789")));
        zorv.GetResponsavel()->Nome().AtribuiNome(QStringLiteral("JOSE DA SILVA"));
        zorv.GetResponsavel()->Fone().DDD().SetTexto(QStringLiteral("11"));
        zorv.GetResponsavel()->Fone().Numero().SetTexto(QStringLiteral("12345678"));
        zorv.GetResponsavel()->Email().AtribuiEmail(QStringLiteral("jose@empresa.com.br"));
        zorv.GetRespCnpj()->AtribuiNi(Cpf(QStringLiteral("123456789")));
    }
    void TearDown() override
    {
        zorv.Limpa();
        // Test readers may hold references to locals of the test body, which are gone by now;
        // leaving them installed would let a later check call into dead variables.
        VerificacaoColecoes() = instaladas_;
    }
    bool Verifica()
    {
        // The counter is passed by reference and compared as an absolute number, so each run
        // starts from zero. The frame's lines are not cleared here.
        contador = 0;
        return zorv.VerificaPendencias(&erros, &frame, contador);
    }
    // Gives the declaration one beneficiary of its own, which keeps finding 89 out of tests about
    // other sections. Each opening gets a new reader, so no position is carried over.
    void UmItemLimpo()
    {
        VerificacaoColecoes().AbreItens = [](TZorv *) { return std::make_unique<TItensLimpos>(1); };
    }

    TZorv zorv;
    TErros erros{true};
    // Built on the same list that Verifica() passes to the check, and declared after it so that
    // the frame is destroyed first.
    TFrameFalso frame{&erros};
    int contador = 0;

private:
    TVerificacaoColecoes instaladas_;
};

TEST_F(ZorvVerifica, WithoutReadersTheDeclarationHoldsNothing)
{
    // The announced sections find nothing entered, and an original
    // declaration without beneficiaries is refused.
    zorv.SetIndicadorPlanoSaude(true);
    // Both sections are announced but no reader supplies them. Findings 263 and 222 have severity
    // 0; of the rows below only 89 has severity 1.
    zorv.SetIndicadorRemessa(true);
    EXPECT_FALSE(Verifica());
    // In these lists a title starts with "10" when findings follow beneath it and with "20" when
    // none do: the declarant's title has 263 and 222 below it, the two on responsible persons have
    // nothing.
    EXPECT_EQ(frame.linhas, (QStringList{
                                QStringLiteral("10Identificação do declarante"),
                                QStringLiteral("263|0|cnpj|53|0"),
                                QStringLiteral("222|0|0|6|0"),
                                QStringLiteral("20Responsável pelo preenchimento da declaração"),
                                QStringLiteral("20Responsável perante o CNPJ"),
                                QStringLiteral("10Beneficiários"),
                                QStringLiteral("89|1||22|1"),
                                Separador,
                            }));
    // Nothing was read, so nothing was counted, although findings were written.
    EXPECT_EQ(contador, 0);
    // A refused declaration still goes through the whole check, and the state that marks a running
    // check is off again afterwards.
    EXPECT_TRUE(frame.concluida);
    EXPECT_FALSE(zorv.EmVerificacao());
}

// Court processes are no beneficiaries of the declaration's own: an original
// declaration whose only beneficiaries are those of its processes is still
// refused for having none; a rectifying one only gets the warning.
TEST_F(ZorvVerifica, BeneficiariesOfCourtProcessesAloneDoNotMakeAnOriginalDeclarationDeliverable)
{
    // One source of tipo 1 and none of any other; with no item reader installed the declaration's
    // own list stays empty.
    VerificacaoColecoes().ContaFontes = [](TZorv *, qint16 tipo) { return tipo == 1 ? 1 : 0; };
    zorv.SetAdvogado(true);
    EXPECT_FALSE(Verifica());
    EXPECT_TRUE(frame.linhas.contains(QStringLiteral("89|1||22|1"))) << qPrintable(frame.linhas.join(u'\n'));

    // The frame appends, so without this the 89 row of the first run would still be there and fail
    // the next check for its absence.
    frame.linhas.clear();
    zorv.SetTipoDeclaracao(QStringLiteral("R"));
    // The result is left unread here because only the rows matter: 90 with severity 0 takes the
    // place of 89 with severity 1.
    Verifica();
    EXPECT_FALSE(frame.linhas.contains(QStringLiteral("89|1||22|1"))) << qPrintable(frame.linhas.join(u'\n'));
    EXPECT_TRUE(frame.linhas.contains(QStringLiteral("90|1||22|0"))) << qPrintable(frame.linhas.join(u'\n'));
}

TEST_F(ZorvVerifica, PaymentsAbroadUnderTheirBeneficiaries)
{
    UmItemLimpo();
    QStringList declarantes;
    TVerificacaoColecoes &c = VerificacaoColecoes();
    c.ContaRemessas = [](TZorv *) { return 2; };
    // Captures the local list by reference, which holds because the check runs inside this test
    // body.
    c.AbreRemessas = [&declarantes](TZorv *) {
        std::vector<TBeneficiarioFalso> beneficiarios{
            {11, QStringLiteral("ALFA"), {TqmtErro(193, 0, 0)},
             {{QStringLiteral("10/05/2013"), {}}, {QString(), {TqmtErro(206, 0, 0), TqmtErro(211, 0, 6)}}}},
            {12, QStringLiteral("BETA"), {}, {}},
        };
        return std::make_unique<TRemessasFalsas>(std::move(beneficiarios), &declarantes);
    };
    zorv.SetIndicadorRemessa(true);
    EXPECT_FALSE(Verifica());
    // ALFA's payment of 10/05/2013 has no findings and gets no title. The one without a date gets
    // "Data - " with nothing after it, then 206 and 211, whose subject 6 comes from the last
    // argument of the finding. BETA has no payments at all and gets 219 under its own id, 12.
    EXPECT_EQ(frame.linhas, (QStringList{
                                QStringLiteral("20Identificação do declarante"),
                                QStringLiteral("20Responsável pelo preenchimento da declaração"),
                                QStringLiteral("20Responsável perante o CNPJ"),
                                QStringLiteral("20Beneficiários"),
                                QStringLiteral("20Rendimentos recebidos acumuladamente - Declarante"),
                                QStringLiteral("[exterior]"),
                                QStringLiteral("[beneficiario] ALFA"),
                                QStringLiteral("193|11|0|7|1"),
                                QStringLiteral("10         Data - "),
                                QStringLiteral("206|11|0|8|1"),
                                QStringLiteral("211|11|6|8|1"),
                                QStringLiteral("[beneficiario] BETA"),
                                QStringLiteral("219|12|0|8|1"),
                                Separador,
                            }));
    // Every beneficiary's checks read the declarant under check.
    EXPECT_EQ(declarantes, QStringList({zorv.GetContribuinte()->GetNi(), zorv.GetContribuinte()->GetNi()}));
    // The item, two payments and two beneficiaries.
    EXPECT_EQ(contador, 5);
    // The frame is told the same figure that the caller's counter ends with.
    EXPECT_EQ(frame.verificados, 5);
    EXPECT_FALSE(zorv.RemessasValidas);
}

TEST_F(ZorvVerifica, HealthPlanRowsUnderTheirOperator)
{
    UmItemLimpo();
    TVerificacaoColecoes &c = VerificacaoColecoes();
    c.ContaOperadoras = [](TZorv *) { return 1; };
    // The empty fourth field brings finding 245 on "ans"; the birth-date test fills it in.
    c.Operadoras = [](TZorv *) {
        return std::vector<TVerificacaoColecoes::TOperadora>{
            {7, QStringLiteral("2"), QStringLiteral("445556660001"), QString(), QStringLiteral("SAUDE TOTAL SA")}};
    };
    std::vector<qint32> operadorasLidas;
    // Logs the operator asked for, so the test can show that holders are requested once, for
    // operator 7.
    c.Titulares = [&operadorasLidas](TZorv *, qint32 operadora) {
        operadorasLidas.push_back(operadora);
        return std::vector<TVerificacaoColecoes::TTitular>{
            {8, QStringLiteral("1"), QStringLiteral("987654321"), QStringLiteral("ANA SOUZA"), 100 * MoneyUnidade}};
    };
    c.Dependentes = [](TZorv *, qint32 titular) {
        TVerificacaoColecoes::TDependente d;
        d.Id = 9;
        // With all three marked as null, the type, number and birth date hold nothing to be read.
        d.TipoNulo = d.NumeroNulo = d.NascimentoNulo = true;
        d.Nome = QStringLiteral("LUCAS SOUZA");
        // Differs from Nome on purpose: the expected title shows LUCAS SOUZA, so a title taken
        // from this field would fail.
        d.NomeBeneficiario = QStringLiteral("OUTRO NOME");
        // Zero only when asked for holder 8. With another id the amount would be positive, so
        // finding 256 on "valor" also shows that the holder's id was passed on correctly.
        d.ValorPago = titular == 8 ? 0 : MoneyUnidade;
        return std::vector<TVerificacaoColecoes::TDependente>{d};
    };
    zorv.SetIndicadorPlanoSaude(true);
    EXPECT_FALSE(Verifica());
    // The reader gave only the twelve-digit base, while the title shows the number with its check
    // digits and punctuation, so the expected text is built the same way.
    QString operadora = Cnpj(QStringLiteral("445556660001"));
    TNiContribuinte::FormataNi(operadora);
    EXPECT_EQ(frame.linhas, (QStringList{
                                QStringLiteral("20Identificação do declarante"),
                                QStringLiteral("20Responsável pelo preenchimento da declaração"),
                                QStringLiteral("20Responsável perante o CNPJ"),
                                QStringLiteral("20Beneficiários"),
                                QStringLiteral("20Rendimentos recebidos acumuladamente - Declarante"),
                                QStringLiteral("[operadora] ") + operadora,
                                QStringLiteral("245|7|ans|54|1"),
                                QStringLiteral("10Titular - 987.654.321-00 - ANA SOUZA"),
                                QStringLiteral("10         Dependente - LUCAS SOUZA"),
                                QStringLiteral("273|9|cpf|56|0"),
                                QStringLiteral("256|9|valor|56|1"),
                                Separador,
                            }));
    // One entry proves both the id and that the holders were not read a second time.
    EXPECT_EQ(operadorasLidas, std::vector<qint32>{7});
    // The item, the operator, the holder and the dependant.
    EXPECT_EQ(contador, 4);
    EXPECT_FALSE(zorv.PlanoSaudeValido);
}

// A dependant's birth date is read in the form it is stored in ("yyyymmdd",
// as the health-plan screen and the import store it): a valid date gives no
// finding, and each rule of the date check still holds on the stored form.
TEST_F(ZorvVerifica, StoredBirthDatesOfDependantsAreReadAsStored)
{
    // One stored date with the situation it is judged in. The event date is written dd/mm/yyyy,
    // unlike the stored birth date, and is empty when there is no special situation.
    struct Caso {
        const char *nascimento;
        bool especial;
        const char *evento;
        QStringList achados; // "code|severity|message"
    };
    // With calendar year 2013, a birth on the event date itself, 30/06/2013, passes and the day
    // after gives 264. 29 February 2012 exists, so it passes, while 31 February 2005 gives 251.
    // The year 1895 gives 265 with severity 0, the only finding here that is not of severity 1.
    const Caso casos[] = {
        {"20050315", false, "", {}},
        {"19800101", false, "", {}},
        {"20130630", true, "30/06/2013", {}},
        {"20120229", false, "", {}},
        {"18950101", false, "", {QStringLiteral("265|0|O ano da data de nascimento é anterior a 1901.")}},
        {"20140101", false, "", {QStringLiteral("250|1|Ano inválido.")}},
        {"20130701", true, "30/06/2013",
         {QStringLiteral("264|1|Informe a data de nascimento menor ou igual a data do evento: 01/07/2013.")}},
        {"20050231", false, "", {QStringLiteral("251|1|Data inválida: 31/02/2005.")}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nascimento);
        // The declaration is reused from case to case, so flag and event date are set every time,
        // also to false and empty, to wipe the previous case's values.
        zorv.SetSituacaoEspecial(caso.especial);
        zorv.SetDataEvento(QString::fromLatin1(caso.evento));
        UmItemLimpo();
        TVerificacaoColecoes &c = VerificacaoColecoes();
        c.ContaOperadoras = [](TZorv *) { return 1; };
        c.Operadoras = [](TZorv *) {
            return std::vector<TVerificacaoColecoes::TOperadora>{
                {7, QStringLiteral("2"), QStringLiteral("445556660001"), QStringLiteral("123455"),
                 QStringLiteral("SAUDE TOTAL SA")}};
        };
        c.Titulares = [](TZorv *, qint32) {
            return std::vector<TVerificacaoColecoes::TTitular>{
                {8, QStringLiteral("1"), QStringLiteral("987654321"), QStringLiteral("ANA SOUZA"), 100 * MoneyUnidade}};
        };
        const QString nascimento = QString::fromLatin1(caso.nascimento);
        // Captures the string by value, so the reader keeps its own copy of the date.
        c.Dependentes = [nascimento](TZorv *, qint32) {
            TVerificacaoColecoes::TDependente d;
            d.Id = 9;
            d.TipoNulo = d.NumeroNulo = true;
            d.NascimentoNulo = false;
            d.Nascimento = nascimento;
            d.Nome = QStringLiteral("LUCAS SOUZA");
            // A positive amount here, unlike the zero in the operator test that brings finding
            // 256.
            d.ValorPago = 50 * MoneyUnidade;
            return std::vector<TVerificacaoColecoes::TDependente>{d};
        };
        zorv.SetIndicadorPlanoSaude(true);
        // The findings of the dependant, read from what the frame was handed.
        QStringList achados;
        // Hides the fixture's list on purpose: every case starts with no findings from the one
        // before.
        TErros erros{true};
        // Keeps the message text, which the rows of the base frame leave out, and picks only
        // findings whose subject is the birth date, so other findings of the declaration cannot
        // disturb the comparison.
        class TFrameDependente : public TFrameFalso {
        public:
            TFrameDependente(TErros *e, QStringList *a) : TFrameFalso(e), a_(a) {}
            bool TransfereErros(TErros &erros) override
            {
                for (int i = 0; i < erros.Quantidade(); ++i)
                    if (erros.Item(i)->QuemEh() == QLatin1String("dt_nascimento"))
                        *a_ << QString::number(erros.Item(i)->Codigo()) + u'|' +
                                   QString::number(erros.Item(i)->Gravidade()) + u'|' + erros.Item(i)->Mensagem();
                // The base still writes its rows and counts the errors, so the frame behaves as in
                // the other tests.
                return TFrameFalso::TransfereErros(erros);
            }

        private:
            QStringList *a_;
        } frameDependente(&erros, &achados);
        // Reset by hand because the check is called directly; Verifica() would use the fixture's
        // frame and list.
        contador = 0;
        zorv.VerificaPendencias(&erros, &frameDependente, contador);
        EXPECT_EQ(achados, caso.achados);
    }
}

} // namespace
