# Checks the generator of the item procedures on the real scripts:
#  - a column added to the item's values in linha_item.txt appears in every
#    procedure and table that holds the values, and in the header at the
#    positions that follow from it, with no other edit; the scripts so made
#    still build a template (when isql is given);
#  - a misspelt list or form in a template, or a misspelt column chosen from
#    a list, stops the build with its name;
#  - the unchanged list makes the header the build uses.
# Run as cmake -DFONTES=<src/database/sql> -DTRABALHO=<scratch folder>
#   [-DISQL=<isql-fb>] [-DCABECALHO_CONSTRUIDO=<LinhaItem.h of the build>] -P GeraItensTeste.cmake
cmake_minimum_required(VERSION 3.25)

set(falhas "")
macro(falha texto)
  list(APPEND falhas "${texto}")
  message(STATUS "FAILED: ${texto}")
endmacro()

file(REMOVE_RECURSE "${TRABALHO}")
file(MAKE_DIRECTORY "${TRABALHO}")

# Runs the generator; `linha` and `tabela` are the item list and the procedure
# table to use.
function(gera pasta linha tabela resultado saida)
  execute_process(
    COMMAND ${CMAKE_COMMAND} "-DLINHAS=${linha}|${FONTES}/linha_rra.txt|${FONTES}/linhas_cadastro.txt" -DPROCEDIMENTOS=${tabela}
            "-DMODELOS=${FONTES}/modelo_tabelas.sql|${FONTES}/modelo_procedimentos.sql"
            -DSAIDA=${pasta}/sql -DCABECALHO=${pasta}/LinhaItem.h -P ${FONTES}/GeraItens.cmake
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(${resultado} ${rc} PARENT_SCOPE)
  set(${saida} "${out}" PARENT_SCOPE)
endfunction()

# The text of one object of a script: from "CREATE <kind> NAME" to its end
# ("END^" of a procedure, ");" of a table).
function(objeto script nome saida)
  file(READ "${script}" texto)
  set(${saida} "" PARENT_SCOPE)
  string(REGEX MATCH "CREATE [A-Z ]*(PROCEDURE|TABLE) ${nome}[ \n(]" inicio "${texto}")
  if(inicio STREQUAL "")
    return()
  endif()
  string(FIND "${texto}" "${inicio}" pos)
  string(SUBSTRING "${texto}" ${pos} -1 resto)
  if(inicio MATCHES "TABLE")
    string(FIND "${resto}" ");" fim)
  else()
    string(FIND "${resto}" "END^" fim)
  endif()
  string(SUBSTRING "${resto}" 0 ${fim} achado)
  set(${saida} "${achado}" PARENT_SCOPE)
endfunction()

# --- a column added to the values --------------------------------------------------------
file(READ "${FONTES}/linha_item.txt" lista)
# (after the last column of [VALORES], which ends at a blank line)
string(REGEX REPLACE "(\\[VALORES\\]\n([^\n]+\n)*)\n" "\\1VL_NOVO_{13}|D_VALOR\n\n" nova "${lista}")
if(nova STREQUAL lista)
  falha("linha_item.txt: the end of [VALORES] was not found")
endif()
file(WRITE "${TRABALHO}/nova/linha_item.txt" "${nova}")
gera("${TRABALHO}/nova" "${TRABALHO}/nova/linha_item.txt" "${FONTES}/procedimentos_itens.txt" rc out)
if(NOT rc EQUAL 0)
  falha("the list with a new column was refused: ${out}")
else()
  set(procedimentos "${TRABALHO}/nova/sql/modelo_procedimentos.sql")
  foreach(nome BUSCA_ZORV_ITEM BUSCA_ZORV_ITEM_INI BUSCA_ZORV_ITEM_ANT BUSCA_ZORV_ITEM_PROX BUSCA_ZORV_ITEM_FIM
               BUSCA_ZORV_ITENS BUSCA_ZORV_ITENS_CHAVE BUSCA_ZORV_ITENS_BENEF ZORV_ITENS_DO_BENEF
               ZORV_ITENS_PROC_VP INCLUI_ATU_ZORV_ITEM INSERE_IMPITENS ZORV_ITENS_PROCESSO)
    objeto("${procedimentos}" ${nome} texto)
    if(texto STREQUAL "")
      falha("${nome} is not in the scripts made")
      continue()
    endif()
    # Declared, read or written: each procedure names the new column at least
    # twice (declaration and use), INSERE_IMPITENS in both of its lists.
    string(REGEX MATCHALL "VL_NOVO_13" usos "${texto}")
    list(LENGTH usos n)
    if(n LESS 2)
      falha("${nome} names VL_NOVO_13 ${n} times")
    endif()
  endforeach()
  foreach(tabela ZORV_ITENS IMPITENS)
    objeto("${TRABALHO}/nova/sql/modelo_tabelas.sql" ${tabela} texto)
    if(NOT texto MATCHES "VL_NOVO_13 D_VALOR")
      falha("table ${tabela} lacks VL_NOVO_13")
    endif()
  endforeach()
  file(READ "${TRABALHO}/nova/LinhaItem.h" h)
  foreach(esperado "VL_NOVO_JAN = 109;" "NM_NM_EMPR = 122;" "SJ_VL_RENDIME_JAN = 131;" "Colunas = 343;"
                   "ColunasNavegacao = 131;" "TRIB_TRIBU = 6;\ninline constexpr int VL_RENDIME_JAN = 7;"
                   "VL_NOVO_13 = 116;")
    string(FIND "${h}" "${esperado}" pos)
    if(pos EQUAL -1)
      falha("LinhaItem.h made from the new list lacks \"${esperado}\"")
    endif()
  endforeach()
  if(ISQL)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -DISQL=${ISQL} -DSAIDA=${TRABALHO}/nova/MODELO.FDB -DTRABALHO=${TRABALHO}/nova
              "-DSCRIPTS=${TRABALHO}/nova/sql/modelo_tabelas.sql|${procedimentos}" -DDADOS=
              -P ${FONTES}/CriaBanco.cmake
      RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT rc EQUAL 0 OR NOT EXISTS "${TRABALHO}/nova/MODELO.FDB")
      falha("the scripts made with a new column do not build a template: ${out}")
    endif()
    # The engine kept its locks in the work folder: one hung on the machine's
    # shared lock folder does not stop the build.
    if(NOT EXISTS "${TRABALHO}/nova/motor-trava/fb_init")
      falha("isql took the engine's locks outside its work folder ${TRABALHO}/nova/motor-trava")
    endif()
  endif()
endif()

# --- a misspelt form ----------------------------------------------------------------------
# (a copy of the procedure table beside a copy of the templates, one misspelt)
file(COPY "${FONTES}/procedimentos_itens.txt" "${FONTES}/item_bloco.sql.in" "${FONTES}/rra_consulta.sql.in"
  "${FONTES}/fonte_navegacao.sql.in"
  "${FONTES}/item_valores.sql.in" "${FONTES}/beneficiario_consulta.sql.in"
  DESTINATION "${TRABALHO}/errada")
file(READ "${FONTES}/item_consulta.sql.in" consulta)
string(REPLACE "@LINHA.DECLARACAO@" "@LINHA.DECLARACOES@" errada "${consulta}")
file(WRITE "${TRABALHO}/errada/item_consulta.sql.in" "${errada}")
gera("${TRABALHO}/errada" "${FONTES}/linha_item.txt" "${TRABALHO}/errada/procedimentos_itens.txt" rc out)
if(rc EQUAL 0)
  falha("a template with @LINHA.DECLARACOES@ was accepted")
elseif(NOT out MATCHES "LINHA\\.DECLARACOES")
  falha("the refusal does not name the misspelt form: ${out}")
endif()

# --- a misspelt column chosen from a list -------------------------------------------------
string(REPLACE "@VALORES(VL_RENDIME, VL_RETIDO)" "@VALORES(VL_RENDIME, VL_RETIDOS)" errada "${lista}")
if(errada STREQUAL lista)
  falha("linha_item.txt: the columns of [VALORES_PJ] were not found")
endif()
file(WRITE "${TRABALHO}/escolha/linha_item.txt" "${errada}")
gera("${TRABALHO}/escolha" "${TRABALHO}/escolha/linha_item.txt" "${FONTES}/procedimentos_itens.txt" rc out)
if(rc EQUAL 0)
  falha("a list choosing VL_RETIDOS of [VALORES] was accepted")
elseif(NOT out MATCHES "VL_RETIDOS")
  falha("the refusal does not name the misspelt column: ${out}")
endif()

# --- the unchanged list ---------------------------------------------------------------------
if(CABECALHO_CONSTRUIDO)
  gera("${TRABALHO}/igual" "${FONTES}/linha_item.txt" "${FONTES}/procedimentos_itens.txt" rc out)
  file(READ "${TRABALHO}/igual/LinhaItem.h" feito)
  file(READ "${CABECALHO_CONSTRUIDO}" construido)
  if(NOT rc EQUAL 0 OR NOT feito STREQUAL construido)
    falha("the unchanged list does not make the header of the build")
  endif()
endif()

if(falhas)
  list(LENGTH falhas n)
  message(FATAL_ERROR "${n} check(s) failed")
endif()
message(STATUS "all checks passed")
