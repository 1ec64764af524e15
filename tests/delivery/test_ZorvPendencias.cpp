// The declaration's pending-error check on small declarations in a copy of
// the template: every section's rows, in order, for a clean declaration and
// for one fault of each kind; the stop flag and the error limit end the run.
#include "qmtBancoTeste.h"

#include "BancosInstalados.h"

#include <QStringList>

#include "database/IBColecaoAnexo.h"
#include "database/IBColecaoZorv.h"
#include "database/IBColecaoZorvItem.h"
#include "database/VerificaPendenciasBanco.h"
#include "database/qmtPlanoSaudeDAO.h"
#include "database/qmtRemessa.h"
#include "database/qmtRemessaDAO.h"
#include "database/qmtRraDAO.h"
#include "model/qmtRraFactory.h"
#include "database/qmtDependentePlanoSaudeDAO.h"
#include "database/qmtTitularPlanoSaudeDAO.h"
#include "delivery/ZorvVerifica.h"
#include "model/AnexoFC.h"
#include "model/Zorv.h"
#include "model/ZorvItem.h"

// Runs the pending-error check of a declaration and compares the rows it leaves in the result
// frame, together with its return value, counters and validity flags. One fixture feeds the check
// hand-made item and fund readers through the process-wide VerificacaoColecoes() hooks; the other
// stores real items and funds and lets the installed collections read them back. In both, SetUp
// fills a clean declaration and starts the frame on the error list, the test adds its fault,
// Verifica() runs the check, and Linhas() turns the frame's data set into text. The hooks are
// shared by the whole process, so each SetUp must install what it needs.
inline void PrintTo(const QString &s, std::ostream *os) { *os << s.toStdString(); }

namespace {

using namespace qmtteste;

// The declarant's items as the item collection would hand them: each entry is
// the list of findings of one item.
class TItensFalsos : public TVerificacaoColecoes::ILeitorItens {
public:
    // Each inner vector is one item and each number in it a finding code, so {{}, {1}, {}} means
    // three items of which only the middle one has a finding. An empty callback is allowed.
    TItensFalsos(std::vector<std::vector<quint16>> itens, std::function<void(int)> aoVerificar)
        : itens_(std::move(itens)), aoVerificar_(std::move(aoVerificar)) {}
    // Rewinds to item 0. An empty outer list returns false here, so Verifica() must not be called
    // then: its at() would throw.
    bool Primeiro() override { atual_ = 0; return !itens_.empty(); }
    // Advances before comparing: with three items the calls give 1 and 2 as true, then 3 as false.
    // The cast keeps the comparison signed.
    bool Proximo() override { return ++atual_ < static_cast<int>(itens_.size()); }
    void Verifica(TErros *erros) override
    {
        // The callback runs before the findings are added, with the zero-based index. A stop
        // raised from it therefore falls in the middle of this item, which is what the stop test
        // relies on.
        if (aoVerificar_)
            aoVerificar_(atual_);
        // Every finding is an error owned by "1", with subject ITEMn and object 23. Code 1 on the
        // second item must come out as the row "...dele mesmo: 0561.|1|ITEM1|23|1"; the 0561 in
        // the text is the argument passed here.
        for (quint16 codigo : itens_.at(static_cast<std::size_t>(atual_)))
            erros->Adiciona(TErro::CreatePendencia(codigo, QStringLiteral("0561"), TErro::Erro, TErro::BotaoOk, 0,
                                                   QStringLiteral("1"), QStringLiteral("ITEM%1").arg(atual_), 23));
    }

private:
    std::vector<std::vector<quint16>> itens_;
    std::function<void(int)> aoVerificar_;
    int atual_ = 0;
};

// Flattens each record to description|owner|subject|object|severity, the form every expected list
// is written in. Section titles carry 255 in both numeric columns, while a finding carries its
// object number and 0 for a warning or 1 for an error. The walk moves the data set's own cursor
// and leaves it at the end.
QStringList Linhas(TFrZorvVerifica &frame)
{
    QStringList linhas;
    TClientDataSet &cds = frame.CdsVerifica();
    // First() is needed because the check has just written the rows and a test may call this after
    // the cursor has moved.
    for (cds.First(); !cds.Eof(); cds.Next())
        linhas << cds.FieldByName(QStringLiteral("DESCRICAO"))->AsString() + u'|' +
                      cds.FieldByName(QStringLiteral("A_QUEM_PERTENCE"))->AsString() + u'|' +
                      cds.FieldByName(QStringLiteral("QUEM_EH"))->AsString() + u'|' +
                      QString::number(cds.FieldByName(QStringLiteral("OBJETO"))->AsInteger()) + u'|' +
                      QString::number(cds.FieldByName(QStringLiteral("GRAVIDADE"))->AsInteger());
    return linhas;
}

// The row that closes every expected list, including those of runs that were stopped or hit the
// error limit.
const QString Separador = QStringLiteral("                  |||255|255");
const QString Niv = QStringLiteral("11.222.333/0001-81");

// Works on a database prepared by BancoTeste, with the declaration's own items and funds supplied
// by hand. A test that never calls Itens() leaves the item hook null, which the check treats as a
// declaration without items of its own.
class ZorvPendencias : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // This key is the owner column of the declaration's own findings, the "1" in rows such as
        // "...|1|11.222.333/0|10|1".
        zorv.SetChaveFonte(QStringLiteral("1"));
        // The number is given without its check digits; the rows show it complete as
        // 11.222.333/0001-81. The subject column holds only its first twelve characters,
        // 11.222.333/0.
        zorv.GetContribuinte()->AtribuiNi(Cnpj(QStringLiteral("112223330001")));
        zorv.GetContribuinte()->Nome().AtribuiNome(QStringLiteral("EMPRESA TESTE LTDA"));
        zorv.ValidaESetAnoCalendario(QStringLiteral("2013"));
        zorv.SelecionaNaturezas();
        zorv.SetCodigoNatureza(0);
        // The cases depend on the original type: an original without items is an error, while
        // RetificadoraVazia switches the type and gets only a warning.
        zorv.ValidaESetTipoDeclaracao(TipoOriginal);
        zorv.GetResponsavel()->AtribuiNi(Cpf(QStringLiteral("123456789")));
        zorv.GetResponsavel()->Nome().AtribuiNome(QStringLiteral("JOSE DA SILVA"));
        zorv.GetResponsavel()->Fone().DDD().SetTexto(QStringLiteral("11"));
        zorv.GetResponsavel()->Fone().Numero().SetTexto(QStringLiteral("12345678"));
        zorv.GetResponsavel()->Email().AtribuiEmail(QStringLiteral("jose@empresa.com.br"));
        zorv.GetRespCnpj()->AtribuiNi(Cpf(QStringLiteral("123456789")));
        // The frame keeps working with this error list during the run, so it must be started
        // before Verifica() is called.
        frame.IniciaVerificacao(&erros);
        // Hooks left by an earlier test in the same process would otherwise stay in force, so
        // everything is cleared before the wanted readers are installed.
        VerificacaoColecoes() = TVerificacaoColecoes();
        // No collection of the database layer either (a catalogue made earlier
        // in the process installs them): the revenue codes would be read from
        // a common database this program folder does not hold.
        FabricasColecoes() = TFabricasColecoes();
        // The cases hand over the declarant's items and the funds themselves;
        // what else they store is read by the database layer's own readers.
        InstalaAcessoVerificacao();
        // These two must be cleared after InstalaAcessoVerificacao(), not before it, or the
        // installed readers would take the place of the ones the tests hand over.
        VerificacaoColecoes().AbreItens = nullptr;
        VerificacaoColecoes().AbreFundos = nullptr;
    }
    void TearDown() override
    {
        // The hooks may hold a lambda that captured the fixture, as in the stop test, so they are
        // dropped before the fixture is destroyed.
        VerificacaoColecoes() = TVerificacaoColecoes();
        zorv.Limpa();
        BancoTeste::TearDown();
    }
    void Itens(std::vector<std::vector<quint16>> itens, std::function<void(int)> aoVerificar = {})
    {
        // The lists are captured by value because the hook outlives this call. Each opening builds
        // a new reader, so a second pass would start again at the first item with all its
        // findings. The declaration passed in is ignored.
        VerificacaoColecoes().AbreItens = [itens, aoVerificar](TZorv *) {
            return std::make_unique<TItensFalsos>(itens, aoVerificar);
        };
    }
    bool Verifica()
    {
        // The check receives the fixture's counter and the tests read it afterwards, so it starts
        // from zero for each run.
        contador = 0;
        return zorv.VerificaPendencias(&erros, &frame, contador);
    }

    TZorv zorv;
    // Declared before the frame, which was given its address, so it is also destroyed after the
    // frame.
    TErros erros{true};
    TFrZorvVerifica frame;
    int contador = 0;
};

TEST_F(ZorvPendencias, CleanDeclarationPassesEverySection)
{
    // Three items without findings, which is not the same as no items: an original declaration
    // with none gets an error and loses the accumulated income section, as OriginalSemItens shows.
    Itens({{}, {}, {}});
    EXPECT_TRUE(Verifica());
    // A section title starts with 20 when nothing was found in it and with 10 when findings
    // follow, so a clean run is the five titles with 20 and the separator. Sections whose
    // indicator is off add no row at all.
    EXPECT_EQ(Linhas(frame), (QStringList{
                                 QStringLiteral("20Identificação do declarante|||255|255"),
                                 QStringLiteral("20Responsável pelo preenchimento da declaração|||255|255"),
                                 QStringLiteral("20Responsável perante o CNPJ|||255|255"),
                                 QStringLiteral("20Beneficiários|||255|255"),
                                 QStringLiteral("20Rendimentos recebidos acumuladamente - Declarante|||255|255"),
                                 Separador,
                             }));
    // Both counters see one step per item here, three in all; the sections themselves are not
    // counted.
    EXPECT_EQ(contador, 3);
    EXPECT_EQ(frame.Verificados(), 3);
    EXPECT_TRUE(frame.Concluida());
    // The declaration must leave its checking state when the run ends; the stop test expects the
    // same after an interrupted run.
    EXPECT_FALSE(zorv.EmVerificacao());
    EXPECT_EQ(zorv.TipoAnexo(), 1);
}

// One row of the table below: a change to the clean declaration and the full list of rows it must
// produce. The whole list is compared, so a case also proves that the other sections stayed clean.
struct CasoFalha {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char *nome;
    // Receives the declaration filled by SetUp and a function that installs the items. A case that
    // does not call that function runs without any items, which is how OriginalSemItens and
    // RetificadoraVazia work.
    std::function<void(TZorv &, std::function<void(std::vector<std::vector<quint16>>)>)> prepara;
    QStringList esperado;
};

class ZorvPendenciasFalha : public ZorvPendencias, public ::testing::WithParamInterface<CasoFalha> {};

TEST_P(ZorvPendenciasFalha, RowsInOrder)
{
    // Runs after SetUp, so each case changes a newly filled declaration and cannot affect the next
    // one. The lambda is needed because Itens() is a protected member of the fixture.
    GetParam().prepara(zorv, [this](std::vector<std::vector<quint16>> itens) { Itens(std::move(itens)); });
    // The result is not compared because the table mixes errors with cases that hold only
    // warnings; the severity at the end of each row tells them apart.
    Verifica();
    const QStringList linhas = Linhas(frame);
    EXPECT_EQ(linhas, GetParam().esperado);
}

using Itens_ = std::function<void(std::vector<std::vector<quint16>>)>;

// The first three cases each break one section ahead of the items, the next three vary the items,
// and the last raises indicators without data. In finding rows the second digit of the description
// repeats the severity: 01 with 1 for an error, 00 with 0 for a warning.
INSTANTIATE_TEST_SUITE_P(
    Casos, ZorvPendenciasFalha,
    ::testing::Values(
        CasoFalha{"NomeDeclarante",
                  [](TZorv &z, Itens_ itens) {
                      z.GetContribuinte()->Nome().AtribuiNome(QString());
                      // One item without findings keeps Beneficiários at 20. Without it the list
                      // would also hold the error about an original declaration with no
                      // beneficiary.
                      itens({{}});
                  },
                  {QStringLiteral("10Identificação do declarante|||255|255"),
                   QStringLiteral("01Nome empresarial incompleto ou inválido:  11.222.333/0001-81.|1|11.222.333/0|10|1"),
                   QStringLiteral("20Responsável pelo preenchimento da declaração|||255|255"),
                   QStringLiteral("20Responsável perante o CNPJ|||255|255"),
                   QStringLiteral("20Beneficiários|||255|255"),
                   QStringLiteral("20Rendimentos recebidos acumuladamente - Declarante|||255|255"),
                   Separador}},
        CasoFalha{"FoneResponsavel",
                  [](TZorv &z, Itens_ itens) {
                      // Only the area code is emptied and the number stays, so a single finding is
                      // expected. Its subject is the CPF of the person responsible, cut to twelve
                      // characters: 123.456.789-09 becomes 123.456.789-.
                      z.GetResponsavel()->Fone().DDD().AtribuiDDD(QString());
                      itens({{}});
                  },
                  {QStringLiteral("20Identificação do declarante|||255|255"),
                   QStringLiteral("10Responsável pelo preenchimento da declaração|||255|255"),
                   QStringLiteral("01DDD inválido. Informe com no mínimo 2 dígitos numéricos, sendo o primeiro diferente de zero.|1|123.456.789-|17|1"),
                   QStringLiteral("20Responsável perante o CNPJ|||255|255"),
                   QStringLiteral("20Beneficiários|||255|255"),
                   QStringLiteral("20Rendimentos recebidos acumuladamente - Declarante|||255|255"),
                   Separador}},
        CasoFalha{"CpfPeranteCnpj",
                  [](TZorv &z, Itens_ itens) {
                      // The faulty number is itself empty, and the finding's subject is the
                      // declarant's CNPJ, again cut to twelve characters.
                      z.GetRespCnpj()->AtribuiNi(QString());
                      itens({{}});
                  },
                  {QStringLiteral("20Identificação do declarante|||255|255"),
                   QStringLiteral("20Responsável pelo preenchimento da declaração|||255|255"),
                   QStringLiteral("10Responsável perante o CNPJ|||255|255"),
                   QStringLiteral("01CPF do responsável perante o CNPJ inválido ou não informado.|1|11.222.333/0|12|1"),
                   QStringLiteral("20Beneficiários|||255|255"),
                   QStringLiteral("20Rendimentos recebidos acumuladamente - Declarante|||255|255"),
                   Separador}},
        CasoFalha{"Item", [](TZorv &, Itens_ itens) { itens({{}, {1}, {}}); },
                  {QStringLiteral("20Identificação do declarante|||255|255"),
                   QStringLiteral("20Responsável pelo preenchimento da declaração|||255|255"),
                   QStringLiteral("20Responsável perante o CNPJ|||255|255"),
                   QStringLiteral("10Beneficiários|||255|255"),
                   QStringLiteral("01O declarante não pode ser beneficiário dele mesmo: 0561.|1|ITEM1|23|1"),
                   QStringLiteral("20Rendimentos recebidos acumuladamente - Declarante|||255|255"),
                   Separador}},
        CasoFalha{"OriginalSemItens", [](TZorv &, Itens_) {},
                  {QStringLiteral("20Identificação do declarante|||255|255"),
                   QStringLiteral("20Responsável pelo preenchimento da declaração|||255|255"),
                   QStringLiteral("20Responsável perante o CNPJ|||255|255"),
                   QStringLiteral("10Beneficiários|||255|255"),
                   QStringLiteral("01Não é permitida a entrega de declaração original sem beneficiário.|1||22|1"),
                   Separador}},
        CasoFalha{"RetificadoraVazia", [](TZorv &z, Itens_) { z.ValidaESetTipoDeclaracao(TipoRetificadora); },
                  {QStringLiteral("20Identificação do declarante|||255|255"),
                   QStringLiteral("20Responsável pelo preenchimento da declaração|||255|255"),
                   QStringLiteral("20Responsável perante o CNPJ|||255|255"),
                   QStringLiteral("10Beneficiários|||255|255"),
                   QStringLiteral("00Zorv sem beneficiário exclui a declaração entregue anteriormente.|1||22|0"),
                   Separador}},
        CasoFalha{"IndicadoresSemDados",
                  [](TZorv &z, Itens_ itens) {
                      itens({{}});
                      // Each of the four indicators promises a form that has no data, and each
                      // gives one warning under the identification title, in this same order:
                      // objects 53, 4, 5 and 6. Warnings alone are enough to turn that title from
                      // 20 to 10.
                      z.SetIndicadorPlanoSaude(true);
                      z.SetAdministradorFC(true);
                      z.SetAdvogado(true);
                      z.SetIndicadorRemessa(true);
                  },
                  {QStringLiteral("10Identificação do declarante|||255|255"),
                   QStringLiteral("00Plano privado de assistência à saúde sem o preenchimento da respectiva ficha.|0|cnpj|53|0"),
                   QStringLiteral("00Instituição administradora ou intermediadora de fundos ou clubes sem o preenchimento da respectiva ficha.|1||4|0"),
                   QStringLiteral("00Instituição financeira depositária de crédito decorrente de decisão judicial sem o preenchimento da respectiva ficha.|1|11.222.333/0|5|0"),
                   QStringLiteral("00Rendimentos pagos a residentes ou domiciliados no exterior sem o preenchimento da respectiva ficha.|0|0|6|0"),
                   QStringLiteral("20Responsável pelo preenchimento da declaração|||255|255"),
                   QStringLiteral("20Responsável perante o CNPJ|||255|255"),
                   QStringLiteral("20Beneficiários|||255|255"),
                   QStringLiteral("20Rendimentos recebidos acumuladamente - Declarante|||255|255"),
                   Separador}}),
    [](const ::testing::TestParamInfo<CasoFalha> &info) { return std::string(info.param.nome); });

TEST_F(ZorvPendencias, StopDuringTheItemsSkipsEveryLaterSection)
{
    // The user stops while the second item is checked; its findings still get their heading.
    Itens({{}, {1}, {1}, {}}, [this](int item) {
        // Index 1 is the second item. Items 2 and 3 must not be checked, although item 2 also has
        // a finding, so only ITEM1 appears in the rows.
        if (item == 1)
            frame.SetInterrompida(true);
    });
    // Both indicators add their warnings in the first section, before the stop, which shows that
    // rows already written survive it. No row of accumulated income or of payments abroad may
    // follow the items.
    zorv.SetIndicadorRemessa(true);
    zorv.SetAdvogado(true);
    EXPECT_FALSE(Verifica());
    EXPECT_EQ(Linhas(frame), (QStringList{
                                 QStringLiteral("10Identificação do declarante|||255|255"),
                                 QStringLiteral("00Instituição financeira depositária de crédito decorrente de decisão "
                                                "judicial sem o preenchimento da respectiva ficha.|1|11.222.333/0|5|0"),
                                 QStringLiteral("00Rendimentos pagos a residentes ou domiciliados no exterior sem o "
                                                "preenchimento da respectiva ficha.|0|0|6|0"),
                                 QStringLiteral("20Responsável pelo preenchimento da declaração|||255|255"),
                                 QStringLiteral("20Responsável perante o CNPJ|||255|255"),
                                 QStringLiteral("10Beneficiários|||255|255"),
                                 QStringLiteral("01O declarante não pode ser beneficiário dele mesmo: 0561.|1|ITEM1|23|1"),
                                 Separador,
                             }));
    // Items 0 and 1 were counted: the one being checked when the stop came is included.
    EXPECT_EQ(contador, 2);
    // An interrupted run still counts as concluded for the frame, even though Verifica() returned
    // false.
    EXPECT_TRUE(frame.Concluida());
    EXPECT_FALSE(zorv.EmVerificacao());
}

TEST_F(ZorvPendencias, ErrorLimitEndsTheRun)
{
    // Ten items more than the limit, with one error each, so the run has to end because of the
    // limit and not because the items ran out.
    std::vector<std::vector<quint16>> itens(TErros::LimiteErros() + 10, std::vector<quint16>{1});
    Itens(itens);
    EXPECT_FALSE(Verifica());
    // Nobody stops the run in this test; reaching the limit sets the same flag that a user's stop
    // sets.
    EXPECT_TRUE(frame.Interrompida());
    EXPECT_EQ(frame.NumErros(), TErros::LimiteErros());
    EXPECT_EQ(contador, TErros::LimiteErros());
    const QStringList linhas = Linhas(frame);
    // The section rows before the items, the heading, 4999 findings, the separator.
    ASSERT_EQ(linhas.size(), 3 + 1 + TErros::LimiteErros() - 1 + 1);
    // The row before the separator is the last finding written. Items count from zero, so 4999
    // findings end at ITEM4998.
    EXPECT_EQ(linhas.at(linhas.size() - 2),
              QStringLiteral("01O declarante não pode ser beneficiário dele mesmo: 0561.|1|ITEM4998|23|1"));
    EXPECT_EQ(linhas.last(), Separador);
}

TEST_F(ZorvPendencias, HealthPlanHoldersAndDependantsUnderTheirOperator)
{
    // Stands in as the owner of the operator, so that the stored records are built apart from the
    // declaration under test. It must outlive the objects below that point to it.
    TDeclaracaoFalsa dono;
    TqmtPlanoSaude operadora(&dono);
    operadora.Operadora()->AtribuiNi(Cnpj(QStringLiteral("112223330001")));
    operadora.Operadora()->Nome().AtribuiNome(QStringLiteral("Saude Total SA"));
    operadora.Registro()->SetTexto(QStringLiteral("12345-5"));
    {
        TqmtPlanoSaudeDAO operadoras;
        // The key is set on the operator before any holder is stored, because the holders refer to
        // this object as their parent. The dependant is likewise stored only after its holder has
        // a key.
        operadora.SetId(operadoras.Inclui(operadora));
    }
    // A holder who paid nothing and has no dependant; another whose dependant
    // has neither number nor birth date and paid nothing.
    TqmtTitularPlanoSaude semValor(&operadora);
    semValor.Titular()->AtribuiNi(Cpf(QStringLiteral("123456789")));
    semValor.Titular()->Nome().AtribuiNome(QStringLiteral("Paulo Souza"));
    TqmtTitularPlanoSaude comDependente(&operadora);
    comDependente.Titular()->AtribuiNi(Cpf(QStringLiteral("987654321")));
    comDependente.Titular()->Nome().AtribuiNome(QStringLiteral("Ana Souza"));
    // With a paid amount this holder has no finding of its own. Its title still appears, because
    // the dependant's findings are listed beneath it.
    comDependente.ValorPago()->SetValor(100 * MoneyUnidade);
    TqmtDependentePlanoSaude dependente(&comDependente);
    dependente.Dependente()->Nome().AtribuiNome(QStringLiteral("Lucas Souza"));
    // No CPF, birth date or amount is set: the first two together give one warning on "cpf", the
    // zero amount gives an error on "valor".
    dependente.SetRelacao(QStringLiteral("04"));
    {
        TqmtTitularPlanoSaudeDAO titulares;
        semValor.SetId(titulares.Inclui(semValor));
        comDependente.SetId(titulares.Inclui(comDependente));
        TqmtDependentePlanoSaudeDAO dependentes;
        dependente.SetId(dependentes.Inclui(dependente));
    }
    Itens({{}});
    // Now that an operator is stored, the indicator brings no warning 53, so the identification
    // title stays at 20, unlike in IndicadoresSemDados.
    zorv.SetIndicadorPlanoSaude(true);
    EXPECT_FALSE(Verifica());
    // The keys come from the database, so they are filled in with arg(). Paulo is listed before
    // Ana, so holders are not sorted by name. A zero amount without dependants gives the first
    // holder both a warning and an error.
    EXPECT_EQ(Linhas(frame),
              (QStringList{
                  QStringLiteral("20Identificação do declarante|||255|255"),
                  QStringLiteral("20Responsável pelo preenchimento da declaração|||255|255"),
                  QStringLiteral("20Responsável perante o CNPJ|||255|255"),
                  QStringLiteral("20Beneficiários|||255|255"),
                  QStringLiteral("20Rendimentos recebidos acumuladamente - Declarante|||255|255"),
                  QStringLiteral("3011.222.333/0001-81  Plano privado de assistência à saúde - coletivo empresarial|||255|255"),
                  QStringLiteral("10Titular - 123.456.789-09 - Paulo Souza|||255|255"),
                  QStringLiteral("00O valor pago no ano referente ao titular igual a zero.|%1|valor|55|0").arg(semValor.Id()),
                  QStringLiteral("01Titular sem dependente e informado com valor pago no ano igual a zero.|%1|valor|55|1")
                      .arg(semValor.Id()),
                  QStringLiteral("10Titular - 987.654.321-00 - Ana Souza|||255|255"),
                  QStringLiteral("10         Dependente - Lucas Souza|||255|255"),
                  QStringLiteral("00CPF e data de nascimento do dependente não informados.|%1|cpf|56|0").arg(dependente.Id()),
                  QStringLiteral("01O valor pago no ano para o(a) dependente não pode ser igual a zero.|%1|valor|56|1")
                      .arg(dependente.Id()),
                  Separador,
              }));
    EXPECT_FALSE(zorv.PlanoSaudeValido);
    EXPECT_EQ(contador, 1 + 1 + 1 + 1 + 1 + 1);
}

// One fund or club loaded into the working attachment.
class TFundoFalso : public TVerificacaoColecoes::ILeitorFundos {
public:
    // Fills the caller's attachment instead of returning a new one, and reports true once. A
    // reader is therefore good for a single pass, and the hook has to build a new one for each
    // opening.
    bool Proximo(TAnexoFC &anexo) override
    {
        if (lido_)
            return false;
        lido_ = true;
        // Key, number and name repeat the row the test inserts into FONTES. The key 2 is also the
        // owner expected in the fund's finding, so the three places must change together.
        anexo.SetChaveFonte(QStringLiteral("2"));
        anexo.Titular()->AtribuiNi(Cnpj(QStringLiteral("998887770001")));
        anexo.Titular()->Nome().AtribuiNome(QStringLiteral("FUNDO ALFA"));
        return true;
    }

private:
    bool lido_ = false;
};

TEST_F(ZorvPendencias, FundWithoutItemsUnderItsTitle)
{
    {
        // The inner block ends before the check runs. Inside it the statement is declared after
        // the operation whose transaction it uses, so it is destroyed first.
        fb::WholeOperation operacao(TColecao::BancoDeclaracao());
        fb::Transaction &t = operacao.transaction();
        fb::Statement st(TColecao::BancoDeclaracao(), &t);
        st.setSql(QStringLiteral("INSERT INTO FONTES (FONTE_DK, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, IN_TIPO) "
                                 "VALUES (2, '2', '998887770001', 'FUNDO ALFA', 0)"));
        st.execute();
        operacao.commit();
    }
    Itens({{}});
    // Has to be set in the test itself, because SetUp leaves the fund hook null.
    VerificacaoColecoes().AbreFundos = [](TZorv *) { return std::make_unique<TFundoFalso>(); };
    zorv.SetAdministradorFC(true);
    EXPECT_FALSE(Verifica());
    // The fund gets a title with its number and name, then a heading for its beneficiaries. Its
    // finding is owned by "2", the fund's key, while the declaration's own sections all stay at
    // 20.
    EXPECT_EQ(Linhas(frame),
              (QStringList{
                  QStringLiteral("20Identificação do declarante|||255|255"),
                  QStringLiteral("20Responsável pelo preenchimento da declaração|||255|255"),
                  QStringLiteral("20Responsável perante o CNPJ|||255|255"),
                  QStringLiteral("20Beneficiários|||255|255"),
                  QStringLiteral("20Rendimentos recebidos acumuladamente - Declarante|||255|255"),
                  QStringLiteral("0999.888.777/0001-00     FUNDO ALFA     Fundos ou clubes de investimentos|||255|255"),
                  QStringLiteral("10Beneficiários|||255|255"),
                  QStringLiteral("01Fundo ou clube de investimento sem beneficiários.|2||30|1"),
                  Separador,
              }));
    EXPECT_FALSE(zorv.AnexosFCValidos());
}

TEST_F(ZorvPendencias, BeneficiaryAbroadWithoutPaymentsUnderTheTitles)
{
    // The beneficiary is filled in but no payment is added, so the single finding expected is the
    // one that asks for the payments.
    TqmtRemessa remessa;
    remessa.SetTipoBeneficiario(QStringLiteral("2"));
    remessa.SetCodigoPais(QStringLiteral("586"));
    remessa.SetBeneficiarioDispensaNif(QStringLiteral("N"));
    remessa.SetPaisDispensaNif(QStringLiteral("N"));
    remessa.SetNif(QStringLiteral("AB-123"));
    remessa.Nome().AtribuiNome(QStringLiteral("Transportes Assuncion SA"));
    remessa.SetRelacaoFonteBeneficiario(QStringLiteral("900"));
    {
        TqmtRemessaDAO dao;
        // Stored before the indicator is checked: with a beneficiary on file the identification
        // section gives no warning 6, and the section on payments abroad appears instead.
        dao.Atualiza(remessa);
    }
    Itens({{}});
    zorv.SetIndicadorRemessa(true);
    EXPECT_FALSE(Verifica());
    EXPECT_EQ(Linhas(frame),
              (QStringList{
                  QStringLiteral("20Identificação do declarante|||255|255"),
                  QStringLiteral("20Responsável pelo preenchimento da declaração|||255|255"),
                  QStringLiteral("20Responsável perante o CNPJ|||255|255"),
                  QStringLiteral("20Beneficiários|||255|255"),
                  QStringLiteral("20Rendimentos recebidos acumuladamente - Declarante|||255|255"),
                  QStringLiteral("09Rendimentos pagos a residentes ou domiciliados no exterior|||255|255"),
                  QStringLiteral("10Beneficiário - Transportes Assuncion SA|||255|255"),
                  // Owner: the key the first stored beneficiary abroad gets.
                  QStringLiteral("01Preencha valores e dados sobre rendimentos pagos.|1|0|8|1"),
                  Separador,
              }));
    // The section's flag must turn false along with the error in its rows.
    EXPECT_FALSE(zorv.RemessasValidas);
}

TEST_F(ZorvPendencias, AccumulatedIncomeOfTheDeclarantUnderItsTitles)
{
    TDeclaracaoFalsa dono;
    auto item = TRraTipoFactory::CriaRra(&dono, 1);
    item->Beneficiario()->AtribuiNi(Cpf(QStringLiteral("123456789")));
    item->Beneficiario()->Nome().AtribuiNome(QStringLiteral("Maria da Silva"));
    item->Valores()->Rendimento(2)->SetValor(1000 * MoneyUnidade);
    {
        TqmtRraDAO dao;
        dao.Grava(*item);
    }
    // No item of its own: the accumulated income alone makes the declaration
    // hold items. A warning only: the run still counts no error.
    EXPECT_TRUE(Verifica());
    // The accumulated income title changes from 20 to 11, since a title for the person now stands
    // between it and the finding. Beneficiários stays at 20 although no item reader was installed.
    EXPECT_EQ(Linhas(frame),
              (QStringList{
                  QStringLiteral("20Identificação do declarante|||255|255"),
                  QStringLiteral("20Responsável pelo preenchimento da declaração|||255|255"),
                  QStringLiteral("20Responsável perante o CNPJ|||255|255"),
                  QStringLiteral("20Beneficiários|||255|255"),
                  QStringLiteral("11Rendimentos recebidos acumuladamente - Declarante|||255|255"),
                  QStringLiteral("13123.456.789-09 - Maria da Silva|||255|255"),
                  QStringLiteral("00Rendimento recebido acumuladamente preenchido sem a informação da quantidade de "
                                 "meses: 1889 123.456.789-09 Fev.|1|valores:2|57|0"),
                  Separador,
              }));
    EXPECT_EQ(contador, 1);
    // The flag turns false for a warning too, even though the whole run returned true, so the two
    // results must not be taken for one another.
    EXPECT_FALSE(zorv.RraDeclaranteValido);
}

// The check over a declaration file made by the catalogue, its items and
// funds read by the collections the database layer installs.
class ZorvPendenciasColecoes : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These flags are global and may still be set from an earlier test; the assertion at the
        // end of SetUp would then fail for the wrong reason.
        FalhaBancoComum = false;
        FalhaBancoDeclaracao = false;
        // The copy must be in place before the catalogue is created. If this assertion fails,
        // googletest skips the test body but still runs TearDown, which copes with pointers that
        // were never filled.
        ASSERT_TRUE(bancos::CopiaInstalacao()) << qPrintable(bancos::DadosConstruidos());
        // Called again for each test because the other fixture clears the hooks when it ends. Here
        // the item and fund hooks are kept, so the real collections are read.
        InstalaAcessoVerificacao();
        catalogo = std::make_unique<TColecaoZorv>();
        zorv = std::make_unique<TZorv>();
        zorv->ValidaESetAnoCalendario(QStringLiteral("2013"));
        zorv->GetContribuinte()->SetNiSemDV(QStringLiteral("112223330001"));
        zorv->GetContribuinte()->Nome().AtribuiNome(QStringLiteral("EMPRESA TESTE LTDA"));
        zorv->SelecionaNaturezas();
        zorv->SetCodigoNatureza(0);
        zorv->ValidaESetTipoDeclaracao(TipoOriginal);
        zorv->GetResponsavel()->AtribuiNi(Cpf(QStringLiteral("123456789")));
        zorv->GetResponsavel()->Nome().AtribuiNome(QStringLiteral("JOSE DA SILVA"));
        zorv->GetResponsavel()->Fone().DDD().SetTexto(QStringLiteral("11"));
        zorv->GetResponsavel()->Fone().Numero().SetTexto(QStringLiteral("12345678"));
        zorv->GetResponsavel()->Email().AtribuiEmail(QStringLiteral("jose@empresa.com.br"));
        zorv->GetRespCnpj()->AtribuiNi(Cpf(QStringLiteral("123456789")));
        // Creates the declaration's file from the data set above, so the declaration has to be
        // complete by now. The database flags are looked at right after it, before any item is
        // stored.
        catalogo->NovaDeclaracao(*zorv);
        ASSERT_FALSE(FalhaBancoComum || FalhaBancoDeclaracao);
        frame.IniciaVerificacao(&erros);
    }
    void TearDown() override
    {
        // The declaration and the catalogue go first, and only then are the connections released.
        // The program folder is the first member, so it is destroyed last, after everything that
        // worked in it.
        zorv.reset();
        catalogo.reset();
        TColecao::LiberaConexoes();
    }
    // Stores an item of `fonte` paying `valor` to a person under `codigo`.
    void GravaItem(TZorvAnexo *fonte, const QString &cpf, const QString &nome, const QString &codigo, Money valor)
    {
        TColecaoZorvItem colecao(zorv.get(), fonte);
        colecao.SetLeituraSequencial(false);
        TZorvItem item(zorv.get(), fonte);
        item.Beneficiario().AtribuiNi(Cpf(cpf));
        item.Beneficiario().Nome().AtribuiNome(nome);
        item.CodigoRetencao().SetCodigo(codigo);
        item.Tributaveis().Rendimento(1)->SetValor(valor);
        item.Tributaveis().ImpostoRetido(1)->SetValor(valor / 10);
        // ASSERT leaves only this helper, not the test that called it: after a failed store the
        // test goes on and its row comparison will fail as well.
        ASSERT_EQ(colecao.Grava(item), 1);
    }
    bool Verifica()
    {
        contador = 0;
        return zorv->VerificaPendencias(&erros, &frame, contador);
    }

    testsupport::TempProgramDir dir;
    std::unique_ptr<TColecaoZorv> catalogo;
    std::unique_ptr<TZorv> zorv;
    TErros erros{true};
    TFrZorvVerifica frame;
    int contador = 0;
};

TEST_F(ZorvPendenciasColecoes, DeclarantItemWithAFaultUnderItsTitle)
{
    // Both items have the same amount and valid people, so the code alone separates them: 0561 is
    // accepted and 9998 is reported.
    GravaItem(zorv.get(), QStringLiteral("123456789"), QStringLiteral("MARIA DA SILVA"), QStringLiteral("0561"),
              1000 * MoneyUnidade);
    GravaItem(zorv.get(), QStringLiteral("987654321"), QStringLiteral("ANA SOUZA"), QStringLiteral("9998"),
              1000 * MoneyUnidade);
    EXPECT_FALSE(Verifica());
    // The clean first item passes; the second one's finding (subject: its key) heads the section.
    EXPECT_EQ(Linhas(frame),
              (QStringList{
                  QStringLiteral("20Identificação do declarante|||255|255"),
                  QStringLiteral("20Responsável pelo preenchimento da declaração|||255|255"),
                  QStringLiteral("20Responsável perante o CNPJ|||255|255"),
                  QStringLiteral("10Beneficiários|||255|255"),
                  QStringLiteral("01Código de receita inválido ou não deve ser informado na Zorv: 9998: 987.654.321-00.|1|2|22|1"),
                  QStringLiteral("20Rendimentos recebidos acumuladamente - Declarante|||255|255"),
                  Separador,
              }));
    // Both items were checked, the clean one included; only the second left a row.
    EXPECT_EQ(contador, 2);
}

TEST_F(ZorvPendenciasColecoes, FundItemFindingUnderTheFundTitle)
{
    // The declarant needs an item of its own, or the original declaration would be reported as
    // having no beneficiary.
    GravaItem(zorv.get(), QStringLiteral("123456789"), QStringLiteral("MARIA DA SILVA"), QStringLiteral("0561"),
              1000 * MoneyUnidade);
    TAnexoFC fundo(zorv.get());
    fundo.Titular()->SetNiSemDV(QStringLiteral("998887770001"));
    fundo.Titular()->Nome().SetTexto(QStringLiteral("FUNDO ALFA"));
    // The attachment type is set before the attachment collection is asked for, so that the fund
    // is stored as a fund or club.
    zorv->SetTipoAnexo(AnexoFundoClube);
    zorv->GetColecaoAnexo()->Grava(fundo);
    // Storing the fund gives it its key. The item stored next belongs to the fund, so the test
    // cannot usefully go on without one.
    ASSERT_FALSE(fundo.GetChaveFonte().isEmpty());
    GravaItem(&fundo, QStringLiteral("987654321"), QStringLiteral("ANA SOUZA"), QStringLiteral("9998"),
              1000 * MoneyUnidade);
    // The fund's section is expected only with this indicator on; it is set after the fund and its
    // item are stored.
    zorv->SetAdministradorFC(true);
    EXPECT_FALSE(Verifica());
    // The fund has an item, so no "without beneficiaries" finding: only the item's, owned by the fund.
    EXPECT_EQ(Linhas(frame),
              (QStringList{
                  QStringLiteral("20Identificação do declarante|||255|255"),
                  QStringLiteral("20Responsável pelo preenchimento da declaração|||255|255"),
                  QStringLiteral("20Responsável perante o CNPJ|||255|255"),
                  QStringLiteral("20Beneficiários|||255|255"),
                  QStringLiteral("20Rendimentos recebidos acumuladamente - Declarante|||255|255"),
                  QStringLiteral("0999.888.777/0001-00     FUNDO ALFA     Fundos ou clubes de investimentos|||255|255"),
                  QStringLiteral("10Beneficiários do fundo ou clube de investimento|||255|255"),
                  QStringLiteral("01Código de receita inválido ou não deve ser informado na Zorv: 9998: 987.654.321-00.|2|2|30|1"),
                  Separador,
              }));
    // One item of the declarant and one of the fund: both kinds add to the same counter.
    EXPECT_EQ(contador, 2);
    EXPECT_FALSE(zorv->AnexosFCValidos());
}

} // namespace
